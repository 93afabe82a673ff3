/*
 * Derives what a label shows from its fields on every call, keeping no cache, so a changed field
 * takes effect at the next call.
 */
#include "engine/ui/Text.h"

namespace engine {

std::vector<TextRun> Text::runs() const {
    TextStyle base;
    base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    base.color = color;
    base.size = static_cast<float>(fontSize);
    if (!richText) {
        if (text.empty()) return {};
        return {TextRun{text, base.bold, base.italic, base.color, base.size}};
    }
    // Closing a tag returns to this base, so </b> in a label that is already bold leaves the text
    // bold.
    return ParseRichText(text, base);
}

std::string Text::displayedText() const {
    return richText ? StripRichText(text) : text;
}

}  // namespace engine
