#include "engine/scene/Object.h"

#include <cxxabi.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    // What the slot's last object was (recorded as it died): indices into ObjectTable::names + 1, 0
    // for none.
    uint32_t name = 0;  // the object's, or the owner's of a component
    uint32_t type = 0;  // a component's type name; 0 for an object
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a zero id never resolves
    std::vector<uint32_t> free;
    // The names that dead objects had: a scene's objects share few, so each is kept once.
    std::vector<std::string> names;
    std::unordered_map<std::string, uint32_t> nameIndex;

    uint32_t recent[4] = {0, 0, 0, 0};  // the last names interned: a scene's teardown repeats a few

    uint32_t Intern(const std::string& name) {
        for (uint32_t r : recent)
            if (r != 0 && names[r - 1] == name) return r;
        auto [it, added] = nameIndex.try_emplace(name, static_cast<uint32_t>(names.size()) + 1);
        if (added) names.push_back(name);
        std::copy(recent, recent + 3, recent + 1);
        recent[0] = it->second;
        return it->second;
    }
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

void Object::RecordName(const std::string& objectName, const std::string* componentType) const {
    ObjectTable& t = table();
    Slot& death = t.slots[id_.index];
    death.name = t.Intern(objectName);
    static const std::string kUnnamed = "component";
    death.type = componentType ? t.Intern(componentType->empty() ? kUnnamed : *componentType) : 0;
}

std::string Object::Describe(ObjectId id) {
    const ObjectTable& t = table();
    if (id.index == 0) return "an empty handle";
    std::string name;
    if (id.index < t.slots.size() && t.slots[id.index].name != 0) {
        const Slot& death = t.slots[id.index];
        const std::string& object = t.names[death.name - 1];
        name =
            death.type == 0 ? "'" + object + "'" : "the " + t.names[death.type - 1] + " of '" + object + "'";
    }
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
