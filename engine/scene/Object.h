#pragma once
// Every scene object and component is an Object with an id in its world's table (given when first
// asked for; see ObjectTable).
// References that outlive a frame are Handle<T>s: a handle to a destroyed object reads as empty (its slot's
// generation moved on). Check a handle (`if (h)`, get()) before using an object that may be gone: reaching
// through a dead one with -> or * is a programming error (see DeadHandleError).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/scene/ObjectPool.h"
#include "engine/scene/ObjectTable.h"

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // The object's id, given when first asked for (an object nothing refers to takes no slot).
    ObjectId id() const {
        if (id_.index == 0) [[unlikely]]
            TakeSlot();
        return id_;
    }
    // Whether this object's id was ever asked for: only then can a handle or an id refer to it.
    bool hasId() const { return id_.index != 0; }

    // Objects and components are made in the scene's pooled storage (see ObjectPool.h).
    static void* operator new(std::size_t size) { return object_pool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { object_pool::Free(block, size); }

    // Resolves an id to its live object in the id's own table, or nullptr once the object is gone.
    static Object* Resolve(ObjectId id) { return id.table ? id.table->Resolve(id) : nullptr; }
    // What the object of id was, for messages about a dead reference: "'name' (type)" as recorded when
    // it was destroyed, until its slot is reused; "an empty handle" for the zero id.
    static std::string Describe(ObjectId id);

protected:
    // Kept with the slot once this object is destroyed (called by the destructors that know a name):
    // the name of the object it was or belonged to and, for a component, its type name ("" for none).
    // Costs no allocation per object: names are kept once each.
    void RecordName(const std::string& objectName, const std::string* componentType = nullptr) const;

protected:
    // A copy is a new object: it takes an id of its own.
    Object(const Object&) : Object() {}

    // The table this object's id is taken in: its scene's (its world's).
    virtual ObjectTable& objectTable() const = 0;

private:
    void TakeSlot() const;

    mutable ObjectId id_;  // zero until asked for
};

// Thrown when code reaches through a dead or empty handle. In release builds the engine's callback
// runner catches it: the one callback is skipped and an error line names the object. Debug builds stop
// at the fault with the same message instead (see SetDeadHandleAborts).
class DeadHandleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Whether a dead dereference aborts the process (default in debug builds) or throws DeadHandleError
// (release builds). Tests switch it to check either behaviour; returns the previous setting.
bool SetDeadHandleAborts(bool aborts);

// Reports a dereference of the dead or empty handle id of type T: aborts or throws, never returns.
[[noreturn]] void DeadHandle(ObjectId id, const std::type_info& type);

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
    // The live object; a dead or empty handle fails loudly (DeadHandle) rather than giving null.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* object = get();
        if (!object) [[unlikely]]
            DeadHandle(id_, typeid(T));
        return *object;
    }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }

private:
    ObjectId id_;
};

}  // namespace engine
