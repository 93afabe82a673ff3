#pragma once
// Registers the navigation components with the scene data's type registry:
//
//   NavMeshSurface  cellSize, agentRadius, agentHeight, maxClimb
//   NavMeshAgent    speed, angularSpeed, stoppingDistance, isStopped, updateRotation

namespace engine {

class TypeRegistry;

void RegisterNavTypes(TypeRegistry& registry);

}  // namespace engine
