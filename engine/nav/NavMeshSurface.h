#pragma once
// Marks its object's collider as a walkable surface of the world's navigation mesh and carries the
// bake settings (the first enabled surface's settings are used). The mesh is baked again, at the next
// query, whenever a surface is enabled or disabled; game code that moves obstacles calls
// NavSystem::MarkDirty().

#include "engine/scene/Component.h"

namespace engine {

class NavMeshSurface : public Component {
public:
    ENGINE_COMPONENT_TYPE(NavMeshSurface, Component);
    float cellSize = 0.5f;     // world units per grid cell
    float agentRadius = 0.4f;  // obstacles are kept this far from the walkable cells
    float agentHeight = 1.8f;  // the head room a cell needs
    float maxClimb = 0.4f;     // the largest floor step between joined cells

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
