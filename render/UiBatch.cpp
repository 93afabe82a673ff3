/*
 * Turns UI graphics and world labels into textured or shaped quads in a UiBatch. For the UI, a
 * walker first collects graphics, clip rectangles and button targets from all the root canvases,
 * then sorts and draws them, so the two passes must run in that order. World labels skip the
 * walker: they are projected through the camera and laid out around their screen point. Both paths
 * share the text layout, the glyph conversion and the routine that writes vertices and indices, so
 * quads land in the batch in drawing order.
 */
#include "render/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiConfetti.h"
#include "engine/ui/WorldText.h"
#include "render/PaintedSprites.h"
#include "render/TextLayout.h"
#include "render/TextOutline.h"

namespace hayride::render {
namespace {

using engine::Vector2;

constexpr float kPi = std::numbers::pi_v<float>;

// One quad before it is written out. The defaults draw a plain rectangle with no outline, no
// radial fill and no clipping, so drawing code sets only what differs.
struct Quad {
    Vector2 corners[4];  // bottom-left, top-left, top-right, bottom-right (pixels)
    Vector2 texMin{0, 0}, texMax{0, 0};
    engine::Color color;
    engine::Color outline{0, 0, 0, 0};
    UiShape shape = UiShape::Rect;
    // For a Glyph quad the radius slot carries the font size in pixels instead of a corner radius.
    float radius = 0, outlineWidth = 0;
    float radial[4] = {0, 0, 0, 0};
    // Local u0, v0, u1, v1 of the part that shows. Fills and screen clips both narrow it, each
    // keeping the tighter bound.
    float clip[4] = {0, 0, 1, 1};
};

// Appends four vertices and two triangles. The order and number of floats must match
// kUiVertexFloats, because the first index is derived from it: 56 floats already held means two
// vertices, so base is 2.
void Emit(UiBatch& b, const Quad& q) {
    auto base = static_cast<uint32_t>(b.vertices.size() / kUiVertexFloats);
    // Edge lengths rather than coordinate differences, so a rotated quad still reports its true
    // size.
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

// Painted sprite names also come out as Rounded here; DrawImage handles those separately and does
// not use the shape.
UiShape ShapeOf(const std::string& sprite) {
    if (sprite.empty() || sprite == "square") return UiShape::Rect;
    if (sprite == "circle") return UiShape::Circle;
    if (sprite == "ring") return UiShape::Ring;
    if (sprite == "triangle") return UiShape::Triangle;
    return UiShape::Rounded;
}

// Writes fillAmount into the quad as either a local clip or a radial sweep. A horizontal fill of
// 0.25 shows u from 0 to 0.25, or from 0.75 to 1 with origin 1. The radial sweep has a floor of
// 1e-4, since a sweep of exactly 0 means no radial fill and would not stand for an empty one.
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
    // Wraps any origin into 0..3 so that it can index the tables below; -1 becomes 3.
    int o = ((img.fillOrigin % 4) + 4) % 4;
    auto angleOf = [](float x, float y) { return std::atan2(y, x); };
    if (img.fillMethod == engine::FillMethod::Radial360) {
        const float dirs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
        start = angleOf(dirs[o][0], dirs[o][1]);
    } else if (img.fillMethod == engine::FillMethod::Radial180) {
        const float inward[4][2] = {
            {0, 1}, {-1, 0}, {0, -1}, {1, 0}};  // from the bottom, right, top, left edge
        // The centre lies in the middle of the chosen edge and the half turn starts along that
        // edge. From the bottom the centre is (0.5, 0); clockwise starts at pi, pointing left, and
        // sweeps over the top to the right.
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
        // The quarter turn spans 45 degrees either side of this diagonal. From the bottom-left
        // corner the diagonal is at 45 degrees, so clockwise starts at 90 and ends at 0.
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

// A laid-out glyph as a quad: its corners (an italic one sheared to the right at the top), atlas
// rectangle, colour and pixel size; outline and clipping are the caller's.
Quad GlyphQuadOf(const GlyphQuad& g) {
    Quad q;
    q.shape = UiShape::Glyph;
    q.corners[0] = g.min;
    q.corners[1] = {g.min.x, g.max.y};
    q.corners[2] = g.max;
    q.corners[3] = {g.max.x, g.min.y};
    if (g.italic) {
        // Only the top corners move, by a fifth of the height: a glyph 20 pixels tall leans 4
        // pixels to the right.
        float shear = 0.2f * (g.max.y - g.min.y);
        q.corners[1].x += shear;
        q.corners[2].x += shear;
    }
    q.texMin = g.uvMin;
    q.texMax = g.uvMax;
    q.color = g.color;
    q.radius = g.pixelSize;
    return q;
}

// A screen rectangle that clips (a RectMask's), min and max corners in pixels.
struct ScreenClip {
    // The defaults are far beyond any screen, so an unmasked graphic is left whole.
    Vector2 min{-1e9f, -1e9f}, max{1e9f, 1e9f};
    ScreenClip Intersect(const ScreenClip& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
};

// Takes the bounding box of the four corners, so a rotated mask clips to the upright rectangle
// around it.
ScreenClip ClipOf(const engine::RectTransform& rt) {
    Vector2 c[4];
    rt.GetScreenCorners(c);
    return {{std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y})},
            {std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})}};
}

// Narrows an axis-aligned quad's local clip to a screen rectangle; false when nothing of it shows.
bool ApplyScreenClip(const ScreenClip& clip, Quad& q) {
    float x0 = std::min(q.corners[0].x, q.corners[2].x), x1 = std::max(q.corners[0].x, q.corners[2].x);
    float y0 = std::min(q.corners[0].y, q.corners[2].y), y1 = std::max(q.corners[0].y, q.corners[2].y);
    // Touching edges count as outside, so a quad that only borders the clip is dropped.
    if (clip.min.x >= x1 || clip.max.x <= x0 || clip.min.y >= y1 || clip.max.y <= y0) return false;
    if (clip.min.x <= x0 && clip.max.x >= x1 && clip.min.y <= y0 && clip.max.y >= y1) return true;
    float w = x1 - x0, h = y1 - y0;
    // Guards the divisions below against a quad with no width or height.
    if (w <= 0 || h <= 0) return false;
    // Taking the max and min keeps a bound already set by a horizontal or vertical fill.
    q.clip[0] = std::max(q.clip[0], (clip.min.x - x0) / w);
    q.clip[1] = std::max(q.clip[1], (clip.min.y - y0) / h);
    q.clip[2] = std::min(q.clip[2], (clip.max.x - x0) / w);
    q.clip[3] = std::min(q.clip[3], (clip.max.y - y0) / h);
    return true;
}

// Holds raw pointers into the scene between collecting and drawing, so the scene must not change
// in between. AppendUi makes a fresh one for each call.
class UiWalker {
public:
    UiWalker(const FontAtlas& atlas, UiBatch& batch) : atlas_(atlas), batch_(batch) {}

    // Walks depth first, parents before children, which gives the hierarchy order that the sort
    // later preserves. An inactive object ends the walk for its whole subtree, and a disabled
    // component has no effect, so a disabled mask does not clip.
    void Collect(const engine::GameObject& go, ScreenClip clip = {}) {
        if (!go.activeInHierarchy()) return;
        // A mask narrows only what is below it: graphics on the same object keep the clip
        // inherited from above, whatever the component order.
        ScreenClip childClip = clip;
        for (const auto& c : go.components()) {
            if (!c->enabled()) continue;
            if (auto* g = engine::ComponentCast<engine::Graphic>(c.get())) {
                // A graphic without a canvas has no sorting order and is left out.
                if (engine::Canvas* canvas = g->canvas())
                    items_.push_back({g, canvas->effectiveSortingOrder(), items_.size(), clip});
            } else if (auto* b = engine::ComponentCast<engine::Button>(c.get())) {
                engine::Graphic* target = b->targetGraphic.get();
                // With no explicit target, the button acts on a graphic of its own object. If two
                // buttons name the same target, the one visited last wins.
                if (!target) target = go.GetComponent<engine::Graphic>();
                if (target) buttons_[target] = b;
            } else if (engine::IsA<engine::RectMask>(*c)) {
                if (auto* rt = engine::ComponentCast<engine::RectTransform>(&go.transform()))
                    childClip = clip.Intersect(ClipOf(*rt));
            }
        }
        for (const engine::Transform* child : go.transform().children())
            Collect(child->gameObject(), childClip);
    }

    // Runs after every canvas is collected, because a button may be visited later than the graphic
    // it tints.
    void Emit() {
        // The sort must be stable: graphics with equal sorting order stay in hierarchy order, so
        // children draw over their parents.
        std::stable_sort(items_.begin(), items_.end(),
                         [](const Item& a, const Item& b) { return a.order < b.order; });
        for (const Item& it : items_) {
            // EmitClipped reads this member, so it has to be set before the item is drawn.
            clip_ = it.clip;
            if (auto* img = engine::ComponentCast<engine::Image>(it.graphic))
                DrawImage(*img);
            else if (auto* text = engine::ComponentCast<engine::Text>(it.graphic))
                DrawText(*text);
            else if (auto* confetti = engine::ComponentCast<engine::UiConfetti>(it.graphic))
                DrawConfetti(*confetti);
        }
    }

private:
    struct Item {
        engine::Graphic* graphic;
        int order;
        size_t sequence;
        ScreenClip clip;
    };

    // Takes the quad by value, so narrowing its clip leaves the caller's copy unchanged. The free
    // Emit is qualified because the member of the same name hides it.
    void EmitClipped(Quad q) {
        if (ApplyScreenClip(clip_, q)) render::Emit(batch_, q);
    }

    // A painted design: its layers mapped onto the image's quad, tinted by the image's colour.
    void DrawPainted(const std::vector<SpriteLayer>& layers, const Quad& frame) {
        // Maps a design point in 0..1 to the screen by interpolating along the bottom and top
        // edges, then between them, so the design follows the frame's rotation and scale.
        auto at = [&](Vector2 u) {
            Vector2 bottom = frame.corners[0] + (frame.corners[3] - frame.corners[0]) * u.x;
            Vector2 top = frame.corners[1] + (frame.corners[2] - frame.corners[1]) * u.x;
            return bottom + (top - bottom) * u.y;
        };
        for (const SpriteLayer& layer : layers) {
            Quad q;
            for (int k = 0; k < 4; ++k) q.corners[k] = at(layer.corners[k]);
            q.color = layer.color * frame.color;
            q.shape = layer.shape == SpriteLayer::Shape::Disc ? UiShape::Circle : UiShape::Rect;
            EmitClipped(q);
        }
    }

    // Resolves colour and shape first, then takes one of two routes: a painted sprite is drawn
    // from its layers and returns, so it gets no button lip; anything else is drawn as a single
    // shape, with a lip beneath if a button targets it.
    void DrawImage(const engine::Image& img) {
        engine::RectTransform* rt = img.rectTransform();
        if (!rt) return;
        engine::Color color = img.color;
        // Replaces the colour's own alpha rather than multiplying it; the button tint is then
        // applied on top.
        color.a = img.EffectiveAlpha();
        const engine::Button* button = nullptr;
        if (auto it = buttons_.find(&img); it != buttons_.end()) {
            button = it->second;
            color = color * button->tint();
        }
        // Tested after the tint, so a button state that makes the image transparent also skips it.
        if (color.a <= 0.002f) return;
        Quad q;
        rt->GetScreenCorners(q.corners);
        q.color = color;
        q.shape = ShapeOf(img.sprite);
        float w = (q.corners[3] - q.corners[0]).magnitude();
        float h = (q.corners[1] - q.corners[0]).magnitude();
        float scale = img.canvas() ? img.canvas()->scaleFactor() : 1.0f;
        // The radius stops at half the shorter side. At scale 1 a bar of 200 by 40 pixels gets 20,
        // making its ends round, while a 400 by 200 panel gets 36.
        q.radius = std::min(0.5f * std::min(w, h), 36.0f * scale);
        q.outlineWidth = q.shape == UiShape::Ring ? 0.1f : 0;
        ApplyFill(img, q);
        if (IsPaintedSprite(img.sprite)) {
            // A painted name for which no layers come back draws nothing.
            if (auto layers = PaintSprite(img.sprite)) DrawPainted(*layers, q);
            return;
        }
        if (button) {
            // A lip below the face; pressing sinks the face onto it.
            float lip = std::max(2.0f, std::min(h * 0.08f, 14.0f * scale));
            // Points from the top-left to the bottom-left corner, so the lip follows a rotated
            // button.
            Vector2 down = (q.corners[0] - q.corners[1]).normalized() * lip;
            // Copied before the face moves and emitted before it, so the lip stays in place and
            // lies underneath.
            Quad shadow = q;
            for (auto& c : shadow.corners) c = c + down;
            shadow.color = {color.r * 0.55f, color.g * 0.55f, color.b * 0.6f, color.a};
            EmitClipped(shadow);
            // The face travels 70 percent of the lip: with 8 pixels it sinks 5.6 and leaves 2.4
            // showing.
            if (button->state() == engine::ButtonState::Pressed)
                for (auto& c : q.corners) c = c + down * 0.7f;
        }
        EmitClipped(q);
    }

    // Each flake a small card, turned in the screen's plane and narrowed by its tumble.
    void DrawConfetti(const engine::UiConfetti& confetti) {
        engine::RectTransform* rt = confetti.rectTransform();
        if (!rt) return;
        const float alpha = confetti.EffectiveAlpha();
        if (alpha <= 0.002f) return;
        for (const engine::UiConfettiFlake& f : confetti.flakes()) {
            // The turn is in degrees, while the tumble goes straight into cos and so is in
            // radians.
            const float a = f.angle * engine::Mathf::Deg2Rad;
            // Without the floor of 0.15 a flake seen edge-on would shrink to nothing for a moment.
            const float narrow = std::max(0.15f, std::fabs(std::cos(f.flip)));
            const Vector2 across = Vector2{std::cos(a), std::sin(a)} * (0.5f * confetti.flakeSize.x * narrow);
            const Vector2 up = Vector2{-std::sin(a), std::cos(a)} * (0.5f * confetti.flakeSize.y);
            Quad q;
            // Corners are built in the rectangle's local space and converted one by one, so flakes
            // follow its position, scale and rotation.
            q.corners[0] = rt->LocalToScreenPoint(f.position - across - up);
            q.corners[1] = rt->LocalToScreenPoint(f.position - across + up);
            q.corners[2] = rt->LocalToScreenPoint(f.position + across + up);
            q.corners[3] = rt->LocalToScreenPoint(f.position + across - up);
            // The far side of a tumbling flake is a shade darker.
            const float shade = std::cos(f.flip) < 0 ? 0.78f : 1.0f;
            q.color = {f.color.r * shade, f.color.g * shade, f.color.b * shade,
                       f.color.a * alpha * confetti.FlakeAlpha(f)};
            if (q.color.a > 0.002f) EmitClipped(q);
        }
    }

    // Lays the text out in the bounding box of its rectangle, so glyphs stay upright even if the
    // rectangle is rotated. Fading is applied to the finished glyphs, and the outline is chosen
    // afterwards.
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
        // Pixels per canvas unit, measured along the bottom edge: 400 pixels over a width of 200
        // units gives 2. A rectangle without width falls back to the canvas scale.
        float ppu = local.width > 0 ? (c[3] - c[0]).magnitude() / local.width
                                    : (text.canvas() ? text.canvas()->scaleFactor() : 1.0f);
        // Works on a copy, since the component's style is added to the runs below. It only
        // switches bold and italic on, so a run's own markup survives.
        std::vector<engine::TextRun> runs = text.runs();
        if (text.fontStyle == engine::FontStyle::Bold || text.fontStyle == engine::FontStyle::BoldAndItalic)
            for (auto& r : runs) r.bold = true;
        if (text.fontStyle == engine::FontStyle::Italic || text.fontStyle == engine::FontStyle::BoldAndItalic)
            for (auto& r : runs) r.italic = true;
        TextBlock block =
            LayoutText(atlas_, runs, engine::Rect::MinMax(mn, mx), text.alignment, ppu, text.lineSpacing);
        // The glyphs already carry their own alpha, so only the remaining fade is wanted: an
        // effective alpha of 0.25 with a text alpha of 0.5 gives 0.5. A text alpha of 0 would
        // divide by zero and yields 0 instead.
        float groupAlpha = text.color.a > 0 ? alpha / text.color.a : 0;
        for (const GlyphQuad& g : block.glyphs) {
            Quad q = GlyphQuadOf(g);
            q.color.a *= groupAlpha;
            // Must follow the fade, because the outline's alpha is derived from the fill's alpha
            // as drawn.
            const TextOutline outline = CanvasTextOutline(q.color);
            q.outline = outline.color;
            q.outlineWidth = outline.width;
            EmitClipped(q);
        }
    }

    const FontAtlas& atlas_;
    UiBatch& batch_;
    std::vector<Item> items_;
    // Keyed by the graphic a button acts on, so DrawImage can look up its button directly.
    std::unordered_map<const engine::Graphic*, const engine::Button*> buttons_;
    ScreenClip clip_;
};

}  // namespace

// Each label's text pointer must be set, as it is dereferenced unchecked. Labels are drawn in list
// order and go straight to the batch, so no RectMask clips them.
void AppendWorldText(const std::vector<WorldLabel>& labels, const CameraView& camera, Vector2 viewport,
                     const FontAtlas& atlas, UiBatch& batch) {
    if (!atlas.loaded()) return;
    // Maps normalised device coordinates to pixels, so x = 0 on a viewport 1280 wide lands at 640.
    // The result tells whether the depth lies between the near and far planes.
    auto toScreen = [&](engine::Vector3 p, Vector2& out) {
        const engine::Vector3 ndc = camera.viewProjection.MultiplyPoint(p);
        out = {(ndc.x * 0.5f + 0.5f) * viewport.x, (ndc.y * 0.5f + 0.5f) * viewport.y};
        return ndc.z > -1 && ndc.z < 1;
    };
    for (const WorldLabel& label : labels) {
        const engine::WorldText& t = *label.text;
        if (t.text.empty() || t.color.a <= 0.002f) continue;
        // In front of the camera only: behind it the projection mirrors.
        if (engine::Vector3::Dot(label.position - camera.position, camera.forward) <= camera.nearClip)
            continue;
        Vector2 centre, above;
        if (!toScreen(label.position, centre)) continue;
        // Projecting a second point one font size up along the camera gives the text's height in
        // pixels at that distance. Only the length matters, so the depth result is ignored.
        toScreen(label.position + camera.up * t.fontSize, above);
        const float pixelsPerUnit = (above - centre).magnitude();
        if (pixelsPerUnit < 1.0f) continue;
        // The run's size is 1 because pixelsPerUnit already includes the font size.
        engine::TextRun run{t.text, t.bold, false, t.color, 1.0f};
        // Leaves one font size of width per byte of text plus two more, so that words are not
        // wrapped. Five ASCII letters at 20 pixels get a box 140 wide and 40 high; multi-byte
        // characters just get more room.
        const Vector2 half{pixelsPerUnit * 0.5f * static_cast<float>(t.text.size()) + pixelsPerUnit,
                           pixelsPerUnit};
        TextBlock block = LayoutText(atlas, {run}, engine::Rect::MinMax(centre - half, centre + half),
                                     engine::TextAnchor::MiddleCenter, pixelsPerUnit, 1.0f);
        for (const GlyphQuad& g : block.glyphs) {
            Quad q = GlyphQuadOf(g);
            const TextOutline outline = WorldTextOutline(g.color);
            q.outline = outline.color;
            q.outlineWidth = outline.width;
            render::Emit(batch, q);
        }
    }
}

// Collects all canvases before drawing, so sorting orders are compared across canvases and not
// only within each one.
void AppendUi(const std::vector<engine::Canvas*>& rootCanvases, const FontAtlas& atlas, UiBatch& batch) {
    UiWalker walker(atlas, batch);
    for (engine::Canvas* canvas : rootCanvases) walker.Collect(canvas->gameObject());
    walker.Emit();
}

void BuildUi(const std::vector<engine::Canvas*>& rootCanvases, const FontAtlas& atlas, UiBatch& batch) {
    // Clearing a vector keeps its capacity, so a batch reused from frame to frame seldom has to
    // allocate.
    batch.Clear();
    AppendUi(rootCanvases, atlas, batch);
}

}  // namespace hayride::render
