/*
 * Files ids under the hashed cells their bounds cover, or in one separate list when they cover too
 * many. Insert stores the cell range in the id's entry, and Remove walks that same range, so the
 * two must agree on cells and keys. Query in the header relies on both.
 */
#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr int kCoordLimit = (1 << 20) - 1;  // 21 bits per axis in a key

int CellCoord(float v, float inverseCell) {
    float c = std::floor(v * inverseCell);
    // Clamping comes before the cast because converting an out-of-range float to int is undefined.
    if (!(c > -kCoordLimit)) return -kCoordLimit;  // also catches NaN
    if (c > kCoordLimit) return kCoordLimit;
    return static_cast<int>(c);
}
}  // namespace

SpatialGrid::SpatialGrid(float cellSize, int oversizeCells) : oversizeCells_(oversizeCells) {
    Reset(cellSize);
}

void SpatialGrid::Reset(float cellSize) {
    cellSize_ = cellSize > 1e-3f ? cellSize : 1e-3f;
    inverseCell_ = 1.0f / cellSize_;
    cells_.clear();
    oversize_.clear();
    for (auto& e : entries_) e.in = false;
    count_ = 0;
}

uint64_t SpatialGrid::Key(int x, int y, int z) {
    // The offset maps the clamped range to 1..2^21 - 1, so negative cells stay distinct and no
    // axis spills into its neighbour's bits.
    auto part = [](int v) { return static_cast<uint64_t>(v + kCoordLimit + 1) & 0x1fffffULL; };
    return part(x) << 42 | part(y) << 21 | part(z);
}

void SpatialGrid::CellRange(const Bounds& b, int lo[3], int hi[3]) const {
    Vector3 mn = b.min(), mx = b.max();
    for (int i = 0; i < 3; ++i) {
        lo[i] = CellCoord(mn[i], inverseCell_);
        // Inverted bounds still yield one cell per axis, never a negative span.
        hi[i] = std::max(lo[i], CellCoord(mx[i], inverseCell_));
    }
}

void SpatialGrid::Insert(uint32_t id, const Bounds& bounds) {
    if (id >= entries_.size()) entries_.resize(id + 1);
    // The old cells must be cleared before the entry's range is overwritten, or Remove could no
    // longer find them.
    if (entries_[id].in) Remove(id);
    Entry& e = entries_[id];
    e.in = true;
    e.bounds = bounds;
    CellRange(bounds, e.lo, e.hi);
    uint64_t span = 1;
    for (int i = 0; i < 3; ++i) span *= static_cast<uint64_t>(e.hi[i] - e.lo[i] + 1);
    // At the default limit of 64, a 9 by 1 by 9 span is 81 cells and goes to the oversize list.
    e.oversize = span > static_cast<uint64_t>(oversizeCells_);
    ++count_;
    if (e.oversize) {
        oversize_.push_back(id);
        return;
    }
    for (int x = e.lo[0]; x <= e.hi[0]; ++x)
        for (int y = e.lo[1]; y <= e.hi[1]; ++y)
            for (int z = e.lo[2]; z <= e.hi[2]; ++z) cells_[Key(x, y, z)].push_back(id);
}

void SpatialGrid::Remove(uint32_t id) {
    if (!Contains(id)) return;
    Entry& e = entries_[id];
    e.in = false;
    --count_;
    auto erase = [id](std::vector<uint32_t>& list) {
        auto it = std::find(list.begin(), list.end(), id);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    };
    if (e.oversize) {
        erase(oversize_);
        return;
    }
    for (int x = e.lo[0]; x <= e.hi[0]; ++x)
        for (int y = e.lo[1]; y <= e.hi[1]; ++y)
            for (int z = e.lo[2]; z <= e.hi[2]; ++z) {
                auto it = cells_.find(Key(x, y, z));
                if (it == cells_.end()) continue;
                erase(it->second);
                // Dropping empty cells keeps cells_.size() equal to the occupied count that Query
                // weighs against its own span.
                if (it->second.empty()) cells_.erase(it);
            }
}

}  // namespace engine
