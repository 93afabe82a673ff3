/*
 * Initialises the SDK in Awake, ahead of M_Mission's report from Start in the same scene.
 */
#include "game/sdk/M_Click.h"

#include "engine/scene/World.h"
#include "engine/services/Analytics.h"

namespace hayride {

void M_Click::Awake() {
    world().services().sdk().Initialize();
}

}  // namespace hayride
