/*
 * Maps ids to live objects through slots with generations, and remembers what dead objects were
 * called. For a death to be described, RecordDeath comes first and Release second, which bumps the
 * generation and leaves the description in the slot. Names and (name, type) pairs are stored once
 * and referred to by index + 1, so 0 can mean none.
 */
#include "engine/scene/ObjectTable.h"

#include <algorithm>

#include "engine/core/FreeSlots.h"

namespace engine {

ObjectTable::ObjectTable() {
    slots_.emplace_back();
}

ObjectId ObjectTable::Take(Object* object) {
    const uint32_t index = TakeFreeSlot(free_, slots_);
    slots_[index].object = object;
    return {index, slots_[index].generation, this};
}

void ObjectTable::Release(ObjectId id) {
    Slot& slot = slots_[id.index];
    slot.object = nullptr;
    // With slot 7 at generation 1, this makes it 2, so the old id {7, 1} stops resolving.
    ++slot.generation;
    free_.push_back(id.index);
}

uint32_t ObjectTable::Intern(const std::string& name) {
    // The number is computed before the push: the first name gets 1 and lands in names_[0].
    auto [it, added] = nameIndex_.try_emplace(name, static_cast<uint32_t>(names_.size()) + 1);
    if (added) names_.push_back(name);
    return it->second;
}

uint32_t ObjectTable::Record(const std::string& name, const std::string* type) {
    for (int r = 0; r < 4; ++r) {
        if (recentIndex_[r] == 0) continue;
        const Death& d = recent_[r];
        // A null type matches only a description without one, so an object and a component of the
        // same name stay apart.
        if (names_[d.name - 1] == name && (type ? d.type != 0 && names_[d.type - 1] == *type : d.type == 0))
            return recentIndex_[r];
    }
    Death d{Intern(name), type ? Intern(*type) : 0};
    // Widened before the shift to keep the name's bits: name 3 with type 2 gives the key 3 * 2^32
    // + 2.
    auto [at, added] =
        deathIndex_.try_emplace(uint64_t{d.name} << 32 | d.type, static_cast<uint32_t>(deaths_.size()) + 1);
    if (added) deaths_.push_back(d);
    // Copies from the back because the ranges overlap; the oldest of the four entries drops out.
    std::copy_backward(recent_, recent_ + 3, recent_ + 4);
    std::copy_backward(recentIndex_, recentIndex_ + 3, recentIndex_ + 4);
    recent_[0] = d;
    recentIndex_[0] = at->second;
    return recentIndex_[0];
}

void ObjectTable::RecordDeath(ObjectId id, const std::string& name, const std::string* type) {
    static const std::string kUnnamed = "component";
    slots_[id.index].death = Record(name, type && type->empty() ? &kUnnamed : type);
}

std::string ObjectTable::Describe(ObjectId id) const {
    if (id.index == 0) return "an empty handle";
    std::string name;
    if (id.index < slots_.size() && slots_[id.index].death != 0) {
        const Death& death = deaths_[slots_[id.index].death - 1];
        const std::string& object = names_[death.name - 1];
        name =
            death.type == 0 ? "'" + object + "'" : "the " + names_[death.type - 1] + " of '" + object + "'";
    }
    std::string which = "object #" + std::to_string(id.index) + "." + std::to_string(id.generation);
    if (id.index >= slots_.size()) return which;
    // An object that died at generation 1 left its slot at 2, so its id still gets the name; after
    // the slot's next death the generation is 3 and it no longer does.
    const Slot& slot = slots_[id.index];
    // Only the slot's latest death is named: a handle older than that is named by its id alone.
    if (slot.generation == id.generation + 1 && !name.empty()) return name;
    return which;
}

}  // namespace engine
