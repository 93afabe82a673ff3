/*
 * Turns a grid of floor heights into walkable areas and answers nearest-point and path queries on
 * it. Build flood-fills the cells into numbered areas, with NaN marking a cell without floor.
 * CalculatePath snaps both ends to cells with SampleCell, searches the start's area, then lets
 * Funnel turn the chain of cells into corners and Straighten drop the needless ones. The search
 * arrays and open list are members reused between calls although the method is const, so path
 * queries on one mesh must not overlap.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Twice the signed area of the triangle a, b, c on the x-z plane (x right, z up when seen from
// above): negative when c lies to the left of the ray a-b.
float TriArea2(Vector3 a, Vector3 b, Vector3 c) {
    // With a = (0, 0), b = (0, 1) and c = (-1, 0) as x-z pairs, c is left of the ray and the
    // result is -1 * 1 - 0 * 0 = -1; c = (1, 0) gives 1.
    float ax = b.x - a.x, az = b.z - a.z, bx = c.x - a.x, bz = c.z - a.z;
    return bx * az - ax * bz;
}

bool SameXZ(Vector3 a, Vector3 b) {
    // Height is ignored, so points above one another count as the same.
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

}  // namespace

float NavMeshPath::Length() const {
    float sum = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
    return sum;
}

void NavMesh::Build(Vector3 origin, float cellSize, int width, int depth, std::vector<float> heights,
                    float maxClimb) {
    // Comes before the checks, so it runs for rejected arguments too. BuildAreas counts areaCount_
    // and walkableCount_ upward without setting them itself.
    Clear();
    // Written as a negated comparison so that a NaN cell size is rejected too; the product is
    // taken in size_t so that it does not overflow int.
    if (width <= 0 || depth <= 0 || !(cellSize > 0.0f) ||
        heights.size() != static_cast<size_t>(width) * static_cast<size_t>(depth))
        return;
    origin_ = origin;
    cellSize_ = cellSize;
    width_ = width;
    depth_ = depth;
    // With 0 as the first argument, std::max turns a NaN climb into 0 as well as a negative one.
    maxClimb_ = std::max(0.0f, maxClimb);
    heights_ = std::move(heights);
    BuildAreas(maxClimb_);
}

int NavMesh::AreaOf(int x, int z) const {
    // Off-grid cells give the same -1 as cells without floor, so callers can ask about neighbours
    // without a bounds check of their own.
    if (x < 0 || z < 0 || x >= width_ || z >= depth_) return -1;
    return areas_[static_cast<size_t>(Index(x, z))];
}

bool NavMesh::Joined(int a, int b, float maxClimb) const {
    float ha = heights_[static_cast<size_t>(a)], hb = heights_[static_cast<size_t>(b)];
    return !std::isnan(ha) && !std::isnan(hb) && std::fabs(ha - hb) <= maxClimb;
}

// Areas join step by step: with a climb of 0.4, neighbouring heights 0, 0.3 and 0.6 form one area
// although the ends differ by 0.6. Two touching cells of one area may therefore still be too far
// apart in height, which is why the path search calls Joined again.
void NavMesh::BuildAreas(float maxClimb) {
    areas_.assign(heights_.size(), -1);
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(heights_.size()); ++start) {
        if (std::isnan(heights_[static_cast<size_t>(start)]) || areas_[static_cast<size_t>(start)] >= 0)
            continue;
        int area = static_cast<int>(areaCount_++);
        // Cells are labelled when pushed, not when popped, so each enters the stack once and
        // walkableCount_ counts it once.
        areas_[static_cast<size_t>(start)] = area;
        stack.push_back(start);
        while (!stack.empty()) {
            int c = stack.back();
            stack.pop_back();
            ++walkableCount_;
            int x = c % width_, z = c / width_;
            // Only side neighbours connect; cells that touch at a corner alone stay in separate
            // areas, in line with the path search's rule for diagonals.
            const int dx[4] = {1, -1, 0, 0}, dz[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                int nx = x + dx[k], nz = z + dz[k];
                if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
                int n = Index(nx, nz);
                if (areas_[static_cast<size_t>(n)] >= 0 || !Joined(c, n, maxClimb)) continue;
                areas_[static_cast<size_t>(n)] = area;
                stack.push_back(n);
            }
        }
    }
}

Vector3 NavMesh::CellCenter(int cell) const {
    // In a grid 10 wide, cell 23 is x = 3, z = 2; with cell size 1 and the origin at 0 its centre
    // is at x 3.5, z 2.5.
    int x = cell % width_, z = cell / width_;
    return {origin_.x + (static_cast<float>(x) + 0.5f) * cellSize_, heights_[static_cast<size_t>(cell)],
            origin_.z + (static_cast<float>(z) + 0.5f) * cellSize_};
}

bool NavMesh::SampleCell(Vector3 p, float maxDistance, int areaMask, int& cell, Vector3& point) const {
    if (empty() || !(maxDistance >= 0.0f) || !std::isfinite(p.x) || !std::isfinite(p.z)) return false;
    // The cap keeps the range arithmetic finite when maxDistance is infinite.
    float reach = std::min(maxDistance, cellSize_ * static_cast<float>(width_ + depth_));
    // Finds the cells that the reach touches along one axis, clamped to the grid. With cell size
    // 1, origin 0 and 10 cells, v = 3.2 and reach 1 give 2 to 4, while v = -5 gives 0 to -4, an
    // empty range, and so false.
    auto range = [&](float v, float o, int n, int& lo, int& hi) {
        float a = std::floor((v - reach - o) / cellSize_), b = std::floor((v + reach - o) / cellSize_);
        lo = static_cast<int>(std::max(a, 0.0f));
        hi = static_cast<int>(std::min(b, static_cast<float>(n - 1)));
        return lo <= hi;
    };
    int x0, x1, z0, z1;
    if (!range(p.x, origin_.x, width_, x0, x1) || !range(p.z, origin_.z, depth_, z0, z1)) return false;
    float best = kInf;
    cell = -1;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            int area = AreaOf(x, z);
            if (area < 0 || !(MaskOfArea(area) & areaMask)) continue;
            float minX = origin_.x + static_cast<float>(x) * cellSize_;
            float minZ = origin_.z + static_cast<float>(z) * cellSize_;
            // The point of this cell's square closest to p, at the cell's own height; a p over the
            // cell keeps its x and z.
            Vector3 q{std::clamp(p.x, minX, minX + cellSize_), heights_[static_cast<size_t>(Index(x, z))],
                      std::clamp(p.z, minZ, minZ + cellSize_)};
            float d = Vector3::Distance(p, q);
            // The range is a square, so the distance has to be checked as well. The strict
            // comparison leaves a tie with the first cell scanned, the one with lower z and then
            // lower x.
            if (d <= maxDistance && d < best) {
                best = d;
                cell = Index(x, z);
                point = q;
            }
        }
    return cell >= 0;
}

bool NavMesh::SamplePosition(Vector3 p, NavMeshHit& hit, float maxDistance, int areaMask) const {
    // Reset first, so a failed call does not leave an earlier hit behind.
    hit = {};
    int cell;
    Vector3 point;
    if (!SampleCell(p, maxDistance, areaMask, cell, point)) return false;
    hit.position = point;
    hit.distance = Vector3::Distance(p, point);
    hit.mask = MaskOfArea(areas_[static_cast<size_t>(cell)]);
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int areaMask) const {
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    // Lets either end lie a little off the floor: a cell size of 0.5 gives a reach of 1.5.
    const float snap = 2.0f * cellSize_ + 0.5f;
    int startCell, goalCell = -1;
    Vector3 start, goal;
    if (!SampleCell(from, snap, areaMask, startCell, start)) return false;
    int area = areas_[static_cast<size_t>(startCell)];
    // The goal is sought among cells that match the start area's mask, and its area number is then
    // compared too. The && keeps areas_ from being indexed with -1 when no cell was found.
    bool reachable = SampleCell(to, snap, MaskOfArea(area) & areaMask, goalCell, goal) &&
                     areas_[static_cast<size_t>(goalCell)] == area;
    // No cell has index -1, so the goal test in the loop cannot fire and the search runs until the
    // area is exhausted.
    if (!reachable) goalCell = -1;

    // A* over the eight neighbours; without a reachable goal it exhausts the area and keeps the cell
    // nearest to `to`.
    size_t n = heights_.size();
    if (cost_.size() != n) {
        cost_.assign(n, kInf);
        parent_.assign(n, -1);
        visit_.assign(n, 0);
    }
    // A new stamp makes the entries of all earlier queries stale without clearing the arrays. When
    // the counter wraps to 0, old marks could match again, so they are wiped and counting restarts
    // at 1.
    if (++visitStamp_ == 0) {
        std::fill(visit_.begin(), visit_.end(), 0u);
        visitStamp_ = 1;
    }
    // Must run before a cell's cost is compared, as the arrays still hold values from earlier
    // queries.
    auto touch = [&](int c) {
        if (visit_[static_cast<size_t>(c)] != visitStamp_) {
            visit_[static_cast<size_t>(c)] = visitStamp_;
            cost_[static_cast<size_t>(c)] = kInf;
            parent_[static_cast<size_t>(c)] = -1;
        }
    };
    Vector3 target = reachable ? CellCenter(goalCell) : to;
    auto heuristic = [&](int c) {
        if (!reachable) return 0.0f;  // Dijkstra: the whole area is searched anyway
        int x = c % width_, z = c / width_, gx = goalCell % width_, gz = goalCell / width_;
        float dx = static_cast<float>(std::abs(x - gx)), dz = static_cast<float>(std::abs(z - gz));
        // Octile distance, a hair over so that of equal paths the one nearer the goal goes first.
        return 1.001f * cellSize_ * (std::max(dx, dz) + 0.41421356f * std::min(dx, dz));
    };
    // The standard heap functions keep the largest element on top, so the reversed comparison
    // brings up the lowest estimate.
    auto greater = [](const std::pair<float, int>& a, const std::pair<float, int>& b) {
        return a.first > b.first;
    };
    open_.clear();
    touch(startCell);
    cost_[static_cast<size_t>(startCell)] = 0.0f;
    open_.push_back({heuristic(startCell), startCell});
    int nearest = startCell;
    float nearestDistance = kInf;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), greater);
        auto [f, c] = open_.back();
        open_.pop_back();
        float g = cost_[static_cast<size_t>(c)];
        // A cheaper route pushes a cell again and leaves its old entry in the heap. If the cost
        // fell from 3 to 2.4, the old entry is 0.6 above the current estimate and is skipped; the
        // small margin absorbs rounding.
        if (f > g + heuristic(c) + 1e-3f * cellSize_) continue;  // a stale entry
        // Tested when the goal is popped rather than when first reached, since a cheaper route to
        // it may still be waiting in the heap.
        if (c == goalCell) break;
        if (!reachable) {
            Vector3 cc = CellCenter(c);
            // Height is zeroed out, so nearness is judged on the x-z plane; the squared length is
            // enough for comparing.
            float d = (Vector3{cc.x, 0, cc.z} - Vector3{target.x, 0, target.z}).sqrMagnitude();
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = c;
            }
        }
        int x = c % width_, z = c / width_;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dz) continue;
                int nx = x + dx, nz = z + dz;
                // Also filters off-grid neighbours, whose area is -1, before Index and Joined use
                // them.
                if (AreaOf(nx, nz) != area) continue;
                int nb = Index(nx, nz);
                if (!Joined(c, nb, maxClimb_)) continue;
                // This keeps paths from cutting past the corner of a hole or ledge. Funnel relies
                // on it too, because it routes each diagonal step through the side cell s1.
                if (dx && dz) {  // a diagonal needs both cells beside it
                    int s1 = Index(nx, z), s2 = Index(x, nz);
                    if (AreaOf(nx, z) != area || AreaOf(x, nz) != area || !Joined(c, s1, maxClimb_) ||
                        !Joined(c, s2, maxClimb_) || !Joined(s1, nb, maxClimb_) || !Joined(s2, nb, maxClimb_))
                        continue;
                }
                float step = cellSize_ * ((dx && dz) ? 1.41421356f : 1.0f);
                touch(nb);
                if (g + step < cost_[static_cast<size_t>(nb)]) {
                    cost_[static_cast<size_t>(nb)] = g + step;
                    parent_[static_cast<size_t>(nb)] = c;
                    open_.push_back({g + step + heuristic(nb), nb});
                    std::push_heap(open_.begin(), open_.end(), greater);
                }
            }
    }
    int last = reachable ? goalCell : nearest;
    if (!reachable) {
        // The point of the nearest cell closest to `to`.
        float minX = origin_.x + static_cast<float>(last % width_) * cellSize_;
        float minZ = origin_.z + static_cast<float>(last / width_) * cellSize_;
        goal = {std::clamp(to.x, minX, minX + cellSize_), heights_[static_cast<size_t>(last)],
                std::clamp(to.z, minZ, minZ + cellSize_)};
    }
    std::vector<int> cells;
    // Walks the parents back from the last cell to the start, so the list comes out in reverse.
    for (int c = last; c >= 0; c = c == startCell ? -1 : parent_[static_cast<size_t>(c)]) cells.push_back(c);
    std::reverse(cells.begin(), cells.end());
    path.corners = Funnel(cells, start, goal);
    Straighten(path.corners, area);
    path.status = reachable ? NavPathStatus::Complete : NavPathStatus::Partial;
    return true;
}

// Tests whether a straight line stays inside one area by sampling it; it is separate from the
// Clear() that takes no arguments.
bool NavMesh::Clear(Vector3 a, Vector3 b, int area) const {
    Vector3 d{b.x - a.x, 0, b.z - a.z};
    float length = d.magnitude();
    if (length < 1e-6f) return true;
    // An offset of 2 percent of a cell to either side, so a line along a cell edge needs floor on
    // both sides of it.
    Vector3 side = Vector3{-d.z, 0, d.x} * (0.02f * cellSize_ / length);
    // Samples lie at most a quarter cell apart. With cell size 1 a length of 2.1 gives 8.4,
    // rounded up to 9 steps; the early return above ensures at least one step for the division
    // below.
    int steps = static_cast<int>(std::ceil(length / (0.25f * cellSize_)));
    for (int i = 0; i <= steps; ++i) {
        Vector3 p = a + d * (static_cast<float>(i) / static_cast<float>(steps));
        for (Vector3 q : {p + side, p - side}) {
            int x = static_cast<int>(std::floor((q.x - origin_.x) / cellSize_));
            int z = static_cast<int>(std::floor((q.z - origin_.z) / cellSize_));
            if (AreaOf(x, z) != area) return false;
        }
    }
    return true;
}

void NavMesh::Straighten(std::vector<Vector3>& corners, int area) const {
    // The funnel is exact inside the corridor of cells A* chose; a staircase corridor can still bend
    // where open floor allows a straight line. Drop every corner that a clear line can skip.
    if (corners.size() < 3) return;
    std::vector<Vector3> out{corners.front()};
    size_t i = 0;
    while (i + 1 < corners.size()) {
        // The next corner is taken without a test, so each pass advances and the last corner is
        // kept. With corners 0 to 4 and clear lines from 0 to 2 and 3 but not to 4, the result is
        // 0, 3, 4.
        size_t j = i + 1;
        while (j + 1 < corners.size() && Clear(corners[i], corners[j + 1], area)) ++j;
        out.push_back(corners[j]);
        i = j;
    }
    corners.swap(out);
}

std::vector<Vector3> NavMesh::Funnel(const std::vector<int>& diagonalCells, Vector3 start,
                                     Vector3 end) const {
    // A diagonal step goes through one of the two cells beside it, so that every step crosses one
    // shared edge: the funnel's portals.
    std::vector<int> cells;
    for (size_t i = 0; i < diagonalCells.size(); ++i) {
        if (i > 0) {
            int a = diagonalCells[i - 1], b = diagonalCells[i];
            int ax = a % width_, az = a / width_, bx = b % width_, bz = b / width_;
            // A step from (2, 3) to (3, 4) gains the cell (3, 3) in between.
            if (ax != bx && az != bz) cells.push_back(Index(bx, az));
        }
        cells.push_back(diagonalCells[i]);
    }
    struct Portal {
        Vector3 left, right;
    };
    std::vector<Portal> portals;
    // The start and the end are portals of zero width, so the funnel opens from one point and has
    // to close on the other.
    portals.push_back({start, start});
    for (size_t i = 1; i < cells.size(); ++i) {
        Vector3 a = CellCenter(cells[i - 1]), b = CellCenter(cells[i]);
        Vector3 mid = (a + b) * 0.5f;
        Vector3 d = (b - a) / cellSize_;
        // A step toward +x has d = (1, 0, 0), so half points to +z, which is left when seen from
        // above.
        Vector3 half{-d.z * 0.5f * cellSize_, 0, d.x * 0.5f * cellSize_};  // toward the left of the step
        // Takes the higher floor, so a corner at a height step does not lie below either cell.
        float y = std::max(a.y, b.y);
        portals.push_back(
            {Vector3{mid.x + half.x, y, mid.z + half.z}, Vector3{mid.x - half.x, y, mid.z - half.z}});
    }
    portals.push_back({end, end});

    // Points in line with the funnel's other side count as inside it (grid corners are often in line).
    constexpr float kInLine = 1e-5f;
    std::vector<Vector3> out{start};
    auto turn = [&](Vector3 p) {
        if (!SameXZ(out.back(), p)) out.push_back(p);
    };
    Vector3 apex = start, left = start, right = start;
    size_t apexIndex = 0, leftIndex = 0, rightIndex = 0;
    // Narrows one side of the funnel to p (sign 1 for the right side, -1 for the left). When p crosses
    // the other side, that side's end is a corner of the path: the apex moves there and the walk goes
    // on from its portal (i is set back; true).
    auto narrow = [&](Vector3 p, size_t& i, Vector3& side, size_t& sideIndex, Vector3& other,
                      size_t& otherIndex, float sign) {
        // True when p is level with this side or further in. A p that would widen the funnel is
        // ignored.
        if (sign * TriArea2(apex, side, p) <= 0.0f) {
            // If the side still sits on the apex, as at the start or after a restart, there is no
            // direction to compare with and p is simply taken.
            if (SameXZ(apex, side) || sign * TriArea2(apex, other, p) > -kInLine) {
                side = p;
                sideIndex = i;
            } else {
                // Recorded before the assignments below collapse both sides onto the new apex.
                turn(other);
                apex = other;
                apexIndex = otherIndex;
                side = other = apex;
                sideIndex = otherIndex = apexIndex;
                // The caller's ++i then resumes at the portal after the new apex, so portals
                // already passed are scanned again from there.
                i = apexIndex;
                return true;
            }
        }
        return false;
    };
    for (size_t i = 1; i < portals.size(); ++i) {
        // After a restart the left point of the old portal must not be used, hence the continue.
        if (narrow(portals[i].right, i, right, rightIndex, left, leftIndex, 1.0f)) continue;
        narrow(portals[i].left, i, left, leftIndex, right, rightIndex, -1.0f);
    }
    // The size test keeps at least two corners in the result, even when start and end coincide.
    if (!SameXZ(out.back(), end) || out.size() == 1) out.push_back(end);
    return out;
}

}  // namespace engine
