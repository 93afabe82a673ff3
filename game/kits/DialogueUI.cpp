/*
 * Shows the state of the PlayerConversant found on wake and drives the conversation on. An
 * onConversationUpdated event leads to UpdateUI(), which either builds choice buttons and waits,
 * or shows the current line and at once calls Next() or starts Quit(). Next() raises that same
 * event, so AI lines run on until a choice is due or a node has no children. A clicked button
 * hands its node to SelectChoice().
 */
#include "game/kits/DialogueUI.h"

#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/kits/PlayerConversant.h"

namespace hayride {

void DialogueUI::Awake() {
    PlayerConversant* conversant = world().FindObjectOfType<PlayerConversant>(true);
    playerConversant_ = conversant;
    if (!conversant) return;
    updatedSub_ = conversant->onConversationUpdated.Subscribe([this] { UpdateUI(); });
    quitSub_ = conversant->onQuit.Subscribe([this] {
        if (engine::Text* t = answerText.get()) t->text.clear();
    });
    // A conversation may already be running, or none at all, so the panel is matched to the
    // current state without waiting for an event.
    UpdateUI();
}

void DialogueUI::OnDestroy() {
    if (PlayerConversant* c = playerConversant_.get()) {
        c->onConversationUpdated.Unsubscribe(updatedSub_);
        c->onQuit.Unsubscribe(quitSub_);
    }
}

void DialogueUI::UpdateUI() {
    PlayerConversant* c = playerConversant_.get();
    if (!c) return;
    gameObject().SetActive(c->IsActive());
    if (!c->IsActive()) return;
    if (engine::GameObject* root = choiceRoot.get()) root->SetActive(c->IsChoosing());
    // Returning here leaves the answer label alone, so the last AI line stays readable above the
    // choices.
    if (c->IsChoosing()) {
        BuildChoiceList();
        return;
    }
    std::string text = c->GetText();
    if (engine::GameObject* holder = answerHolder.get()) holder->SetActive(!text.empty());
    if (engine::Text* label = answerText.get()) label->text = text;
    // Next() raises the event this method listens to, so anything added after this branch would
    // run with the conversation already moved on.
    if (c->HasNext())
        c->Next();
    else
        StartRoutine(c->Quit());
}

void DialogueUI::BuildChoiceList() {
    engine::GameObject* root = choiceRoot.get();
    PlayerConversant* c = playerConversant_.get();
    if (!root || !c) return;
    for (engine::Transform* child : root->transform().children()) world().Destroy(child->gameObject());
    for (DialogueNode* node : c->GetChoices()) BuildChoice(*node);
    StartRoutine(UpdateLayoutGroup());
}

void DialogueUI::BuildChoice(DialogueNode& choice) {
    engine::GameObject* root = choiceRoot.get();
    if (!root || !choiceTemplate) return;
    engine::GameObject& instance = choiceTemplate.prefab->Instantiate(scene(), &root->transform());
    if (engine::Text* label = instance.GetComponentInChildren<engine::Text>(true)) label->text = choice.text;
    OrderChoice(choice, instance);
    SetChoiceColor(choice, instance);
    if (engine::Button* button = instance.GetComponentInChildren<engine::Button>(true)) {
        // The listener keeps handles and resolves them at click time, not pointers taken while the
        // button was built.
        engine::Handle<PlayerConversant> conversant = playerConversant_;
        engine::Handle<DialogueNode> chosen(&choice);
        button->onClick.AddListener([conversant, chosen] {
            if (PlayerConversant* c = conversant.get()) c->SelectChoice(chosen.get());
        });
    }
}

void DialogueUI::OrderChoice(const DialogueNode& choice, engine::GameObject& instance) {
    engine::Transform& root = choiceRoot.get()->transform();
    // The instance is already a child of the root, so childCount() includes it: with three
    // children a wrong choice goes to index 2. Each correct choice goes to index 0, ahead of the
    // correct ones placed before it.
    instance.transform().SetSiblingIndex(choice.isCorrectPath ? 0 : root.childCount() - 1);
}

void DialogueUI::SetChoiceColor(const DialogueNode& choice, engine::GameObject& instance) {
    if (engine::Image* image = instance.GetComponentInChildren<engine::Image>(true))
        image->sprite = choice.isCorrectPath ? correctChoiceSprite : wrongChoiceSprite;
}

engine::Routine DialogueUI::UpdateLayoutGroup() {
    // Waiting for the end of the frame lets BuildChoiceList() finish its work before the layout is
    // computed.
    co_await engine::EndOfFrame{};
    engine::GameObject* root = choiceRoot.get();
    if (!root) co_return;
    if (auto* layout = root->GetComponent<engine::VerticalLayoutGroup>()) {
        layout->setEnabled(false);
        layout->Layout();
        layout->setEnabled(true);
    }
}

}  // namespace hayride
