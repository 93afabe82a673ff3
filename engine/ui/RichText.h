#pragma once
// The small rich-text markup of labels: <b>, <i>, <color=#RRGGBB[AA]> and <size=N>, each closed by its
// </tag>, nesting freely. A tag that is malformed, unknown or closes nothing open is kept as literal
// text; tags left open run to the end.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// A stretch of text with one style.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    Color color;     // the label's colour unless a <color> tag is open
    float size = 0;  // font size; the label's unless a <size> tag is open
    bool operator==(const TextRun&) const = default;
};

struct TextStyle {
    bool bold = false;
    bool italic = false;
    Color color = Color::white();
    float size = 14;
};

// Splits markup into runs starting from base; adjacent runs of equal style are merged and empty runs
// dropped.
std::vector<TextRun> ParseRichText(std::string_view markup, const TextStyle& base);
// The text without its tags.
std::string StripRichText(std::string_view markup);

}  // namespace engine
