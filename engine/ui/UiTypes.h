#pragma once
// Registers the UI component types with the scene-data registry: "RectTransform" (the transform kind
// of objects with a "rect"), "Canvas", "CanvasScaler", "CanvasGroup", "EventSystem", "Image", "Text",
// "Button", "Joystick", "DynamicJoystick". Enum values are written as their C++ names ("Filled").
//
// A type derived from a UI control registers its base fields with the Add...Fields helpers:
//   AddDynamicJoystickFields(registry.Register<MyStick>("MyStick")).Field("extra", &MyStick::extra);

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
TypeBuilder<T>& AddGraphicFields(TypeBuilder<T>& b) {
    return b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
template <class T>
TypeBuilder<T>& AddGraphicFields(TypeBuilder<T>&& b) {
    return AddGraphicFields(b);
}

// handleRange, deadZone, axisOptions, snapX, snapY, background, handle.
template <class T>
TypeBuilder<T>& AddJoystickFields(TypeBuilder<T>& b) {
    return b.Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
}

template <class T>
TypeBuilder<T>& AddJoystickFields(TypeBuilder<T>&& b) {
    return AddJoystickFields(b);
}

// The joystick fields and moveThreshold.
template <class T>
TypeBuilder<T>& AddDynamicJoystickFields(TypeBuilder<T>& b) {
    return AddJoystickFields(b).Field("moveThreshold", &DynamicJoystick::moveThreshold);
}
template <class T>
TypeBuilder<T>& AddDynamicJoystickFields(TypeBuilder<T>&& b) {
    return AddDynamicJoystickFields(b);
}

}  // namespace engine
