#pragma once
// A baked navigation mesh: a regular grid of square cells on the x-z plane, each walkable at its own
// floor height or not. Walkable cells that touch (the eight neighbours, a diagonal only when both
// cells beside it are walkable too) and whose floors differ by at most the climb join one area, so
// two floors joined by nothing are two areas. Every area has a mask bit (area i has bit i; areas past
// 30 share bit 31).
//
//   Build .............. from cell heights (NaN = not walkable)
//   SamplePosition ..... the nearest walkable point within a distance
//   CalculatePath ...... A* over the cells, the funnel over the shared cell edges, then corners that
//                        a clear straight line can skip are dropped
//
// Positions are world units; the y of a point on the mesh is its cell's floor height.

#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

// Every area.
inline constexpr int kAllNavAreas = -1;

struct NavMeshHit {
    Vector3 position;       // the nearest walkable point
    float distance = 0.0f;  // from the sampled point
    int mask = 0;           // the area mask of that point
    bool hit = false;
};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    std::vector<Vector3> corners;  // from the start to the end, both included
    NavPathStatus status = NavPathStatus::Invalid;
    float Length() const;
};

class NavMesh {
public:
    // origin is the corner of cell (0, 0) at the smallest x and z; heights holds width * depth floor
    // heights, row by row along x (index = z * width + x), NaN for a cell that is not walkable.
    void Build(Vector3 origin, float cellSize, int width, int depth, std::vector<float> heights,
               float maxClimb);
    void Clear() { *this = NavMesh(); }

    bool empty() const { return walkableCount_ == 0; }
    int width() const { return width_; }
    int depth() const { return depth_; }
    float cellSize() const { return cellSize_; }
    Vector3 origin() const { return origin_; }
    int areaCount() const { return static_cast<int>(areaCount_); }
    int walkableCount() const { return walkableCount_; }
    // The area index of cell (x, z), -1 when it is not walkable or outside the grid.
    int AreaOf(int x, int z) const;
    static int MaskOfArea(int area) { return area < 0 ? 0 : 1 << (area < 31 ? area : 31); }

    // The nearest walkable point within maxDistance of p among the areas in areaMask.
    bool SamplePosition(Vector3 p, NavMeshHit& hit, float maxDistance, int areaMask = kAllNavAreas) const;

    // A path from `from` to `to`, each first sampled onto the mesh within two cells (and a short
    // vertical reach). When `to` lies on another area, or off the mesh, the path ends at the point of
    // from's area nearest to it and is Partial. Invalid (no corners) when `from` is off the mesh.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int areaMask = kAllNavAreas) const;

private:
    int Index(int x, int z) const { return z * width_ + x; }
    bool Walkable(int x, int z) const { return AreaOf(x, z) >= 0; }
    bool SampleCell(Vector3 p, float maxDistance, int areaMask, int& cell, Vector3& point) const;
    Vector3 CellCenter(int cell) const;
    void BuildAreas(float maxClimb);
    bool Joined(int a, int b, float maxClimb) const;
    bool Clear(Vector3 a, Vector3 b, int area) const;
    void Straighten(std::vector<Vector3>& corners, int area) const;
    std::vector<Vector3> Funnel(const std::vector<int>& cells, Vector3 start, Vector3 end) const;

    Vector3 origin_;
    float cellSize_ = 1.0f;
    int width_ = 0, depth_ = 0;
    int walkableCount_ = 0;
    uint32_t areaCount_ = 0;
    float maxClimb_ = 0.0f;
    std::vector<float> heights_;
    std::vector<int> areas_;
    // A* scratch, kept between queries so a path query allocates nothing once warm.
    mutable std::vector<float> cost_;
    mutable std::vector<int> parent_;
    mutable std::vector<uint32_t> visit_;
    mutable uint32_t visitStamp_ = 0;
    mutable std::vector<std::pair<float, int>> open_;
};

}  // namespace engine
