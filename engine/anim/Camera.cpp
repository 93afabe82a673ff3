#include "engine/anim/Camera.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::main() {
    auto& cameras = EnabledCameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
        if ((*it)->isMain) return *it;
    return nullptr;
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

}  // namespace engine
