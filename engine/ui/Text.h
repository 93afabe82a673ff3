#pragma once
// A text label: the string (with the rich-text markup of RichText.h when richText is set), its font,
// size and alignment in its rectangle. Data for the renderer, which lays out runs().

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    ENGINE_COMPONENT_TYPE(Text, Graphic);
    std::string text;   // as authored, markup included
    std::string font;   // font asset name; empty is the default font
    int fontSize = 14;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;      // parse markup; false shows tags literally
    float lineSpacing = 1.0f;  // multiple of the font's line height

    // The styled runs to draw, starting from the label's style; one run of the whole text without
    // richText. Parsed on each call.
    std::vector<TextRun> runs() const;
    // The text as the reader sees it: tags removed when richText is set.
    std::string displayedText() const;
};

}  // namespace engine
