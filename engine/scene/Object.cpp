#include "engine/scene/Object.h"

#include "engine/core/PagedVector.h"

#include <cxxabi.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    // What the slot's last object was (recorded as it died): an index into ObjectTable::deaths + 1, 0
    // for none.
    uint32_t death = 0;
};

// A dead object's description: indices into ObjectTable::names + 1 (0 for none).
struct Death {
    uint32_t name = 0;  // the object's, or the owner's of a component
    uint32_t type = 0;  // a component's type name; 0 for an object
};

struct ObjectTable {
    // In fixed pages, so the table grows without moving (or briefly doubling) what it holds. Slot 0
    // stays empty so a zero id never resolves.
    PagedVector<Slot> slots;
    std::vector<uint32_t> free;
    // The names that dead objects had, and the (name, type) pairs they make: a scene's objects share
    // few, so each is kept once.
    std::vector<std::string> names;
    std::unordered_map<std::string, uint32_t> nameIndex;
    std::vector<Death> deaths;
    std::unordered_map<uint64_t, uint32_t> deathIndex;  // (name << 32 | type) to index + 1

    Death recent[4];  // the last descriptions recorded: a scene's teardown repeats a few
    uint32_t recentIndex[4] = {0, 0, 0, 0};

    ObjectTable() { slots.emplace_back(); }

    uint32_t Intern(const std::string& name) {
        auto [it, added] = nameIndex.try_emplace(name, static_cast<uint32_t>(names.size()) + 1);
        if (added) names.push_back(name);
        return it->second;
    }
    // The index + 1 of the description (name, type), added if new.
    uint32_t Record(const std::string& name, const std::string* type) {
        for (int r = 0; r < 4; ++r) {
            if (recentIndex[r] == 0) continue;
            const Death& d = recent[r];
            if (names[d.name - 1] == name && (type ? d.type != 0 && names[d.type - 1] == *type : d.type == 0))
                return recentIndex[r];
        }
        Death d{Intern(name), type ? Intern(*type) : 0};
        auto [at, added] =
            deathIndex.try_emplace(uint64_t{d.name} << 32 | d.type, static_cast<uint32_t>(deaths.size()) + 1);
        if (added) deaths.push_back(d);
        std::copy_backward(recent, recent + 3, recent + 4);
        std::copy_backward(recentIndex, recentIndex + 3, recentIndex + 4);
        recent[0] = d;
        recentIndex[0] = at->second;
        return recentIndex[0];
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

Object::Object() = default;

void Object::TakeSlot() const {
    ObjectTable& t = table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    // Slots hold the objects as the objects see themselves; the id is the object's, not its constness.
    t.slots[index].object = const_cast<Object*>(this);
    id_ = {index, t.slots[index].generation};
}

Object::~Object() {
    if (id_.index == 0) return;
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
    if (id_.index == 0) return;  // nothing refers to it, so nothing will ask what it was
    ObjectTable& t = table();
    static const std::string kUnnamed = "component";
    t.slots[id_.index].death =
        t.Record(objectName, componentType && componentType->empty() ? &kUnnamed : componentType);
}

std::string Object::Describe(ObjectId id) {
    const ObjectTable& t = table();
    if (id.index == 0) return "an empty handle";
    std::string name;
    if (id.index < t.slots.size() && t.slots[id.index].death != 0) {
        const Death& death = t.deaths[t.slots[id.index].death - 1];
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
