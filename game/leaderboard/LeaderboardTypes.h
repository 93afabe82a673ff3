#pragma once
// Scene-data registration of the leaderboard components.

#include "engine/assets/TypeRegistry.h"

namespace hayride {

void RegisterLeaderboardTypes(engine::TypeRegistry& registry);

}  // namespace hayride
