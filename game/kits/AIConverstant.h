#pragma once
// A character's side of a conversation: the dialogue it speaks, handed to the scene's player
// conversant by StartConverstation (bound to a trigger or a button in scene data).

#include "engine/scene/Component.h"
#include "game/kits/Dialogue.h"

namespace hayride {

class AIConverstant : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(AIConverstant, engine::Component);
    engine::Handle<Dialogue> dialogue;

    void StartConverstation();
};

}  // namespace hayride
