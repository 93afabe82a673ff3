/*
 * A small value type for colours, whose default is opaque black. The constructors do not clamp, so
 * keeping components in range is up to the caller.
 */
#pragma once
// Linear RGBA colour, components in [0, 1].

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Parses "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view hex);
    static Color Lerp(Color a, Color b, float t);

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Multiplies alpha too, so tinting with a half-transparent colour halves the alpha.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Compares the floats exactly, so colours that differ only by rounding are unequal.
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
