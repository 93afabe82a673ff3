#pragma once
// The player's side of a conversation: where it stands in the dialogue graph, the choices offered,
// and the two events the dialogue view listens to. AI lines are followed by Next(); the conversation
// waits only for SelectChoice and, at its end, for the quit routine's secondsToQuit.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"
#include "game/kits/Dialogue.h"

namespace hayride {

class PlayerConversant : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(PlayerConversant, engine::Component);
    float secondsToQuit = 1.0f;
    engine::Event<> onConversationUpdated;  // every change
    engine::Event<> onQuit;                 // once per finished quit routine

    // Begins at the dialogue's root (in any state). A dialogue without nodes is refused with a log
    // line and changes nothing; returns whether the conversation started.
    bool StartDialogue(Dialogue* newDialogue);
    // The quit routine: waits secondsToQuit, then clears the conversation and raises both events.
    // Run it with StartRoutine on the component that ends the conversation.
    engine::Routine Quit();

    bool IsActive() const { return currentDialogue_.get() != nullptr; }
    bool IsChoosing() const { return isChoosing_; }
    std::string GetText() const;
    std::vector<DialogueNode*> GetChoices() const;
    void SelectChoice(DialogueNode* chosenNode);
    bool HasNext() const;
    void Next();

    Dialogue* currentDialogue() const { return currentDialogue_.get(); }
    DialogueNode* currentNode() const { return currentNode_.get(); }

private:
    engine::Handle<Dialogue> currentDialogue_;
    engine::Handle<DialogueNode> currentNode_;
    bool isChoosing_ = false;
};

}  // namespace hayride
