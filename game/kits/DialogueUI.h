#pragma once
// The dialogue panel: the AI's current line, the player's choices as buttons made from a template
// (correct choices first, each with the correct or the wrong image), hidden while no conversation
// runs. It follows AI lines at once, so the panel pauses only for choices and the end.

#include <string>

#include "engine/assets/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Text.h"

namespace hayride {

class DialogueNode;
class PlayerConversant;

class DialogueUI : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(DialogueUI, engine::Component);
    // Components
    engine::Handle<engine::GameObject> choiceRoot;  // holds the choices; carries a vertical layout
    engine::PrefabRef choiceTemplate;               // a text label, a button and an image inside
    engine::Handle<engine::GameObject> answerHolder;
    engine::Handle<engine::Text> answerText;
    // Sprites
    std::string correctChoiceSprite;
    std::string wrongChoiceSprite;

    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateUI();
    void BuildChoiceList();
    void BuildChoice(DialogueNode& choice);
    void OrderChoice(const DialogueNode& choice, engine::GameObject& instance);
    void SetChoiceColor(const DialogueNode& choice, engine::GameObject& instance);
    engine::Routine UpdateLayoutGroup();

    engine::Handle<PlayerConversant> playerConversant_;
    engine::SubscriptionId updatedSub_ = 0, quitSub_ = 0;
};

}  // namespace hayride
