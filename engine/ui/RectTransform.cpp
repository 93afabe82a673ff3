/*
 * Computes UI layout on demand: nothing is cached, so a changed anchor, pivot or size shows in the
 * next query of this rectangle or its descendants. rect() gets its size by recursing up through
 * the parents to the canvas root, which takes it from the screen. localToScreen() chains
 * localToParent() along the same path, and the hit test runs that chain backwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Each axis has its own t, and values outside 0..1 extrapolate, so a pivot may lie outside its
// rectangle.
Vector2 LerpUnclamped(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// The parent's rectangle in its own local space; a UI tree's top without a canvas lays out in an
// empty rectangle at the origin.
Rect ParentRect(const RectTransform& r) {
    if (RectTransform* p = r.parentRect()) return p->rect();
    return {};
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    return ComponentCast<RectTransform>(parent());
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

bool RectTransform::isCanvasRoot() const {
    return !parentRect() && gameObject().GetComponent<Canvas>();
}

Rect RectTransform::rect() const {
    Vector2 size;
    if (isCanvasRoot()) {
        float scale = gameObject().GetComponent<Canvas>()->scaleFactor();
        // A scale of zero or less gives an empty rectangle instead of a division by zero.
        size = scale > 0 ? world().screen().size() / scale : Vector2{};
    } else {
        Rect parent = ParentRect(*this);
        // With a parent 400 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 380; equal
        // anchors leave sizeDelta alone as the size.
        size = Vector2::Scale(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchorReferencePoint() const {
    Rect parent = ParentRect(*this);
    Vector2 areaMin = parent.min() + Vector2::Scale(parent.size(), anchorMin_);
    Vector2 areaMax = parent.min() + Vector2::Scale(parent.size(), anchorMax_);
    return LerpUnclamped(areaMin, areaMax, pivot_);
}

Vector2 RectTransform::localPivotPosition() const {
    return anchorReferencePoint() + anchoredPosition_;
}

Affine2 RectTransform::localToParent() const {
    if (isCanvasRoot()) {
        // The root ignores its own pose: it always covers the screen.
        float scale = gameObject().GetComponent<Canvas>()->scaleFactor();
        Rect r = rect();
        Affine2 m = Affine2::Scaling(scale);
        // The offset moves the rectangle's minimum corner to pixel (0, 0): at 1080 x 1920, scale 2
        // and a centred pivot, the size is 540 x 960 and the offset (540, 960).
        m.t = Vector2::Scale(pivot_, r.size()) * scale;
        return m;
    }
    Quaternion q = localRotation();
    Vector3 s = localScale();
    // The scaled axes are turned in 3D and then lose their z, so a turn of 60 degrees about y
    // halves the width on screen.
    Vector3 ex = q * Vector3{s.x, 0, 0};
    Vector3 ey = q * Vector3{0, s.y, 0};
    return {{ex.x, ex.y}, {ey.x, ey.y}, localPivotPosition()};
}

Affine2 RectTransform::localToScreen() const {
    Affine2 m = localToParent();
    // Parents multiply from the left, so a point passes through the nearest transform first and
    // the root's pixel scaling last.
    for (const RectTransform* p = parentRect(); p; p = p->parentRect()) m = p->localToParent() * m;
    return m;
}

bool RectTransform::ScreenToLocalPoint(Vector2 screen, Vector2& local) const {
    auto inverse = localToScreen().Inverse();
    if (!inverse) return false;
    local = inverse->Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    // A rectangle that cannot be inverted has no area on screen, so it is never hit.
    if (!ScreenToLocalPoint(screen, local)) return false;
    return rect().Contains(local);
}

void RectTransform::GetScreenCorners(Vector2 corners[4]) const {
    Affine2 m = localToScreen();
    Rect r = rect();
    corners[0] = m.Apply(r.min());
    corners[1] = m.Apply({r.x, r.y + r.height});
    corners[2] = m.Apply(r.max());
    corners[3] = m.Apply({r.x + r.width, r.y});
}

}  // namespace engine
