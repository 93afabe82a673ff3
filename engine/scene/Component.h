#pragma once
// The base of everything attached to a GameObject, with the lifecycle the frame loop drives:
// Awake once when its object is first active in the hierarchy; OnEnable/OnDisable on every change of
// "active and enabled"; Start once before the first Update; OnDestroy when destroyed.
// Overrides of the lifecycle methods must be public: the frame loop only calls the ones a type
// declares (see ComponentCallbacks), so a field of 10,000 crops costs nothing per frame.

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class World;
class Collider;

// Which per-frame callbacks a component type declares.
enum ComponentCallback : uint32_t {
    kUpdate = 1u << 0,
    kFixedUpdate = 1u << 1,
    kLateUpdate = 1u << 2,
    kApplicationPause = 1u << 3,
    kStart = 1u << 4,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;
    Component& operator=(const Component&) = delete;

    // The node of the object's class (see ComponentType.h); every component class names its own.
    using ComponentTypeSelf = Component;
    virtual const ComponentType& componentType() const;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    World& world() const;

    // The component's own switch (a disabled component gets no Update and no OnEnable).
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Trigger contacts, delivered after the physics step to the components of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Solid contacts of simulated rigid bodies, delivered after the physics step to both objects.
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}

    // Starts a timed routine owned by this component; it runs at once up to its first wait and ends
    // when this component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // The registered type name ("Corvel.Managers.GameplayManager" style); empty for unregistered types.
    const std::string& typeName() const;
    uint32_t callbacks() const { return callbacks_; }

protected:
    // A copy of an unattached, never woken component (a template's): its fields and enabled flag, no
    // object and no lifecycle state.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    // Whether this component belongs to an object yet (a template's loose parts do not).
    bool attached() const { return gameObject_ != nullptr; }
    // Its scene's; asking a component that belongs to no object for its id is a logic_error.
    ObjectTable& objectTable() const override;

private:
    friend class GameObject;
    friend class Scene;
    friend class World;

    GameObject* gameObject_ = nullptr;
    const std::string* typeName_ = nullptr;
    uint8_t callbacks_ = 0;  // ComponentCallback bits (packed with the flags below)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    // Waits for a Start pass: false for a type known to declare neither Start nor a per-frame update
    // (the pass would do nothing for it; a field's crops skip the queue).
    bool needsStart_ = true;
};

template <>
inline constexpr ComponentType kComponentType<Component>{nullptr, 0, &typeid(Component),
                                                         [](const Component&) { return true; }};
inline const ComponentType& Component::componentType() const {
    return kComponentType<Component>;
}

// Whether c is a T: through the type nodes for a component class, through dynamic_cast for an
// interface (a class not derived from Component).
template <class T>
bool IsA(const Component& c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        static_assert(kNamesComponentType<T>, "the class searched for names no type: ENGINE_COMPONENT_TYPE");
        return IsA(c.componentType(), kComponentType<T>);
    } else {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
}
// c as a T, or nullptr when it is none (or c is null): dynamic_cast by the type nodes.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return c && IsA<T>(*c) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
template <class T>
const T* ComponentCast(const Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return c && IsA<T>(*c) ? static_cast<const T*>(c) : nullptr;
    else
        return dynamic_cast<const T*>(c);
}

// The callbacks a component type declares, found by whether &T::Update still names Component's.
template <class T>
constexpr uint32_t ComponentCallbacks() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
        mask |= kApplicationPause;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) mask |= kStart;
    return mask;
}

}  // namespace engine
