#include "render/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/TextLayout.h"

namespace hayride::render {
namespace {

using engine::Vector2;

constexpr float kPi = std::numbers::pi_v<float>;

struct Quad {
    Vector2 corners[4];  // bottom-left, top-left, top-right, bottom-right (pixels)
    Vector2 texMin{0, 0}, texMax{0, 0};
    engine::Color color;
    engine::Color outline{0, 0, 0, 0};
    UiShape shape = UiShape::Rect;
    float radius = 0, outlineWidth = 0;
    float radial[4] = {0, 0, 0, 0};
    float clip[4] = {0, 0, 1, 1};
};

void Emit(UiBatch& b, const Quad& q) {
    auto base = static_cast<uint32_t>(b.vertices.size() / kUiVertexFloats);
    float w = (q.corners[3] - q.corners[0]).magnitude();
    float h = (q.corners[1] - q.corners[0]).magnitude();
    const float local[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) {
        float tu = local[k][0] ? q.texMax.x : q.texMin.x;
        float tv = local[k][1] ? q.texMax.y : q.texMin.y;
        b.vertices.insert(b.vertices.end(), {q.corners[k].x,
                                             q.corners[k].y,
                                             local[k][0],
                                             local[k][1],
                                             tu,
                                             tv,
                                             w,
                                             h,
                                             q.color.r,
                                             q.color.g,
                                             q.color.b,
                                             q.color.a,
                                             q.outline.r,
                                             q.outline.g,
                                             q.outline.b,
                                             q.outline.a,
                                             static_cast<float>(q.shape),
                                             q.radius,
                                             q.outlineWidth,
                                             0,
                                             q.radial[0],
                                             q.radial[1],
                                             q.radial[2],
                                             q.radial[3],
                                             q.clip[0],
                                             q.clip[1],
                                             q.clip[2],
                                             q.clip[3]});
    }
    b.indices.insert(b.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ++b.quads;
}

UiShape ShapeOf(const std::string& sprite) {
    if (sprite.empty() || sprite == "square") return UiShape::Rect;
    if (sprite == "circle") return UiShape::Circle;
    if (sprite == "ring") return UiShape::Ring;
    if (sprite == "triangle") return UiShape::Triangle;
    return UiShape::Rounded;
}

void ApplyFill(const engine::Image& img, Quad& q) {
    if (img.imageType != engine::ImageType::Filled) return;
    float a = img.fillAmount();
    switch (img.fillMethod) {
        case engine::FillMethod::Horizontal:
            if (img.fillOrigin == 1)
                q.clip[0] = 1 - a;
            else
                q.clip[2] = a;
            return;
        case engine::FillMethod::Vertical:
            if (img.fillOrigin == 1)
                q.clip[1] = 1 - a;
            else
                q.clip[3] = a;
            return;
        default:
            break;
    }
    // Radial: a centre, the start direction, and a sweep (negative: clockwise, y up).
    float cu = 0.5f, cv = 0.5f, start = 0, sweep = 2 * kPi;
    int o = ((img.fillOrigin % 4) + 4) % 4;
    auto angleOf = [](float x, float y) { return std::atan2(y, x); };
    if (img.fillMethod == engine::FillMethod::Radial360) {
        const float dirs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
        start = angleOf(dirs[o][0], dirs[o][1]);
    } else if (img.fillMethod == engine::FillMethod::Radial180) {
        const float inward[4][2] = {
            {0, 1}, {-1, 0}, {0, -1}, {1, 0}};  // from the bottom, right, top, left edge
        float nx = inward[o][0], ny = inward[o][1];
        cu = 0.5f - nx * 0.5f;
        cv = 0.5f - ny * 0.5f;
        sweep = kPi;
        start = img.fillClockwise ? angleOf(-ny, nx) : angleOf(ny, -nx);
    } else {
        const float corner[4][2] = {
            {0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom-left, top-left, top-right, bottom-right
        cu = corner[o][0];
        cv = corner[o][1];
        float dx = 0.5f - cu, dy = 0.5f - cv;  // the inward diagonal
        float diag = angleOf(dx, dy);
        sweep = kPi / 2;
        start = img.fillClockwise ? diag + kPi / 4 : diag - kPi / 4;
    }
    q.radial[0] = cu;
    q.radial[1] = cv;
    q.radial[2] = start;
    // Scaled by the amount; a full circle is kept as a sweep just over 2 pi so that it never culls.
    q.radial[3] = (img.fillClockwise ? -1.0f : 1.0f) * std::max(sweep * a, 1e-4f);
}

class UiWalker {
public:
    UiWalker(const FontAtlas& atlas, UiBatch& batch) : atlas_(atlas), batch_(batch) {}

    void Collect(const engine::GameObject& go) {
        if (!go.activeInHierarchy()) return;
        for (const auto& c : go.components()) {
            if (!c->enabled()) continue;
            if (auto* g = dynamic_cast<engine::Graphic*>(c.get())) {
                if (engine::Canvas* canvas = g->canvas())
                    items_.push_back({g, canvas->effectiveSortingOrder(), items_.size()});
            } else if (auto* b = dynamic_cast<engine::Button*>(c.get())) {
                engine::Graphic* target = b->targetGraphic.get();
                if (!target) target = go.GetComponent<engine::Graphic>();
                if (target) buttons_[target] = b;
            }
        }
        for (const engine::Transform* child : go.transform().children()) Collect(child->gameObject());
    }

    void Emit() {
        std::stable_sort(items_.begin(), items_.end(),
                         [](const Item& a, const Item& b) { return a.order < b.order; });
        for (const Item& it : items_) {
            if (auto* img = dynamic_cast<const engine::Image*>(it.graphic))
                DrawImage(*img);
            else if (auto* text = dynamic_cast<const engine::Text*>(it.graphic))
                DrawText(*text);
        }
    }

private:
    struct Item {
        engine::Graphic* graphic;
        int order;
        size_t sequence;
    };

    void DrawImage(const engine::Image& img) {
        engine::RectTransform* rt = img.rectTransform();
        if (!rt) return;
        engine::Color color = img.color;
        color.a = img.EffectiveAlpha();
        const engine::Button* button = nullptr;
        if (auto it = buttons_.find(&img); it != buttons_.end()) {
            button = it->second;
            color = color * button->tint();
        }
        if (color.a <= 0.002f) return;
        Quad q;
        rt->GetScreenCorners(q.corners);
        q.color = color;
        q.shape = ShapeOf(img.sprite);
        float w = (q.corners[3] - q.corners[0]).magnitude();
        float h = (q.corners[1] - q.corners[0]).magnitude();
        float scale = img.canvas() ? img.canvas()->scaleFactor() : 1.0f;
        q.radius = std::min(0.5f * std::min(w, h), 36.0f * scale);
        q.outlineWidth = q.shape == UiShape::Ring ? 0.1f : 0;
        ApplyFill(img, q);
        if (button) {
            // A lip below the face; pressing sinks the face onto it.
            float lip = std::max(2.0f, std::min(h * 0.08f, 14.0f * scale));
            Vector2 down = (q.corners[0] - q.corners[1]).normalized() * lip;
            Quad shadow = q;
            for (auto& c : shadow.corners) c = c + down;
            shadow.color = {color.r * 0.55f, color.g * 0.55f, color.b * 0.6f, color.a};
            render::Emit(batch_, shadow);
            if (button->state() == engine::ButtonState::Pressed)
                for (auto& c : q.corners) c = c + down * 0.7f;
        }
        render::Emit(batch_, q);
    }

    void DrawText(const engine::Text& text) {
        engine::RectTransform* rt = text.rectTransform();
        if (!rt || !atlas_.loaded() || text.text.empty()) return;
        float alpha = text.EffectiveAlpha();
        if (alpha <= 0.002f) return;
        Vector2 c[4];
        rt->GetScreenCorners(c);
        Vector2 mn{std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y})};
        Vector2 mx{std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
        engine::Rect local = rt->rect();
        float ppu = local.width > 0 ? (c[3] - c[0]).magnitude() / local.width
                                    : (text.canvas() ? text.canvas()->scaleFactor() : 1.0f);
        std::vector<engine::TextRun> runs = text.runs();
        if (text.fontStyle == engine::FontStyle::Bold || text.fontStyle == engine::FontStyle::BoldAndItalic)
            for (auto& r : runs) r.bold = true;
        if (text.fontStyle == engine::FontStyle::Italic || text.fontStyle == engine::FontStyle::BoldAndItalic)
            for (auto& r : runs) r.italic = true;
        TextBlock block =
            LayoutText(atlas_, runs, engine::Rect::MinMax(mn, mx), text.alignment, ppu, text.lineSpacing);
        float groupAlpha = text.color.a > 0 ? alpha / text.color.a : 0;
        for (const GlyphQuad& g : block.glyphs) {
            Quad q;
            q.shape = UiShape::Glyph;
            q.corners[0] = g.min;
            q.corners[1] = {g.min.x, g.max.y};
            q.corners[2] = g.max;
            q.corners[3] = {g.max.x, g.min.y};
            if (g.italic) {
                float shear = 0.2f * (g.max.y - g.min.y);
                q.corners[1].x += shear;
                q.corners[2].x += shear;
            }
            q.texMin = g.uvMin;
            q.texMax = g.uvMax;
            q.color = g.color;
            q.color.a *= groupAlpha;
            float luminance = 0.3f * g.color.r + 0.59f * g.color.g + 0.11f * g.color.b;
            if (luminance > 0.65f) {
                q.outline = {0.12f, 0.18f, 0.3f, 0.8f * q.color.a};
                q.outlineWidth = 0.22f;
            }
            q.radius = g.pixelSize;
            render::Emit(batch_, q);
        }
    }

    const FontAtlas& atlas_;
    UiBatch& batch_;
    std::vector<Item> items_;
    std::unordered_map<const engine::Graphic*, const engine::Button*> buttons_;
};

}  // namespace

void BuildUi(const std::vector<engine::Canvas*>& rootCanvases, const FontAtlas& atlas, UiBatch& batch) {
    batch.Clear();
    UiWalker walker(atlas, batch);
    for (engine::Canvas* canvas : rootCanvases) walker.Collect(canvas->gameObject());
    walker.Emit();
}

}  // namespace hayride::render
