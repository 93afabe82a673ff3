/*
 * Checks how markup becomes styled text runs, how a label feeds its own style into them, and how
 * an image limits its fill. The objects are built directly, with no world or frame, and a label's
 * text is read again after its fields change.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
const Color kRed{1, 0, 0, 1};
const Color kWhite = Color::white();
}  // namespace

TEST(RichText, MarkupSplitsIntoStyledRuns) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    // A run lists text, bold, italic, colour and size. A closing tag returns to the style before
    // its opener: after the nested size 20, the text is 40 again. Rejected tags join the
    // surrounding text in one run, and a tag pair around nothing yields no run.
    const Case cases[] = {
        {"plain", {{"plain", false, false, kWhite, 14}}},
        {"a <b>bold</b> word",
         {{"a ", false, false, kWhite, 14},
          {"bold", true, false, kWhite, 14},
          {" word", false, false, kWhite, 14}}},
        {"<b><i>both</i> b</b>", {{"both", true, true, kWhite, 14}, {" b", true, false, kWhite, 14}}},
        {"<color=#FF0000>$</color>150", {{"$", false, false, kRed, 14}, {"150", false, false, kWhite, 14}}},
        {"<size=40>big<size=\"20\">small</size>big</size>",
         {{"big", false, false, kWhite, 40},
          {"small", false, false, kWhite, 20},
          {"big", false, false, kWhite, 40}}},
        {"<b>open to the end", {{"open to the end", true, false, kWhite, 14}}},
        {"<b></b>", {}},
        // Kept as text: unknown tags, bad values, closers of nothing, unterminated tags.
        {"<u>x</u>", {{"<u>x</u>", false, false, kWhite, 14}}},
        {"<color=red>x", {{"<color=red>x", false, false, kWhite, 14}}},
        {"<size=-3>x", {{"<size=-3>x", false, false, kWhite, 14}}},
        {"x</b>", {{"x</b>", false, false, kWhite, 14}}},
        {"1 < 2 <b>3", {{"1 < 2 ", false, false, kWhite, 14}, {"3", true, false, kWhite, 14}}},
        {"a<b", {{"a<b", false, false, kWhite, 14}}},
    };
    TextStyle base;
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.markup, base), c.runs) << c.markup;
    EXPECT_EQ(StripRichText("<color=#00FF00>$</color><b>1.5k</b> <u>"), "$1.5k <u>");
}

TEST(RichText, LabelStyleIsTheBaseAndRichTextCanBeOff) {
    Text label;
    label.text = "<b>Level</b> 7";
    label.fontSize = 60;
    label.fontStyle = FontStyle::Italic;
    label.color = kRed;
    // The label's italic stays on inside the bold tag, so tags add to the base style.
    EXPECT_EQ(label.runs(),
              (std::vector<TextRun>{{"Level", true, true, kRed, 60}, {" 7", false, true, kRed, 60}}));
    EXPECT_EQ(label.displayedText(), "Level 7");
    label.richText = false;
    EXPECT_EQ(label.displayedText(), "<b>Level</b> 7");
    EXPECT_EQ(label.runs().size(), 1u);
}

TEST(ImageFill, FillAmountStaysInUnitRange) {
    Image image;
    // Naming std::pair once lets the list's type be deduced; the bare braces after it convert to
    // that type.
    for (auto [set, read] : {std::pair{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}}) {
        image.setFillAmount(set);
        EXPECT_EQ(image.fillAmount(), read);
    }
}
