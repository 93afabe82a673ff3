#pragma once
// The index of a slot to reuse: the last freed one, or a new slot added at the end of slots.

#include <cstdint>
#include <vector>

namespace engine {

template <typename Slots>
uint32_t TakeFreeSlot(std::vector<uint32_t>& free, Slots& slots) {
    if (!free.empty()) {
        const uint32_t index = free.back();
        free.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
}

}  // namespace engine
