#pragma once
// The transform of a UI object: a rectangle laid out inside its parent's rectangle by anchors, a pivot,
// an anchored position and a size delta, in the units of its canvas (canvas units times the canvas's
// scale factor give screen pixels). The 3D pose of Transform is kept but unused by the layout, except
// the local scale and rotation, which scale and turn the rectangle about its pivot (seen flat).
//
// Layout, for a parent rectangle P (in the parent's local space, origin at the parent's pivot):
//   anchor area   = [P.min + P.size * anchorMin, P.min + P.size * anchorMax]
//   size          = anchor area size + sizeDelta
//   pivot lands at  lerp(anchor area min, anchor area max, pivot) + anchoredPosition
// A RectTransform without a RectTransform parent that carries a Canvas is that canvas's root: its
// rectangle is the whole screen in canvas units, its pivot at pivot * screen size.

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Affine2.h"

namespace engine {

class Canvas;

class RectTransform : public Transform {
public:
    ENGINE_COMPONENT_TYPE(RectTransform, Transform);
    // Layout fields; anchors and pivot are fractions of the parent's (own) rectangle.
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vector2 v) { anchorMin_ = v; }
    void setAnchorMax(Vector2 v) { anchorMax_ = v; }
    void setPivot(Vector2 v) { pivot_ = v; }
    void setAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    void setSizeDelta(Vector2 v) { sizeDelta_ = v; }

    // The parent as a RectTransform; nullptr at the top of a UI tree.
    RectTransform* parentRect() const;
    // The nearest Canvas on this object or an ancestor (enabled or not); nullptr outside any canvas.
    Canvas* canvas() const;
    // True for the rectangle that stands for a canvas's whole screen.
    bool isCanvasRoot() const;

    // The rectangle in local space (origin at the pivot), in canvas units.
    Rect rect() const;
    // The pivot's position in the parent's local space.
    Vector2 localPivotPosition() const;
    // The anchor reference point (where anchoredPosition is measured from) in the parent's local space.
    Vector2 anchorReferencePoint() const;
    // The anchoredPosition that puts the pivot at parentPoint (a point in the parent's local space).
    Vector2 AnchoredPositionFor(Vector2 parentPoint) const { return parentPoint - anchorReferencePoint(); }

    // Local space to the parent's local space (to screen pixels for a canvas root).
    Affine2 localToParent() const;
    // Local space to screen pixels (origin bottom-left).
    Affine2 localToScreen() const;
    Vector2 LocalToScreenPoint(Vector2 local) const { return localToScreen().Apply(local); }
    // Screen pixels to local space; false (and local untouched) when the rectangle is scaled flat.
    bool ScreenToLocalPoint(Vector2 screen, Vector2& local) const;
    // Whether a screen point lies inside the rectangle (minimum edges inclusive).
    bool ContainsScreenPoint(Vector2 screen) const;
    // The rectangle's corners on screen: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(Vector2 corners[4]) const;

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
