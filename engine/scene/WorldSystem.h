#pragma once
// An engine area that takes part in the frame loop (physics, pointer input, tweens, rendering).
// One instance per World, made when the world is built from its SystemList and owned by the world;
// each method runs only at the phases the list gives the system.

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
    virtual void OnSceneUnloading(Scene& /*s*/) {}  // before a scene's objects are destroyed (every system)
};

}  // namespace engine
