#pragma once
// The on-screen joystick control. Its own object is the touch area: it needs a raycast-target graphic
// (an Image of clear colour will do) over the area where touches may start. background is the ring,
// handle the knob inside it (a child of the ring). A touch-down is processed as the first drag; each
// drag measures the finger from the ring's centre in ring radii, giving Direction(); the release
// zeroes it and brings the knob back to the centre. The finger that pressed it holds it until it
// lifts: other fingers' touches are ignored meanwhile (a tap elsewhere never re-centres or releases it).
//
// Derived controls override the pointer handlers and Start, calling these to keep the base behaviour.

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Component,
                 public IPointerDownHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
public:
    ENGINE_COMPONENT_TYPE(Joystick, Component);
    float handleRange = 1.0f;  // how far the knob travels, in ring radii
    float deadZone = 0.0f;     // deflections up to this (ring radii) read as zero
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;                // horizontal reads -1, 0 or 1
    bool snapY = false;                // vertical reads -1, 0 or 1
    Handle<RectTransform> background;  // the ring; scene-owned
    Handle<RectTransform> handle;      // the knob; scene-owned

    // The deflection: each component in -1..1, length at most 1 (snapped diagonals are shortened to
    // length 1), zero while untouched and after release.
    Vector2 Direction() const;
    float Horizontal() const;
    float Vertical() const;

    // Takes absolute values of the range and dead zone, centres the ring's pivot and the knob.
    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    // Turns off the drag threshold: every move of the finger steers.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // Accepts null: releases the control without a pointer.
    void OnPointerUp(PointerEventData* eventData) override;
    // Whether a finger other than this event's holds the control (derived handlers ignore the event).
    bool HeldByAnother(const PointerEventData* eventData) const;

protected:
    // Takes the raw deflection (magnitude and direction in ring radii) and the ring's radius in its
    // own units; applies the dead zone and the unit clamp to input_.
    virtual void HandleInput(float magnitude, Vector2 normalised, Vector2 radius);
    // A screen point as the ring's anchoredPosition that puts the ring's pivot under it: converted
    // into the touch area's local space, relative to the ring's anchor reference point.
    Vector2 ScreenPointToAnchoredPosition(Vector2 screenPoint) const;
    // The touch area (this object's transform); nullptr if it was made without a RectTransform.
    RectTransform* baseRect() const { return ComponentCast<RectTransform>(&transform()); }

    Vector2 input_;  // the unsnapped deflection

private:
    int heldBy_ = -1;  // the pointer id that pressed the control; -1 while untouched
    float SnapAxis(float value, AxisOptions snapAxis) const;
};

}  // namespace engine
