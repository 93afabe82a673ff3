/*
 * Checks text layout against real font files: where a block lands for each anchor, where lines
 * break, which style each glyph carries, and how UTF-8 bytes become code points. The fixture loads
 * one font atlas for its whole suite and skips its tests when the load fails, while the decoding
 * test needs no atlas. Rich text is parsed into runs, laid out in a rectangle, and judged by the
 * block's bounds and glyph quads.
 */
#include <gtest/gtest.h>

#include "render/Renderer.h"
#include "render/TextLayout.h"

namespace hayride::render {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        atlas_ = new FontAtlas();
        std::string error;
        // A failed load is only recorded here; SetUp turns the message into a skip for each test,
        // so missing fonts do not show up as layout failures.
        if (!atlas_->Load(HAYRIDE_DEFAULT_FONT, HAYRIDE_DEFAULT_BOLD_FONT, error)) error_ = error;
    }
    static void TearDownTestSuite() {
        delete atlas_;
        atlas_ = nullptr;
    }
    void SetUp() override {
        if (!error_.empty()) GTEST_SKIP() << error_;
    }
    static std::vector<engine::TextRun> Runs(const std::string& text, float size = 40) {
        return engine::ParseRichText(text, {false, false, engine::Color::white(), size});
    }
    static bool Inside(const engine::Rect& outer, const engine::Rect& inner, float slack = 1) {
        return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
               inner.x + inner.width <= outer.x + outer.width + slack &&
               inner.y + inner.height <= outer.y + outer.height + slack;
    }
    static FontAtlas* atlas_;
    static std::string error_;
};
FontAtlas* TextLayoutTest::atlas_ = nullptr;
std::string TextLayoutTest::error_;

// Each of the nine anchors puts the block in its corner, edge or centre of the rectangle.
TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    const engine::Rect rect(100, 200, 600, 300);
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        TextBlock b =
            LayoutText(*atlas_, Runs("Level 12"), rect, static_cast<engine::TextAnchor>(a), 1.0f, 1.0f);
        ASSERT_FALSE(b.glyphs.empty());
        EXPECT_TRUE(Inside(rect, b.bounds));
        // Anchors count row by row from the top left, so 5 is column 2, row 1: right edge, middle
        // height. Y grows upward, so row 0 is centred near y = 500 in this rectangle, less half
        // the block's height.
        int column = a % 3, row = a / 3;
        float cx = b.bounds.x + b.bounds.width / 2, cy = b.bounds.y + b.bounds.height / 2;
        float wantX[] = {rect.x + b.bounds.width / 2, rect.x + rect.width / 2,
                         rect.x + rect.width - b.bounds.width / 2};
        float wantY[] = {rect.y + rect.height - b.bounds.height / 2, rect.y + rect.height / 2,
                         rect.y + b.bounds.height / 2};
        EXPECT_NEAR(cx, wantX[column], 1.0f);
        EXPECT_NEAR(cy, wantY[row], 1.0f);
        for (const GlyphQuad& g : b.glyphs) EXPECT_TRUE(Inside(rect, engine::Rect::MinMax(g.min, g.max), 4));
    }
}

// Words wrap at the width; explicit new lines break; a long word stays whole on its own line.
TEST_F(TextLayoutTest, WrapsWordsAtTheWidth) {
    auto lines = [&](const std::string& text, float width) {
        TextBlock b = LayoutText(*atlas_, Runs(text), engine::Rect(0, 0, width, 1000),
                                 engine::TextAnchor::UpperLeft, 1.0f, 1.0f);
        // Counts lines by dividing the block's height by one line's height. The atlas keeps its
        // metrics at the bake size, hence the factor 40 / kBakeSize for runs of size 40.
        return static_cast<int>(
            std::lround(b.bounds.height / (atlas_->lineHeight() * 40 / FontAtlas::kBakeSize)));
    };
    EXPECT_EQ(lines("Tap to start", 2000), 1);
    EXPECT_EQ(lines("Tap to start", 100), 3);
    EXPECT_EQ(lines("Tap\nto start", 2000), 2);
    EXPECT_EQ(lines("Harvesting", 20), 1);
    TextBlock wrapped = LayoutText(*atlas_, Runs("one two three four five six"),
                                   engine::Rect(0, 0, 200, 1000), engine::TextAnchor::UpperLeft, 1.0f, 1.0f);
    EXPECT_LE(wrapped.bounds.width, 200.5f);
}

// Rich-text runs keep their colour and size; scale turns canvas units into pixels.
TEST_F(TextLayoutTest, RunsKeepTheirStyleAndScale) {
    auto runs = Runs("a<color=#FF0000>b</color><size=80>c</size>");
    TextBlock b =
        LayoutText(*atlas_, runs, engine::Rect(0, 0, 1000, 1000), engine::TextAnchor::LowerLeft, 2.0f, 1.0f);
    ASSERT_EQ(b.glyphs.size(), 3u);
    EXPECT_EQ(b.glyphs[0].color, engine::Color::white());
    EXPECT_EQ(b.glyphs[1].color, (engine::Color{1, 0, 0, 1}));
    // The default size 40 times scale 2 gives 80 pixels, and the tagged size 80 gives 160.
    EXPECT_FLOAT_EQ(b.glyphs[0].pixelSize, 80.0f);
    EXPECT_FLOAT_EQ(b.glyphs[2].pixelSize, 160.0f);
    EXPECT_GT(b.glyphs[2].max.y - b.glyphs[2].min.y, 1.5f * (b.glyphs[0].max.y - b.glyphs[0].min.y));
}

TEST(RenderUtf8, DecodesAndReplacesMalformedBytes) {
    std::string s = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\xBE\x80Z";
    size_t i = 0;
    // NextCodepoint moves i forward itself. The sequences are one, two, three and four bytes long;
    // then the stray 0x80 becomes a single 0xFFFD and decoding picks up again at Z.
    std::vector<uint32_t> got;
    while (i < s.size()) got.push_back(NextCodepoint(s, i));
    EXPECT_EQ(got, (std::vector<uint32_t>{'A', 0xE9, 0x20AC, 0x1F33E, 0xFFFD, 'Z'}));
}

}  // namespace
}  // namespace hayride::render
