#include "engine/scene/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a zero id never resolves
    std::vector<uint32_t> free;
    std::vector<std::string> names{std::string()};  // per slot: what its last object was
};

#ifdef NDEBUG
bool gDeadHandleAborts = false;
#else
bool gDeadHandleAborts = true;
#endif

std::string Readable(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

ObjectTable& table() {
    static ObjectTable t;
    return t;
}

}  // namespace

Object::Object() {
    ObjectTable& t = table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        t.names.emplace_back();
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
}

Object::~Object() {
    ObjectTable& t = table();
    Slot& slot = t.slots[id_.index];
    slot.object = nullptr;
    ++slot.generation;
    t.free.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
    const ObjectTable& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

void Object::RecordName(std::string description) const {
    table().names[id_.index] = std::move(description);
}

std::string Object::Describe(ObjectId id) {
    const ObjectTable& t = table();
    if (id.index == 0) return "an empty handle";
    std::string name = id.index < t.names.size() ? t.names[id.index] : std::string();
    std::string which = "object #" + std::to_string(id.index) + "." + std::to_string(id.generation);
    if (id.index >= t.slots.size()) return which;
    const Slot& slot = t.slots[id.index];
    // Only the slot's latest death is named: a handle older than that is named by its id alone.
    if (slot.generation == id.generation + 1 && !name.empty()) return name;
    return which;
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
    if (gDeadHandleAborts) {
        std::fprintf(stderr, "assertion failed: %s\n", message.c_str());
        std::abort();
    }
    throw DeadHandleError(message);
}

}  // namespace engine
