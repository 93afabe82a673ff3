#pragma once
// The cameras a world has enabled (World::cameras()): Camera and VirtualCamera add themselves on
// OnEnable and leave on OnDisable; the main camera and the live shot are chosen from these lists.

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class VirtualCamera;

struct CameraRegistry {
    std::vector<Camera*> cameras;                // in the order they were enabled
    std::vector<VirtualCamera*> virtualCameras;  // in the order they were enabled
    uint64_t nextVirtualCameraOrder = 1;         // stamps each virtual camera's enabling
};

}  // namespace engine
