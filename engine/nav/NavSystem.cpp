/*
 * Turns the colliders of enabled surfaces into a grid of floor heights and hands it to
 * NavMesh::Build. Queries go through mesh(), which bakes first while the dirty flag is set. For
 * each cell the bake casts a ray down onto the surface shapes to find the floor, then tests a
 * standing capsule against the physics world; a cell that fails either step stays NaN.
 */
#include "engine/nav/NavSystem.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Colliders that move with an agent or a simulated body carve nothing.
bool Moves(const Collider& c) {
    if (c.gameObject().GetComponentInParent<NavMeshAgent>()) return true;
    const Rigidbody* rb = c.attachedRigidbody();
    return rb && !rb->isKinematic;
}

}  // namespace

const NavMesh& NavSystem::mesh() {
    if (dirty_) Bake();
    return mesh_;
}

void NavSystem::Bake() {
    // Cleared before the work, so a bake that returns early leaves an empty mesh and is not
    // repeated by every query.
    dirty_ = false;
    ++bakes_;
    mesh_.Clear();
    std::vector<NavMeshSurface*> surfaces = world_.FindObjectsOfType<NavMeshSurface>();
    std::erase_if(surfaces, [](NavMeshSurface* s) { return !s->enabled(); });
    std::vector<WorldShape> tops;
    Bounds area;
    for (NavMeshSurface* s : surfaces)
        for (Collider* c : s->gameObject().GetComponents<Collider>()) {
            if (!c->isActiveAndEnabled()) continue;
            WorldShape shape = c->worldShape();
            if (tops.empty())
                area = shape.bounds();
            else
                area.Encapsulate(shape.bounds());
            tops.push_back(shape);
        }
    if (tops.empty()) return;
    // A non-empty tops implies at least one surface, so front() is valid. That surface may itself
    // have no collider and still supply the settings.
    const NavMeshSurface& settings = *surfaces.front();
    float cell = std::max(settings.cellSize, 0.05f);
    Vector3 min = area.min(), max = area.max();
    // Rounding up covers the far edge: 10.2 units at 0.5 per cell gives 21 columns.
    int width = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cell)));
    int depth = std::max(1, static_cast<int>(std::ceil((max.z - min.z) / cell)));
    // 4194304 cells, so a 2048 x 2048 grid just fits.
    constexpr int kMaxCells = 1 << 22;
    if (static_cast<long>(width) * depth > kMaxCells) {
        Log::Error("navigation mesh: " + std::to_string(width) + " x " + std::to_string(depth) +
                   " cells is more than the bake allows; make the cells larger");
        return;
    }
    PhysicsWorld& physics = world_.system<PhysicsWorld>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> heights(static_cast<size_t>(width) * static_cast<size_t>(depth), nan);
    const float r = std::max(settings.agentRadius, 0.0f);
    const float lift = 0.05f;
    for (int z = 0; z < depth; ++z)
        for (int x = 0; x < width; ++x) {
            // The ray starts 1 above the highest bound and, being 2 longer than the height range,
            // ends 1 below the lowest.
            Vector3 top{min.x + (static_cast<float>(x) + 0.5f) * cell, max.y + 1.0f,
                        min.z + (static_cast<float>(z) + 0.5f) * cell};
            float best = -std::numeric_limits<float>::infinity();
            for (const WorldShape& s : tops) {
                ShapeHit hit;
                if (RaycastShape(s, top, Vector3::down(), max.y - min.y + 2.0f, hit) &&
                    hit.normal.y > 0.7071f)
                    best = std::max(best, hit.point.y);
            }
            // No face was hit or all were too steep.
            if (!std::isfinite(best)) continue;
            // These are the centres of the capsule's end spheres. With radius 0.4 and height 1.8
            // they sit 0.45 and 1.4 above the floor, so the capsule spans 0.05 to 1.8. The inner
            // max keeps the head from dropping below the bottom for a short, wide agent.
            float bottom = best + lift + r, head = best + std::max(settings.agentHeight - r, lift + r);
            ShapeRound capsule{{top.x, bottom, top.z}, {top.x, std::max(bottom, head), top.z}, r};
            bool blocked = false;
            for (Collider* c : physics.OverlapShape(WorldShape::Round(capsule)))
                if (!Moves(*c)) {
                    blocked = true;
                    break;
                }
            if (!blocked)
                heights[static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x)] = best;
        }
    mesh_.Build({min.x, 0, min.z}, cell, width, depth, std::move(heights), settings.maxClimb);
}

}  // namespace engine
