#pragma once
// Every scene object and component is an Object with a process-wide id. References that outlive a
// frame are Handle<T>s: a handle to a destroyed object reads as empty (its slot's generation moved on).

#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
    uint32_t index = 0;       // slot in the object table; 0 is never used
    uint32_t generation = 0;  // bumped when the slot's object is destroyed

    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // Resolves an id to its live object, or nullptr once the object is gone.
    static Object* Resolve(ObjectId id);

private:
    ObjectId id_;
};

// A weak, generation-checked reference to an Object of type T (or a subclass).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : id_(object ? object->id() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : id_(other.id()) {}

    // The live object, or nullptr when empty or destroyed.
    T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }

private:
    ObjectId id_;
};

}  // namespace engine
