/*
 * Keeps preferences in an ordered map for the lifetime of the object, finding keys by string_view
 * through the map's transparent comparator and building a std::string key just when Store adds a
 * new entry.
 */
#include "engine/io/MemoryPreferences.h"

namespace engine {

const Preferences::Value* MemoryPreferences::Find(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void MemoryPreferences::Store(std::string_view key, Value value) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        found->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

void MemoryPreferences::Erase(std::string_view key) {
    if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

}  // namespace engine
