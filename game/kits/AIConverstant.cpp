/*
 * Hands this character's dialogue to the PlayerConversant found in the scene; without one, nothing
 * happens.
 */
#include "game/kits/AIConverstant.h"

#include "engine/scene/World.h"
#include "game/kits/PlayerConversant.h"

namespace hayride {

void AIConverstant::StartConverstation() {
    if (PlayerConversant* player = world().FindObjectOfType<PlayerConversant>())
        player->StartDialogue(dialogue.get());
}

}  // namespace hayride
