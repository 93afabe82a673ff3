#pragma once
// A line through two or more points, drawn as a strip of thin unlit segments of `width` world units.
// The points are world positions when useWorldSpace, else positions in the object's local space.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class LineRenderer : public Component {
public:
    ENGINE_COMPONENT_TYPE(LineRenderer, Component);
    bool useWorldSpace = true;
    float width = 0.1f;
    Color color = Color::white();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Resizes the point list (new points at the origin).
    void setPositionCount(int count) { positions_.resize(count > 0 ? static_cast<size_t>(count) : 0u); }
    // Out-of-range indices are ignored (Get returns the origin).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    // The points in world space, as drawn.
    std::vector<Vector3> WorldPositions() const;
    // The drawn length: the sum of the segments in world space.
    float WorldLength() const;

private:
    std::vector<Vector3> positions_{Vector3::zero(), Vector3::forward()};
};

}  // namespace engine
