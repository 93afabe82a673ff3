/*
 * Parses hex colours and blends two colours component by component.
 */
#include "engine/core/Color.h"

#include "engine/core/Mathf.h"

namespace engine {

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float comps[4] = {1, 1, 1, 1};
    // Reads one digit pair per turn. "#RRGGBB" gives three turns and leaves alpha at its preset 1;
    // the longer form gives a fourth for alpha. The pair "80" becomes 128 / 255, about 0.502.
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        int hi = nibble(hex[1 + i * 2]), lo = nibble(hex[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        comps[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{comps[0], comps[1], comps[2], comps[3]};
}

Color Color::Lerp(Color a, Color b, float t) {
    // Keeps the result between a and b for a t outside 0..1.
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
