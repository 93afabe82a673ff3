/*
 * Turns styled runs into positioned glyph quads in two passes. The first decodes the text and
 * gathers words into lines, breaking at newlines or where the next word would overflow. The second
 * needs the finished lines, because their total height and individual widths decide where the
 * alignment puts them. Metrics are stored at the atlas's bake size and scaled by font pixels over
 * that size throughout.
 */
#include "render/TextLayout.h"

#include <algorithm>

namespace hayride::render {

// The caller must keep i below text.size(). The bytes C3 A9 give extra = 1, then 3 from the lead
// byte, then (3 << 6) | 0x29 = 0xE9.
uint32_t NextCodepoint(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so decoding resumes with it and a cut-off sequence
        // cannot swallow the next character.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3Fu);
    }
    return cp;
}

namespace {

// One glyph before placement: its run, code point and the pen advance in pixels.
struct Item {
    uint32_t cp;
    // Points into the caller's runs vector, which must stay unchanged until the quads are built.
    const engine::TextRun* run;
    float px;       // font size in pixels
    float advance;  // pixels
};

struct Line {
    std::vector<Item> items;
    float width = 0;
    float maxPx = 0;
};

}  // namespace

TextBlock LayoutText(const FontAtlas& atlas, const std::vector<engine::TextRun>& runs, engine::Rect rect,
                     engine::TextAnchor alignment, float pixelsPerUnit, float lineSpacing) {
    TextBlock block;
    if (!atlas.loaded()) return block;
    const float bake = FontAtlas::kBakeSize;

    // Words: breakable at spaces and at explicit new lines.
    std::vector<Line> lines(1);
    std::vector<Item> word;
    float wordWidth = 0;
    auto flushWord = [&] {
        Line& line = lines.back();
        // The check for an empty line lets an overlong word stay put instead of wrapping forever
        // onto new lines. Half a pixel of slack absorbs rounding.
        if (!line.items.empty() && line.width + wordWidth > rect.width + 0.5f) {
            // Trailing spaces do not count against the width of the line they end.
            while (!line.items.empty() && line.items.back().cp == ' ') {
                line.width -= line.items.back().advance;
                line.items.pop_back();
            }
            lines.emplace_back();
            // A wrapped line starts without the spaces that led the word.
            while (!word.empty() && word.front().cp == ' ') {
                wordWidth -= word.front().advance;
                word.erase(word.begin());
            }
        }
        // Fetched again because emplace_back may have reallocated the vector and left the earlier
        // reference dangling.
        Line& target = lines.back();
        for (auto& it : word) {
            target.items.push_back(it);
            target.maxPx = std::max(target.maxPx, it.px);
        }
        target.width += wordWidth;
        word.clear();
        wordWidth = 0;
    };
    for (const auto& run : runs) {
        float px = run.size * pixelsPerUnit;
        for (size_t i = 0; i < run.text.size();) {
            uint32_t cp = NextCodepoint(run.text, i);
            if (cp == '\n') {
                flushWord();
                // A blank line has no glyphs to give it a height, so it takes the size of the run
                // holding the newline.
                if (lines.back().maxPx == 0) lines.back().maxPx = px;
                lines.emplace_back();
                continue;
            }
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            // A space starts the next word, so "a b" is stored as "a" and " b". A series of spaces
            // stays together at the front of one word.
            if (cp == ' ' && !word.empty() && word.back().cp != ' ') flushWord();
            float adv = atlas.glyph(cp, run.bold).advance * px / bake;
            word.push_back({cp, &run, px, adv});
            wordWidth += adv;
        }
    }
    flushWord();

    float total = 0;
    for (auto& l : lines) {
        // Reached by a line after a final newline, or by empty text.
        if (l.maxPx == 0) l.maxPx = runs.empty() ? 0 : runs.front().size * pixelsPerUnit;
        total += atlas.lineHeight() * l.maxPx / bake * lineSpacing;
    }
    int a = static_cast<int>(alignment);
    int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = rect.y + rect.height;
    // With y = 100, height 60 and total 20, top is 140, so the block spans 120 to 140 around the
    // middle, 130.
    if (row == 1) top = rect.y + (rect.height + total) * 0.5f;
    if (row == 2) top = rect.y + total;

    float minX = 1e30f, maxX = -1e30f;
    float y = top;
    for (auto& l : lines) {
        float lineH = atlas.lineHeight() * l.maxPx / bake * lineSpacing;
        // The extra height from line spacing is split equally above and below the line, so the
        // baseline drops by half of it.
        float baseline =
            y - (atlas.ascent() * l.maxPx / bake) - (lineH - atlas.lineHeight() * l.maxPx / bake) * 0.5f;
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - l.width) * 0.5f;
        if (column == 2) x = rect.x + rect.width - l.width;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + l.width);
        for (const Item& it : l.items) {
            const Glyph& g = atlas.glyph(it.cp, it.run->bold);
            float s = it.px / bake;
            if (g.visible) {
                GlyphQuad q;
                q.min = {x + g.x0 * s, baseline + g.y0 * s};
                q.max = {x + g.x1 * s, baseline + g.y1 * s};
                q.uvMin = {g.u0, g.v0};
                q.uvMax = {g.u1, g.v1};
                q.color = it.run->color;
                q.pixelSize = it.px;
                q.italic = it.run->italic;
                block.glyphs.push_back(q);
            }
            x += it.advance;
        }
        y -= lineH;
    }
    if (minX > maxX) minX = maxX = rect.x;
    block.bounds = engine::Rect(minX, y, maxX - minX, top - y);
    return block;
}

}  // namespace hayride::render
