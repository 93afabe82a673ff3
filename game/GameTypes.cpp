#include "game/GameTypes.h"

#include "game/flow/FlowTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/saving/SavingTypes.h"

namespace hayride {

void RegisterGameTypes(engine::TypeRegistry& registry) {
    RegisterFlowTypes(registry);
    RegisterSavingTypes(registry);
    RegisterPlayerTypes(registry);
}

}  // namespace hayride
