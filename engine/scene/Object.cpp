/*
 * Gives objects their ids on demand, and turns the use of a dead or empty handle into a readable
 * failure. A destructor that knows a name calls RecordName, then ~Object releases the slot;
 * DeadHandle can later fetch that name through Describe for its message.
 */
#include "engine/scene/Object.h"

#include <cxxabi.h>

#include <atomic>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

#ifdef NDEBUG
std::atomic<bool> gDeadHandleAborts{false};
#else
std::atomic<bool> gDeadHandleAborts{true};
#endif

std::string Readable(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    // The demangler allocates its result with malloc, so it is freed here once copied; after a
    // failure the pointer is null, which free accepts.
    std::free(readable);
    return name;
}

}  // namespace

Object::Object() = default;

// Calls the pure virtual objectTable(), so it must not be reached from Object's own constructor or
// destructor.
void Object::TakeSlot() const {
    // Slots hold the objects as the objects see themselves; the id is the object's, not its constness.
    id_ = objectTable().Take(const_cast<Object*>(this));
}

Object::~Object() {
    // Goes through the table stored in the id, because the derived class that implements
    // objectTable() is already gone.
    if (id_.index != 0) id_.table->Release(id_);
}

void Object::RecordName(const std::string& objectName, const std::string* componentType) const {
    if (id_.index == 0) return;  // nothing refers to it, so nothing will ask what it was
    id_.table->RecordDeath(id_, objectName, componentType);
}

std::string Object::Describe(ObjectId id) {
    if (id.table) return id.table->Describe(id);
    return id.index == 0 ? "an empty handle"
                         : "object #" + std::to_string(id.index) + "." + std::to_string(id.generation);
}

bool SetDeadHandleAborts(bool aborts) {
    bool previous = gDeadHandleAborts;
    gDeadHandleAborts = aborts;
    return previous;
}

void DeadHandle(ObjectId id, const std::type_info& type) {
    std::string message = id.index == 0 ? "dereferenced an empty Handle<" + Readable(type) + ">"
                                        : "dereferenced a Handle<" + Readable(type) + "> to " +
                                              Object::Describe(id) + ", which was destroyed";
    // The message is printed first, as abort neither unwinds nor reaches a catch block.
    if (gDeadHandleAborts) {
        std::fprintf(stderr, "assertion failed: %s\n", message.c_str());
        std::abort();
    }
    throw DeadHandleError(message);
}

}  // namespace engine
