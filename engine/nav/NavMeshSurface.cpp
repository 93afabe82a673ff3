/*
 * Both hooks only mark the mesh stale, so toggling many surfaces before a query costs one bake.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/nav/NavSystem.h"
#include "engine/scene/World.h"

namespace engine {

void NavMeshSurface::OnEnable() {
    world().system<NavSystem>().MarkDirty();
}

void NavMeshSurface::OnDisable() {
    if (NavSystem* nav = world().findSystem<NavSystem>()) nav->MarkDirty();
}

}  // namespace engine
