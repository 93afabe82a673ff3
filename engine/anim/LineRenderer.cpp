/*
 * Gives bounds-checked access to the points and converts them to world space; WorldLength measures
 * the result of WorldPositions, so both follow useWorldSpace and the transform in the same way.
 */
#include "engine/anim/LineRenderer.h"

#include "engine/scene/Transform.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3::zero();
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (Vector3 p : positions_) out.push_back(transform().TransformPoint(p));
    return out;
}

float LineRenderer::WorldLength() const {
    std::vector<Vector3> points = WorldPositions();
    float sum = 0.0f;
    // Starting at 1 pairs each point with the one before it, so an empty list or a single point
    // has length 0.
    for (size_t i = 1; i < points.size(); ++i) sum += Vector3::Distance(points[i - 1], points[i]);
    return sum;
}

}  // namespace engine
