#pragma once
// An engine area that takes part in the frame loop (physics, pointer input, tweens, rendering).
// One instance per World, created on first use by World::system<T>() and owned by the world.

namespace engine {

class Scene;
class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void FixedStep(float /*dt*/) {}         // after FixedUpdate: simulate, then deliver contacts
    virtual void ProcessInput() {}                  // route pointer input before Update
    virtual void Animate(float /*dt*/) {}           // after timed routines: tweens
    virtual void Render() {}                        // after LateUpdate
    virtual void OnSceneUnloading(Scene& /*s*/) {}  // before a scene's objects are destroyed
};

}  // namespace engine
