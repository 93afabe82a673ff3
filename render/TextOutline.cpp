/*
 * Picks a glyph's outline from its fill: canvas text needs luminance above 0.65, and fill alpha
 * 0.25 then gives edge alpha 0.5.
 */
#include "render/TextOutline.h"

#include <algorithm>
#include <cmath>

namespace hayride::render {

TextOutline CanvasTextOutline(engine::Color fill) {
    const float luminance = 0.3f * fill.r + 0.59f * fill.g + 0.11f * fill.b;
    if (luminance <= 0.65f) return {};
    return {{0.08f, 0.1f, 0.16f, std::sqrt(std::max(fill.a, 0.0f))}, 0.28f};
}

TextOutline WorldTextOutline(engine::Color fill) {
    return {{0.12f, 0.18f, 0.3f, 0.85f * fill.a}, 0.22f};
}

}  // namespace hayride::render
