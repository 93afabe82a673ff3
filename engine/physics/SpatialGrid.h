#pragma once
// The broadphase of still colliders: a uniform grid of cubic cells, hashed, each listing the ids
// whose bounds meet it. An id whose bounds span more than oversizeCells cells (the ground, long
// walls) is kept in a short list instead, which every query visits. A query visits the cells its box
// meets (or, when that is more, every occupied cell), so its cost follows what is near it, not how
// many ids the grid holds.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Bounds.h"

namespace engine {

class SpatialGrid {
public:
    explicit SpatialGrid(float cellSize = 2.0f, int oversizeCells = 64);

    float cellSize() const { return cellSize_; }
    // Empties the grid and changes the cell size.
    void Reset(float cellSize);

    // Ids are small dense integers (slots); an id is in the grid at most once.
    void Insert(uint32_t id, const Bounds& bounds);
    void Remove(uint32_t id);
    bool Contains(uint32_t id) const { return id < entries_.size() && entries_[id].in; }
    const Bounds& boundsOf(uint32_t id) const { return entries_[id].bounds; }
    size_t size() const { return count_; }
    size_t oversizeCount() const { return oversize_.size(); }

    // Calls f(id) once for every id whose stored bounds meet box.
    template <class F>
    void Query(const Bounds& box, F&& f) {
        ++stamp_;
        auto visit = [&](uint32_t id) {
            Entry& e = entries_[id];
            if (e.stamp == stamp_) return;
            e.stamp = stamp_;
            if (e.bounds.Intersects(box)) f(id);
        };
        int lo[3], hi[3];
        CellRange(box, lo, hi);
        uint64_t span = 1;
        for (int i = 0; i < 3; ++i) span *= static_cast<uint64_t>(hi[i] - lo[i] + 1);
        if (span > cells_.size()) {
            for (auto& [key, ids] : cells_)
                for (uint32_t id : ids) visit(id);
        } else {
            for (int x = lo[0]; x <= hi[0]; ++x)
                for (int y = lo[1]; y <= hi[1]; ++y)
                    for (int z = lo[2]; z <= hi[2]; ++z) {
                        auto it = cells_.find(Key(x, y, z));
                        if (it == cells_.end()) continue;
                        for (uint32_t id : it->second) visit(id);
                    }
        }
        for (uint32_t id : oversize_) visit(id);
    }

private:
    struct Entry {
        Bounds bounds;
        int lo[3] = {0, 0, 0};
        int hi[3] = {0, 0, 0};
        uint32_t stamp = 0;
        bool in = false;
        bool oversize = false;
    };
    struct KeyHash {
        size_t operator()(uint64_t k) const {
            k ^= k >> 33;
            k *= 0xff51afd7ed558ccdULL;
            k ^= k >> 33;
            return static_cast<size_t>(k);
        }
    };

    void CellRange(const Bounds& b, int lo[3], int hi[3]) const;
    static uint64_t Key(int x, int y, int z);

    float cellSize_;
    float inverseCell_;
    int oversizeCells_;
    std::unordered_map<uint64_t, std::vector<uint32_t>, KeyHash> cells_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> oversize_;
    uint32_t stamp_ = 0;
    size_t count_ = 0;
};

}  // namespace engine
