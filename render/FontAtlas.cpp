/*
 * Bakes the glyphs of two font faces into one 1024 by 1024 image of signed distances and answers
 * lookups of their metrics and atlas coordinates. Begin opens both fonts and sets up the packing
 * state, BakeSome works through the code points face by face and packs each glyph's field, and
 * Load runs the two back to back. That state lives only from Begin to the BakeSome call that
 * finishes, which flips the rows into the final pixels; until then the atlas does not count as
 * loaded.
 */
#include "render/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace hayride::render {
namespace {

std::vector<uint32_t> Coverage() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t c : {0x2022u, 0x2026u, 0x20ACu, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2665u,
                       0x2713u, 0x00D7u, 0x2212u})
        cps.push_back(c);
    return cps;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace

struct FontAtlas::Bake {
    // stbtt_fontinfo points into the font's bytes instead of copying them, so files must stay
    // alive and unchanged for as long as info is used.
    std::vector<unsigned char> files[2];
    stbtt_fontinfo info[2];
    std::vector<uint32_t> coverage = Coverage();
    std::vector<uint8_t> top;  // rows top-down while packing
    int face = 0;
    size_t next = 0;  // the next code point of coverage in face
    // Shelf packing, one pixel of gap between glyphs.
    int penX = 1, penY = 1, shelf = 0;
};

// These are defaulted here, where Bake is a complete type, because destroying or moving a
// unique_ptr to it needs its definition.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;
FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;

bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    if (!Begin(regularPath, boldPath, error)) return false;
    while (!BakeSome(64)) {
    }
    return true;
}

bool FontAtlas::Begin(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    // Built locally and moved into bake_ at the very end, so a font that fails to load leaves an
    // atlas baked earlier as it was.
    auto bake = std::make_unique<Bake>();
    const std::string paths[2] = {regularPath, boldPath};
    for (int f = 0; f < 2; ++f) {
        if (!ReadFile(paths[f], bake->files[f])) {
            error = "cannot read the font " + paths[f];
            return false;
        }
        const unsigned char* data = bake->files[f].data();
        if (!stbtt_InitFont(&bake->info[f], data, stbtt_GetFontOffsetForIndex(data, 0))) {
            error = "not a TrueType font: " + paths[f];
            return false;
        }
    }
    width_ = 1024;
    height_ = 1024;
    bake->top.assign(static_cast<size_t>(width_ * height_), 0);
    pixels_.clear();
    faces_[0].clear();
    faces_[1].clear();

    // The regular face's vertical metrics serve both faces. desc is negative below the baseline,
    // hence the sign changes: asc 1900, desc -500 and gap 0 give a scale of 48 / 2400 = 0.02, so
    // ascent 38, descent 10 and line height 48.
    float scale0 = stbtt_ScaleForPixelHeight(&bake->info[0], kBakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&bake->info[0], &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale0;
    descent_ = -static_cast<float>(desc) * scale0;
    lineHeight_ = static_cast<float>(asc - desc + gap) * scale0;
    bake_ = std::move(bake);
    return true;
}

// The budget counts code points tried, including those the font lacks. With no bake under way it
// returns true at once, so calls after the last step do nothing.
bool FontAtlas::BakeSome(int glyphs) {
    if (!bake_) return true;
    Bake& b = *bake_;
    const auto onEdge = static_cast<unsigned char>(180);
    // The field is 180 on the outline and changes by 180 / 6 = 30 per pixel: it reaches 0 six
    // pixels outside and saturates at 255 two and a half pixels inside.
    const float distScale = 180.0f / static_cast<float>(kPadding);
    for (; glyphs > 0 && b.face < 2; --glyphs) {
        stbtt_fontinfo& info = b.info[b.face];
        const uint32_t cp = b.coverage[b.next];
        const int f = b.face;
        // The cursor moves on before the glyph is handled, so that each continue below still makes
        // progress; f keeps the face this glyph belongs to.
        if (++b.next == b.coverage.size()) {
            b.next = 0;
            ++b.face;
        }
        float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
        int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 is the font's missing glyph. Leaving it out makes glyph() fall back to '?',
        // while a space is kept for its advance.
        if (index == 0 && cp != ' ') continue;
        Glyph g;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, scale, index, kPadding, onEdge, distScale, &w, &h, &xoff, &yoff);
        // No field comes back for a glyph without an outline, such as the space; it is stored with
        // its advance only and stays invisible.
        if (sdf) {
            // Starts a new shelf below the tallest glyph of this one. At penX 990 a glyph 40 wide
            // needs 1031 columns, so it goes to x 1, and with penY 1 and a shelf of 50 the new
            // penY is 52.
            if (b.penX + w + 1 > width_) {
                b.penX = 1;
                b.penY += b.shelf + 1;
                b.shelf = 0;
            }
            if (b.penY + h + 1 > height_) {
                stbtt_FreeSDF(sdf, nullptr);
                continue;  // atlas full: this glyph falls back to '?'
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    b.top[static_cast<size_t>((b.penY + y) * width_ + b.penX + x)] = sdf[y * w + x];
            stbtt_FreeSDF(sdf, nullptr);
            g.visible = true;
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + w);
            g.y0 = -static_cast<float>(yoff + h);  // stb counts y down from the baseline
            g.y1 = -static_cast<float>(yoff);
            // Atlas v counts bottom-up once the rows are flipped below.
            g.u0 = static_cast<float>(b.penX) / static_cast<float>(width_);
            g.u1 = static_cast<float>(b.penX + w) / static_cast<float>(width_);
            g.v0 = 1.0f - static_cast<float>(b.penY + h) / static_cast<float>(height_);
            g.v1 = 1.0f - static_cast<float>(b.penY) / static_cast<float>(height_);
            b.penX += w + 1;
            b.shelf = std::max(b.shelf, h);
        }
        faces_[f][cp] = g;
    }
    if (b.face < 2) return false;
    // Row 0 of pixels_ is the last row of top, matching the flipped v coordinates given to the
    // glyphs. Filling pixels_ is also what turns loaded() true.
    pixels_.resize(b.top.size());
    for (int y = 0; y < height_; ++y)
        std::copy_n(&b.top[static_cast<size_t>((height_ - 1 - y) * width_)], width_,
                    &pixels_[static_cast<size_t>(y * width_)]);
    bake_.reset();
    return true;
}

const Glyph& FontAtlas::glyph(uint32_t codepoint, bool bold) const {
    const auto& face = faces_[bold ? 1 : 0];
    if (auto it = face.find(codepoint); it != face.end()) return it->second;
    // Static, so that the reference returned stays valid; it has no advance and is invisible, and
    // serves when even '?' is absent, as before any bake.
    static const Glyph kNone;
    auto q = face.find('?');
    return q != face.end() ? q->second : kNone;
}

}  // namespace hayride::render
