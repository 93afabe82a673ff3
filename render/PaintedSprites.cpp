/*
 * Turns a sprite name into flat coloured shapes in the unit square, with y pointing up, or into
 * nullopt when the text does not parse. PaintSprite cuts off the prefix, Colours reads the
 * comma-separated hex list, and Flag or Look lays out the shapes from those colours. The order in
 * which layers are pushed is the drawing order, so a later one covers an earlier one. Nothing is
 * kept between calls.
 */
#include "render/PaintedSprites.h"

#include <string>

namespace hayride::render {
namespace {

using engine::Color;
using engine::Vector2;

// An empty list gives an empty vector, not nullopt, so callers check the number of colours
// themselves. One bad colour rejects the whole list.
std::optional<std::vector<Color>> Colours(std::string_view list) {
    std::vector<Color> out;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        std::optional<Color> c = Color::FromHex(list.substr(0, comma));
        if (!c) return std::nullopt;
        out.push_back(*c);
        // Must leave before the step below: npos + 1 wraps to 0, which would remove nothing and
        // loop forever.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return out;
}

SpriteLayer Box(float x0, float y0, float x1, float y1, Color c,
                SpriteLayer::Shape shape = SpriteLayer::Shape::Quad) {
    return {shape, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, c};
}

// A band of half-width w along the segment a-b.
SpriteLayer Band(Vector2 a, Vector2 b, float w, Color c) {
    Vector2 d = (b - a).normalized();
    // The perpendicular of the direction, w long, so the band is 2w wide. For (0,0)-(1,1) and w =
    // 0.09, n is about (-0.064, 0.064).
    Vector2 n{-d.y * w, d.x * w};
    return {SpriteLayer::Shape::Quad, {a - n, a + n, b + n, b - n}, c};
}

std::optional<std::vector<SpriteLayer>> Flag(std::string_view design, const std::vector<Color>& c) {
    std::vector<SpriteLayer> layers;
    if (design == "h" || design == "v") {
        if (c.size() < 2) return std::nullopt;
        const float n = static_cast<float>(c.size());
        for (size_t i = 0; i < c.size(); ++i) {
            // Neighbouring stripes compute their common edge from the same fraction, so they meet
            // without a gap. With three colours and "h", stripe 0 has a = 0 and b = 1/3 and fills
            // y from 2/3 to 1, the top.
            const float a = static_cast<float>(i) / n, b = static_cast<float>(i + 1) / n;
            layers.push_back(design == "h" ? Box(0, 1 - b, 1, 1 - a, c[i]) : Box(a, 0, b, 1, c[i]));
        }
        return layers;
    }
    // The remaining designs take exactly a field and a figure colour. The field goes in before the
    // design is known; an unknown design discards it with the vector.
    if (c.size() != 2) return std::nullopt;
    layers.push_back(Box(0, 0, 1, 1, c[0]));
    if (design == "cross") {
        layers.push_back(Box(0.28f, 0, 0.42f, 1, c[1]));
        layers.push_back(Box(0, 0.42f, 1, 0.58f, c[1]));
    } else if (design == "plus") {
        layers.push_back(Box(0.42f, 0.12f, 0.58f, 0.88f, c[1]));
        layers.push_back(Box(0.2f, 0.42f, 0.8f, 0.58f, c[1]));
    } else if (design == "saltire") {
        layers.push_back(Band({0, 0}, {1, 1}, 0.09f, c[1]));
        layers.push_back(Band({0, 1}, {1, 0}, 0.09f, c[1]));
    } else {
        return std::nullopt;
    }
    return layers;
}

// The order matters: the window must follow the cab and each hub its tyre, or they would be
// hidden.
std::vector<SpriteLayer> Look(Color body, Color trim) {
    const Color tyre{0.16f, 0.16f, 0.18f, 1}, hub{0.85f, 0.85f, 0.85f, 1}, glass{0.62f, 0.83f, 0.9f, 1};
    using S = SpriteLayer::Shape;
    return {
        Box(0.1f, 0.3f, 0.9f, 0.52f, body),              // chassis
        Box(0.5f, 0.5f, 0.88f, 0.64f, body),             // hood
        Box(0.14f, 0.5f, 0.5f, 0.86f, body),             // cab
        Box(0.2f, 0.58f, 0.44f, 0.8f, glass),            // window
        Box(0.1f, 0.86f, 0.54f, 0.92f, trim),            // roof
        Box(0.74f, 0.62f, 0.79f, 0.82f, trim),           // exhaust
        Box(0.08f, 0.06f, 0.46f, 0.44f, tyre, S::Disc),  // rear wheel
        Box(0.19f, 0.17f, 0.35f, 0.33f, hub, S::Disc),
        Box(0.64f, 0.1f, 0.88f, 0.34f, tyre, S::Disc),  // front wheel
        Box(0.71f, 0.17f, 0.81f, 0.27f, hub, S::Disc),
    };
}

}  // namespace

bool IsPaintedSprite(std::string_view sprite) {
    return sprite.starts_with("flag:") || sprite.starts_with("look:");
}

std::optional<std::vector<SpriteLayer>> PaintSprite(std::string_view sprite) {
    if (sprite.starts_with("look:")) {
        auto c = Colours(sprite.substr(5));
        if (!c || c->size() != 2) return std::nullopt;
        return Look((*c)[0], (*c)[1]);
    }
    if (sprite.starts_with("flag:")) {
        std::string_view rest = sprite.substr(5);
        // Only the first colon splits: "h:#C1,#C2" gives the design "h" and the list "#C1,#C2".
        const size_t colon = rest.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        auto c = Colours(rest.substr(colon + 1));
        if (!c) return std::nullopt;
        return Flag(rest.substr(0, colon), *c);
    }
    return std::nullopt;
}

}  // namespace hayride::render
