/*
 * Initialises the global analytics service on waking, ahead of Start calls.
 */
#include "game/sdk/M_Click.h"

#include "engine/services/Analytics.h"

namespace hayride {

void M_Click::Awake() {
    engine::Analytics::Global().Initialize();
}

}  // namespace hayride
