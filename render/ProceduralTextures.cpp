/*
 * Paints small square RGBA images from formulas. PaintTexture picks a painter by name; the painter
 * hands Paint a colour function, which Paint calls once per pixel with u and v from 0 up to but
 * not including 1. Those functions mix lattice noise with sine waves, and Paint clamps the result
 * to bytes. Seeds are constants and no state is kept, so a name gives the same image on each call.
 */
#include "render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hayride::render {
namespace {

constexpr int kSize = 128;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Tileable value noise: a lattice of period `cells` with smooth interpolation.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow by definition, so the large products only mix the
    // bits.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits over 65535 give a value from 0 to 1, both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float Noise(float u, float v, int cells, int seed) {
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Smoothstep flattens the slope at the cell borders, so the lattice does not show as creases:
    // 0.25 becomes 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        // The % operator keeps the sign, hence the second one: with 4 cells, -1 becomes 3. Index 4
        // becomes 0, which makes the last cell blend back into the first column or row.
        return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Fractal(float u, float v, int cells, int seed) {
    // The weights add up to 1, so the sum stays within 0 to 1 as Noise does. Whole multiples of
    // cells keep the finer lattices periodic over the same square.
    return 0.55f * Noise(u, v, cells, seed) + 0.3f * Noise(u, v, cells * 2, seed + 1) +
           0.15f * Noise(u, v, cells * 4, seed + 2);
}

template <class F>
TextureImage Paint(F&& colourAt) {
    TextureImage img;
    img.width = img.height = kSize;
    img.rgba.resize(static_cast<size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Column 128 would be u = 1, which is column 0 of the next tile, so it is not painted
            // twice.
            float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            float rgb[3];
            colourAt(u, v, rgb);
            uint8_t* p = &img.rgba[static_cast<size_t>((y * kSize + x) * 4)];
            // The clamp is needed before the cast: painters go above 1, and a float beyond the
            // byte's range has no defined conversion. Adding 0.5 rounds to nearest, so 0.5 becomes
            // 128.
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(std::clamp(rgb[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = 255;
        }
    return img;
}

// Textures are multiplied by the material colour, so they stay near white with gentle variation.
TextureImage Sea() {
    return Paint([](float u, float v, float* rgb) {
        float n = Fractal(u, v, 4, 11);
        // Crests: thin bright bands that wobble with the noise.
        float wave = std::sin(kTau * (v * 6 + 0.8f * n + 0.25f * std::sin(kTau * u * 2)));
        // Only the top of the wave makes a crest: 0.82 gives 0, 0.9 gives 0.48, and from about
        // 0.987 on it is full.
        float crest = std::clamp((wave - 0.82f) * 6.0f, 0.0f, 1.0f);
        float base = 0.82f + 0.18f * n;
        rgb[0] = base + crest * 0.5f;
        rgb[1] = base + crest * 0.35f;
        rgb[2] = base + crest * 0.2f;
    });
}

TextureImage Grass() {
    return Paint([](float u, float v, float* rgb) {
        float n = Fractal(u, v, 8, 21);
        float blade = Noise(u, v, 64, 22);
        // Ranges from 0.8 to 1.13; what exceeds 1 is cut off in Paint.
        float k = 0.8f + 0.25f * n + 0.08f * blade;
        rgb[0] = k * 0.97f;
        rgb[1] = k;
        rgb[2] = k * 0.9f;
    });
}

TextureImage Soil() {
    return Paint([](float u, float v, float* rgb) {
        float n = Fractal(u, v, 8, 31);
        // Furrows along u.
        float furrow = 0.5f + 0.5f * std::sin(kTau * v * 8);
        float k = 0.78f + 0.2f * n + 0.1f * furrow;
        rgb[0] = k;
        rgb[1] = k * 0.95f;
        rgb[2] = k * 0.9f;
    });
}

TextureImage Wood() {
    return Paint([](float u, float v, float* rgb) {
        float n = Fractal(u, v, 4, 41);
        // Ten whole cycles along v meet at the tile's edge. The noise shifts the phase by up to
        // two turns, which bends the straight lines into grain.
        float grain = 0.5f + 0.5f * std::sin(kTau * (v * 10 + 2.0f * n));
        float k = 0.8f + 0.12f * grain + 0.08f * Noise(u, v, 32, 42);
        rgb[0] = k;
        rgb[1] = k * 0.94f;
        rgb[2] = k * 0.88f;
    });
}

TextureImage Hay() {
    return Paint([](float u, float v, float* rgb) {
        float straw = Noise(u * 0.25f, v, 32, 51) * 0.6f + Noise(u, v * 0.25f, 32, 52) * 0.4f;
        float k = 0.78f + 0.3f * straw;
        rgb[0] = k;
        rgb[1] = k * 0.96f;
        rgb[2] = k * 0.85f;
    });
}

// A cut field: rows of short bright stalk ends over darker soil, so a cut lane reads apart from the
// standing crop and from bare ground.
TextureImage Stubble() {
    return Paint([](float u, float v, float* rgb) {
        float n = Fractal(u, v, 8, 61);
        float row = 0.5f + 0.5f * std::sin(kTau * v * 8);
        float stalk = Noise(u, v, 64, 62) * Noise(u, v, 32, 63);
        // The hard threshold gives sharp spots instead of a soft blend. Both noises must be high:
        // 0.7 * 0.7 = 0.49 makes a stalk, 0.6 * 0.7 = 0.42 does not.
        float k = 0.62f + 0.18f * n + 0.12f * row + (stalk > 0.45f ? 0.35f : 0.0f);
        rgb[0] = k;
        rgb[1] = k * 0.93f;
        rgb[2] = k * 0.72f;
    });
}

}  // namespace

// Names match exactly, case included. Each call paints the image afresh, so a caller that needs it
// again should keep it.
std::optional<TextureImage> PaintTexture(std::string_view name) {
    if (name == "sea") return Sea();
    if (name == "grass") return Grass();
    if (name == "soil") return Soil();
    if (name == "wood") return Wood();
    if (name == "hay") return Hay();
    if (name == "stubble") return Stubble();
    return std::nullopt;
}

// Kept in step with PaintTexture by hand: a new painter needs an entry in both.
std::vector<std::string_view> KnownTextureNames() {
    return {"sea", "grass", "soil", "wood", "hay", "stubble"};
}

}  // namespace hayride::render
