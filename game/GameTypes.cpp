/*
 * Gathers the per-module registration functions into two entry points. RegisterGameTypes adds the
 * game's types to a registry the caller supplies, while RegisterAllTypes fills the global one with
 * engine and game types together.
 */
#include "game/GameTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"

#include "game/ambient/AmbientTypes.h"
#include "game/carts/CartsTypes.h"
#include "game/economy/EconomyTypes.h"
#include "game/economy/SellingTypes.h"
#include "game/field/FieldTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/kits/KitsTypes.h"
#include "game/leaderboard/LeaderboardTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/saving/SavingTypes.h"
#include "game/sdk/SdkTypes.h"
#include "game/settings/SettingsTypes.h"
#include "game/store/StoreTypes.h"
#include "game/tutorial/TutorialTypes.h"

namespace hayride {

// Has no guard against repeats, so call it once per registry.
void RegisterGameTypes(engine::TypeRegistry& registry) {
    RegisterFlowTypes(registry);
    RegisterSavingTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterSettingsTypes(registry);
    RegisterSdkTypes(registry);
    RegisterFieldTypes(registry);
    RegisterCartsTypes(registry);
    RegisterSellingTypes(registry);
    RegisterEconomyTypes(registry);
    RegisterLeaderboardTypes(registry);
    RegisterAmbientTypes(registry);
    RegisterTutorialTypes(registry);
    RegisterStoreTypes(registry);
    RegisterKitsTypes(registry);
}

engine::TypeRegistry& RegisterAllTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    // Makes repeat calls cheap and keeps types from being registered twice. A single type already
    // present counts as done, so this must be the first code to fill the global registry.
    if (r.size() > 0) return r;
    engine::RegisterPhysicsTypes(r);
    engine::RegisterNavTypes(r);
    engine::RegisterUiTypes(r);
    engine::RegisterAudioTypes(r);
    engine::RegisterAnimTypes(r);
    RegisterGameTypes(r);
    return r;
}

}  // namespace hayride
