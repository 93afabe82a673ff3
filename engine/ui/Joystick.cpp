/*
 * Turns the position of one finger into a deflection and a knob position. OnPointerDown claims the
 * finger and passes the event to OnDrag, which writes input_, lets HandleInput trim it and then
 * places the knob from the result. OnPointerUp clears both and gives up the claim. The reading
 * methods leave input_ unsnapped and snap only the values they return.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
}

void Joystick::Start() {
    handleRange = std::fabs(handleRange);
    deadZone = std::fabs(deadZone);
    const std::string& name = gameObject().name();
    if (!baseRect() || !gameObject().GetComponentInParent<Canvas>())
        Log::Warning("Joystick '" + name + "' is not a RectTransform inside a canvas");
    auto* area = gameObject().GetComponent<Graphic>();
    if (!area || !area->raycastTarget)
        Log::Warning("Joystick '" + name + "' has no raycast-target graphic: it receives no touches");
    if (!background || !handle) {
        Log::Warning("Joystick '" + name + "' lacks its background or handle");
        return;
    }
    // With the knob anchored to the middle of the ring, an anchored position of zero means the
    // centre, which OnDrag and OnPointerUp rely on.
    background->setPivot(kCentre);
    handle->setAnchorMin(kCentre);
    handle->setAnchorMax(kCentre);
    handle->setPivot(kCentre);
    handle->setAnchoredPosition(Vector2::zero());
}

bool Joystick::HeldByAnother(const PointerEventData* eventData) const {
    // A null event gives false, which lets OnPointerUp(nullptr) release the control whoever holds
    // it.
    return eventData && heldBy_ >= 0 && eventData->pointerId != heldBy_;
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    if (HeldByAnother(&eventData)) return;
    heldBy_ = eventData.pointerId;
    OnDrag(eventData);
}

void Joystick::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Joystick::OnDrag(PointerEventData& eventData) {
    if (!background || HeldByAnother(&eventData)) return;
    Vector2 local;
    if (!background->ScreenToLocalPoint(eventData.position, local)) return;
    Rect ring = background->rect();
    Vector2 radius = ring.size() * 0.5f;
    // An empty ring would cause a division by zero below, so the last deflection is kept.
    if (radius.x <= 0 || radius.y <= 0) return;
    Vector2 offset = local - ring.center();
    // Each axis is divided by its own radius. In a 200 by 100 ring, a finger 50 right and 25 up of
    // the centre gives (0.5, 0.5).
    input_ = {offset.x / radius.x, offset.y / radius.y};
    // The unused axis is dropped before the magnitude is taken, so it cannot lift the stick out of
    // the dead zone.
    if (axisOptions == AxisOptions::Horizontal) input_.y = 0;
    if (axisOptions == AxisOptions::Vertical) input_.x = 0;
    HandleInput(input_.magnitude(), input_.normalized(), radius);
    if (handle) handle->setAnchoredPosition(Vector2::Scale(input_, radius) * handleRange);
}

void Joystick::OnPointerUp(PointerEventData* eventData) {
    if (HeldByAnother(eventData)) return;
    heldBy_ = -1;
    input_ = Vector2::zero();
    if (handle) handle->setAnchoredPosition(Vector2::zero());
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2) {
    // Values past the dead zone are not rescaled: with a dead zone of 0.2, a deflection of 0.2
    // reads 0 and 0.21 reads 0.21.
    if (magnitude > deadZone) {
        if (magnitude > 1) input_ = normalised;
    } else {
        input_ = Vector2::zero();
    }
}

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screenPoint) const {
    RectTransform* area = baseRect();
    Vector2 local;
    if (!area || !background || !area->ScreenToLocalPoint(screenPoint, local)) return Vector2::zero();
    Rect r = area->rect();
    // Between split anchors the pivot picks the reference point: anchors 0 and 1 with pivot 0.5
    // give 0.5, the middle of the area.
    Vector2 anchor = background->anchorMin() +
                     Vector2::Scale(background->anchorMax() - background->anchorMin(), background->pivot());
    return local - (r.min() + Vector2::Scale(r.size(), anchor));
}

float Joystick::SnapAxis(float value, AxisOptions snapAxis) const {
    if (value == 0) return 0;
    if (axisOptions != AxisOptions::Both) return value > 0 ? 1.0f : -1.0f;
    // Eight sectors of 45 degrees around the stick: an axis reads zero in the sectors along the other.
    float angle = std::atan2(std::fabs(input_.x), input_.y) * 57.29578f;  // from +y, 0..180
    if (snapAxis == AxisOptions::Horizontal) {
        if (angle < 22.5f || angle > 157.5f) return 0;
    } else if (angle > 67.5f && angle < 112.5f) {
        return 0;
    }
    return value > 0 ? 1.0f : -1.0f;
}

float Joystick::Horizontal() const {
    return snapX ? SnapAxis(input_.x, AxisOptions::Horizontal) : input_.x;
}

float Joystick::Vertical() const {
    return snapY ? SnapAxis(input_.y, AxisOptions::Vertical) : input_.y;
}

Vector2 Joystick::Direction() const {
    return Vector2::ClampMagnitude({Horizontal(), Vertical()}, 1.0f);
}

}  // namespace engine
