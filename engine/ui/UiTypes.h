#pragma once
// Registers the UI component types with the scene-data registry: "RectTransform" (the transform kind
// of objects with a "rect"), "Canvas", "CanvasScaler", "CanvasGroup", "EventSystem", "Image", "Text",
// "Button", "UiConfetti", "Joystick", "DynamicJoystick". Enum values are written as their C++ names
// ("Filled").
//
// A type derived from a UI control registers its base fields with the Register...Fields helpers:
//   RegisterJoystickFields(registry.Register<MyStick>("MyStick")).Field("extra", &MyStick::extra);

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/DynamicJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry);

template <>
struct EnumNames<AxisOptions> {
    static constexpr std::pair<AxisOptions, const char*> names[] = {{AxisOptions::Both, "Both"},
                                                                    {AxisOptions::Horizontal, "Horizontal"},
                                                                    {AxisOptions::Vertical, "Vertical"}};
};

// color, raycastTarget.
template <class T>
TypeBuilder<T>& RegisterGraphicFields(TypeBuilder<T>& b) {
    return b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
template <class T>
TypeBuilder<T>& RegisterGraphicFields(TypeBuilder<T>&& b) {
    return RegisterGraphicFields(b);
}

// handleRange, deadZone, axisOptions, snapX, snapY, background, handle, and moveThreshold when T is a
// DynamicJoystick.
template <class T>
TypeBuilder<T>& RegisterJoystickFields(TypeBuilder<T>& b) {
    b.Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
    if constexpr (std::is_base_of_v<DynamicJoystick, T>)
        b.Field("moveThreshold", &DynamicJoystick::moveThreshold);
    return b;
}
template <class T>
TypeBuilder<T>& RegisterJoystickFields(TypeBuilder<T>&& b) {
    return RegisterJoystickFields(b);
}

}  // namespace engine
