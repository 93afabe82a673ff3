#include "engine/world/StandardSystems.h"

#include "engine/assets/SceneManager.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/RenderHook.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/DefaultServices.h"

namespace engine {

// One frame (World::Tick), with the systems at the steps they run:
//   1. EventSystem (pointer input to the UI), then SceneManager (background loads read their data)
//   2. fixed steps of 0.02 s from the accumulator: FixedUpdate, then PhysicsWorld (simulate the rigid
//      bodies, then trigger and collision callbacks in a deterministic order)
//   3. Update
//   4. timed routines waiting for a frame, for seconds or for a condition
//   5. Tweens
//   6. LateUpdate
//   7. RenderHook (the app's renderer, when it installed one)
//   8. routines waiting for the end of the frame
//   9. deferred destruction
//  10. a pending scene load is switched in
// NavSystem takes no phase: it holds the navigation mesh, baked when first asked for after a change;
// agents walk in their own Update.
// DefaultServices takes no phase: it gives the world the services its host has not set before any
// other system is made (the host may replace them afterwards).
SystemList StandardSystems() {
    using enum SystemPhase;
    SystemList list;
    list.Add<DefaultServices>({})
        .Add<PhysicsWorld>({FixedStep})
        .Add<EventSystem>({Input})
        .Add<SceneManager>({Input})
        .Add<Tweens>({Animate})
        .Add<RenderHook>({Render})
        .Add<NavSystem>({});
    return list;
}

}  // namespace engine
