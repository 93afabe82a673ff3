#pragma once
// Lays out the styled runs of a label in its screen rectangle: words wrap at the rectangle's width
// (a word longer than the width stays on its own line), lines stack by the font's line height times
// the label's line spacing, and the block is placed by the label's alignment. Pure arithmetic on the
// atlas metrics, so tests can check where text lands without a GPU.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "render/FontAtlas.h"

namespace hayride::render {

struct GlyphQuad {
    engine::Vector2 min, max;      // screen pixels, origin bottom-left
    engine::Vector2 uvMin, uvMax;  // atlas coordinates
    engine::Color color;
    float pixelSize = 0;  // the glyph's font size in pixels (sets the distance field's smoothing)
    bool italic = false;
};

struct TextBlock {
    std::vector<GlyphQuad> glyphs;
    engine::Rect bounds;  // the laid-out lines' extent in screen pixels
};

// runs: the label's runs (sizes in canvas units); rect: the label's rectangle in screen pixels;
// pixelsPerUnit: canvas units to pixels.
TextBlock LayoutText(const FontAtlas& atlas, const std::vector<engine::TextRun>& runs, engine::Rect rect,
                     engine::TextAnchor alignment, float pixelsPerUnit, float lineSpacing);

// Decodes one UTF-8 code point at text[i], advancing i; U+FFFD for a malformed byte.
uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace hayride::render
