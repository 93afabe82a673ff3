#pragma once
// Helpers over a transform and its direct children. Stateless; each takes the transform it works on
// first.

namespace engine {
class Transform;
}

namespace hayride::TransformExtensions {

// World position (0, 0, 0), local rotation identity, local scale (1, 1, 1).
void ResetVectors(engine::Transform& transform);
// Destroys the object of every direct child, in child order (taking effect at the end of the frame).
void DestroyChildren(engine::Transform& transform);
// Deactivates the object of every direct child, in child order; the children stay in place.
void DeactivateChildren(engine::Transform& transform);
// The direct child with the fewest children of its own (the first among equals); the parent itself
// when it has no children.
engine::Transform& GetLowestChild(engine::Transform& parent);
// The first direct child without children of its own: true with child set, or false with child null.
bool TryGetEmptyChild(engine::Transform& parent, engine::Transform*& child);

}  // namespace hayride::TransformExtensions
