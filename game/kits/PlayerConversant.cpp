/*
 * Walks a Dialogue node by node and raises onConversationUpdated so that listeners can read the
 * new state. StartDialogue() enters at the root, Next() either opens a choice or steps to an AI
 * node, and SelectChoice() resumes from the chosen node. Quit() ends the walk after its delay.
 */
#include "game/kits/PlayerConversant.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace hayride {

bool PlayerConversant::StartDialogue(Dialogue* newDialogue) {
    if (!newDialogue || !newDialogue->GetRootNode()) {
        engine::Log::Warning("a dialogue without nodes cannot start: " +
                             (newDialogue ? newDialogue->gameObject().name() : std::string("none")));
        return false;
    }
    currentDialogue_ = newDialogue;
    currentNode_ = newDialogue->GetRootNode();
    isChoosing_ = false;
    // Raised last, because listeners read the node and the choosing flag, and may call Next() from
    // inside the event.
    onConversationUpdated.Raise();
    return true;
}

engine::Routine PlayerConversant::Quit() {
    co_await engine::WaitForSeconds{secondsToQuit};
    currentDialogue_ = nullptr;
    currentNode_ = nullptr;
    isChoosing_ = false;
    onConversationUpdated.Raise();
    onQuit.Raise();
}

std::string PlayerConversant::GetText() const {
    DialogueNode* node = currentNode_.get();
    return node ? node->text : std::string();
}

std::vector<DialogueNode*> PlayerConversant::GetChoices() const {
    Dialogue* d = currentDialogue_.get();
    DialogueNode* node = currentNode_.get();
    if (!d || !node) return {};
    return d->GetPlayerChildren(*node);
}

// The chosen node becomes current without an event of its own: Next() moves past it before raising
// one, or Quit() raises one after its wait.
void PlayerConversant::SelectChoice(DialogueNode* chosenNode) {
    currentNode_ = chosenNode;
    isChoosing_ = false;
    if (HasNext())
        Next();
    else
        StartRoutine(Quit());
}

bool PlayerConversant::HasNext() const {
    Dialogue* d = currentDialogue_.get();
    DialogueNode* node = currentNode_.get();
    return d && node && !d->GetAllChildNodes(*node).empty();
}

void PlayerConversant::Next() {
    Dialogue* d = currentDialogue_.get();
    DialogueNode* node = currentNode_.get();
    if (!d || !node) return;
    // Player children take precedence: if a node has both kinds, the choice is offered and the AI
    // children are not considered. The current node stays put, since GetChoices() reads its
    // children.
    if (!d->GetPlayerChildren(*node).empty()) {
        isChoosing_ = true;
    } else {
        std::vector<DialogueNode*> ai = d->GetAIChildren(*node);
        if (!ai.empty())
            currentNode_ = ai[static_cast<size_t>(world().random().Range(0, static_cast<int>(ai.size())))];
    }
    onConversationUpdated.Raise();
}

}  // namespace hayride
