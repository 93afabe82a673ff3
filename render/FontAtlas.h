#pragma once
// A baked atlas of signed-distance glyphs from a TrueType font (regular and bold faces), made once at
// start-up with stb_truetype. Distance fields scale cleanly from small labels to titles and give the
// text outline for free. Covers ASCII, Latin-1 and a few symbols; other code points draw as '?'.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace hayride::render {

struct Glyph {
    float advance = 0;     // pen advance in baked pixels
    float x0 = 0, y0 = 0;  // quad offset from the pen on the baseline, baked pixels, y up
    float x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0;  // atlas coordinates of (x0, y0) and (x1, y1)
    float u1 = 0, v1 = 0;
    bool visible = false;  // false for spaces
};

class FontAtlas {
public:
    // The pixel height glyphs are baked at, and the distance range in baked pixels the field spans.
    static constexpr float kBakeSize = 48.0f;
    static constexpr int kPadding = 6;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(FontAtlas&&) noexcept;
    FontAtlas& operator=(FontAtlas&&) noexcept;

    // Bakes both faces; false with error when a font file cannot be read or parsed.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error);
    // The same in steps, for a caller that must not hold its thread that long (a browser page's):
    // Begin reads and parses both faces (false with error as Load), then each BakeSome bakes up to
    // `glyphs` more glyphs and says whether the atlas is done.
    bool Begin(const std::string& regularPath, const std::string& boldPath, std::string& error);
    bool BakeSome(int glyphs);
    bool loaded() const { return !pixels_.empty(); }

    // The glyph of a code point in a face, '?' for one not baked.
    const Glyph& glyph(uint32_t codepoint, bool bold) const;
    // Ascent above and descent below the baseline (positive), and the line height, in baked pixels.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return lineHeight_; }

    // The one-channel atlas, rows bottom-up.
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    struct Bake;                  // the faces and the packing while baking
    std::unique_ptr<Bake> bake_;  // between Begin and the last BakeSome
    std::unordered_map<uint32_t, Glyph> faces_[2];
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};

}  // namespace hayride::render
