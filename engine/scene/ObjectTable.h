#pragma once
// The id table of one world (World::objects()): a slot per object that was asked for its id, with a
// generation bumped when the object dies, and what each dead object was, for messages about a dead
// reference. Ids carry their table, so a handle resolves in its own world only; the table must
// outlive every object and every resolve of its ids (the world and its scenes share it).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/PagedVector.h"

namespace engine {

class Object;
class ObjectTable;

struct ObjectId {
    uint32_t index = 0;            // slot in the table; 0 is never used
    uint32_t generation = 0;       // bumped when the slot's object is destroyed
    ObjectTable* table = nullptr;  // the world's table the slot is in

    constexpr bool operator==(const ObjectId&) const = default;
};

class ObjectTable {
public:
    ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // A slot for object; its id.
    ObjectId Take(Object* object);
    // The object of id is gone: its slot's generation moves on and the slot is free again.
    void Release(ObjectId id);
    // The live object of id, or nullptr.
    Object* Resolve(ObjectId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Keeps, with the slot of id, the name of the object it was (or belonged to) and, for a component,
    // its type name. Costs no allocation per object: names are kept once each.
    void RecordDeath(ObjectId id, const std::string& name, const std::string* type);
    // "'name'", "the Type of 'name'" or "object #i.g" (see Object::Describe).
    std::string Describe(ObjectId id) const;
    // Slots ever taken (0 for a table no object has asked for an id yet).
    size_t used() const { return slots_.size() - 1; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        // What the slot's last object was (recorded as it died): an index into deaths_ + 1, 0 for none.
        uint32_t death = 0;
    };
    // A dead object's description: indices into names_ + 1 (0 for none).
    struct Death {
        uint32_t name = 0;  // the object's, or the owner's of a component
        uint32_t type = 0;  // a component's type name; 0 for an object
    };
    uint32_t Intern(const std::string& name);
    uint32_t Record(const std::string& name, const std::string* type);

    // In fixed pages, so the table grows without moving (or briefly doubling) what it holds. Slot 0
    // stays empty so a zero id never resolves.
    PagedVector<Slot> slots_;
    std::vector<uint32_t> free_;
    // The names that dead objects had, and the (name, type) pairs they make: a scene's objects share
    // few, so each is kept once.
    std::vector<std::string> names_;
    std::unordered_map<std::string, uint32_t> nameIndex_;
    std::vector<Death> deaths_;
    std::unordered_map<uint64_t, uint32_t> deathIndex_;  // (name << 32 | type) to index + 1
    Death recent_[4];  // the last descriptions recorded: a scene's teardown repeats a few
    uint32_t recentIndex_[4] = {0, 0, 0, 0};
};

}  // namespace engine
