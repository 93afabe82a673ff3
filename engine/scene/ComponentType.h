#pragma once
// The type identity of component classes, for the searches by type (GetComponent, FindObjectOfType,
// the per-type lists): every component class names itself and its base in its body,
//
//   class BoxCollider : public Collider {
//   public:
//       ENGINE_COMPONENT_TYPE(BoxCollider, Collider);
//
// which gives the class one constant node holding its base's node and its depth below Component.
// "Is a T" is then a walk of a few links up the object's chain and one compare, where dynamic_cast
// searches the class graph comparing type names (most of a frame's lookups, more so in WebAssembly).
//
// A class that does not name itself shares its nearest named ancestor's node: its objects are found as
// that ancestor, which they are. Searching for such a class does not compile (the search would
// find its ancestor's other subclasses too). Interfaces a component implements (classes not derived
// from Component) have no node: a search for one takes dynamic_cast.

#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

struct ComponentType {
    const ComponentType* base;   // nullptr for Component's own
    uint32_t depth;              // links below Component
    const std::type_info* info;  // the class named (an object of a class that names itself has this type)
    // The answer dynamic_cast gives, for the tests that check the chains against the compiler's.
    bool (*rttiIsA)(const Component& c);
};

// Whether a component class names its own node (and so may be searched for).
template <class T>
inline constexpr bool kNamesComponentType = std::is_same_v<typename T::ComponentTypeSelf, T>;

template <class T>
bool RttiIsA(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}

// The node of a class that names itself (ENGINE_COMPONENT_TYPE).
template <class T>
inline constexpr ComponentType kComponentType{
    &kComponentType<typename T::ComponentTypeBase::ComponentTypeSelf>,
    kComponentType<typename T::ComponentTypeBase::ComponentTypeSelf>.depth + 1, &typeid(T), &RttiIsA<T>};
// (Component's own is in Component.h.)

// Whether type is target or one of its subclasses.
inline bool IsA(const ComponentType& type, const ComponentType& target) {
    if (type.depth < target.depth) return false;
    const ComponentType* t = &type;
    for (uint32_t up = type.depth - target.depth; up; --up) t = t->base;
    return t == &target;
}

}  // namespace engine

// In a component class's public section: the class's node below Base's (Base, one of its bases
// derived from Component: the nearest that names itself).
#define ENGINE_COMPONENT_TYPE(Self, Base)                                                                \
    const ::engine::ComponentType& componentType() const override {                                      \
        static_assert(std::is_base_of_v<Base, Self> && !std::is_same_v<Base, Self>,                      \
                      "ENGINE_COMPONENT_TYPE(Self, Base): Base is a component class Self derives from"); \
        return ::engine::kComponentType<Self>;                                                           \
    }                                                                                                    \
    using ComponentTypeSelf = Self;                                                                      \
    using ComponentTypeBase = Base
