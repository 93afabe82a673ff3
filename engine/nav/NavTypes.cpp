/*
 * Binds scene field names to the members of the two navigation components. Fields wrapped in
 * Positive are range-checked as they are read, while the others use the registry's plain field
 * handling.
 */
#include "engine/nav/NavTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {
namespace {

// A positive length or speed; zero or less is a scene error.
template <class T>
auto Positive(float T::*member) {
    return [member](T& c, const nlohmann::json& j, FieldContext& ctx) {
        FieldCodec<float>::Read(j, c.*member, ctx);
        // Runs after the read, so it checks the value now in the member. The negated comparison
        // also rejects NaN, which `<= 0` would let through.
        if (!(c.*member > 0.0f)) ctx.Fail("must be greater than 0");
    };
}

}  // namespace

void RegisterNavTypes(TypeRegistry& registry) {
    registry.Register<NavMeshSurface>("NavMeshSurface")
        .Field("cellSize", Positive(&NavMeshSurface::cellSize))
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", Positive(&NavMeshSurface::agentHeight))
        .Field("maxClimb", &NavMeshSurface::maxClimb);
    registry.Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace engine
