#pragma once
// The navigation of one World: the mesh baked from its NavMeshSurface colliders. The mesh is baked
// lazily, at the first query after a surface changed, so that every collider of a freshly loaded
// scene is registered when it is read.
//
// Baking: the grid covers the surfaces' bounds at the first surface's cell size. A cell is walkable
// at the highest surface top under its centre (a face whose normal is within 45 degrees of up) when
// an upright capsule of the agent's radius and height standing there, lifted a little off the floor,
// touches no solid collider. Colliders of objects under a NavMeshAgent or a simulated Rigidbody are
// not obstacles: they move.

#include "engine/nav/NavMesh.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class NavSystem : public WorldSystem {
public:
    explicit NavSystem(World& world) : world_(world) {}

    // The mesh, baked first when a surface changed.
    const NavMesh& mesh();
    void MarkDirty() { dirty_ = true; }
    // Bakes now from the world's surfaces.
    void Bake();
    // How many bakes ran, for tests.
    int bakeCount() const { return bakes_; }

    bool SamplePosition(Vector3 p, NavMeshHit& hit, float maxDistance, int areaMask = kAllNavAreas) {
        return mesh().SamplePosition(p, hit, maxDistance, areaMask);
    }
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int areaMask = kAllNavAreas) {
        return mesh().CalculatePath(from, to, path, areaMask);
    }

private:
    World& world_;
    NavMesh mesh_;
    bool dirty_ = true;
    int bakes_ = 0;
};

}  // namespace engine
