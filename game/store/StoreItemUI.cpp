/*
 * Shows one store row in the state the store asks for and answers presses on a price that cannot
 * be paid. SetupItemUI writes the content first, then one of the SetButton methods sets the
 * button, replacing the price text on a "Use" or "Using" row. unaffordable_ carries that choice to
 * the refusal handler.
 */
#include "game/store/StoreItemUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hayride {

void StoreItemUI::Awake() {
    // Read before SetButtonAffordable can recolour the text, so a price that becomes payable gets
    // its first colour back.
    if (buttonText) priceColor_ = buttonText->color;
    if (button)
        refusedSubscription_ = button->onRefused.Subscribe([this] {
            // A "Using" button is not interactable either, so its presses are refused too; they
            // get no answer.
            if (!unaffordable_) return;
            if (auto* shaken = engine::ComponentCast<engine::RectTransform>(&button->transform()))
                refusal_.Play(world(), *shaken, buttonText.get());
        });
}

void StoreItemUI::OnDestroy() {
    if (engine::Button* b = button.get()) b->onRefused.Unsubscribe(refusedSubscription_);
}

void StoreItemUI::SetupItemUI(const std::string& name, const std::string& sprite, int price) {
    if (nameText) nameText->text = name;
    if (image) image->sprite = sprite;
    if (buttonText) buttonText->text = std::to_string(price);
}

void StoreItemUI::SetButtonUse() {
    unaffordable_ = false;
    if (buttonText) buttonText->text = "Use";
    if (button) button->interactable = true;
    if (currencyIcon) currencyIcon->gameObject().SetActive(false);
}

void StoreItemUI::SetButtonUsing() {
    unaffordable_ = false;
    if (buttonText) buttonText->text = "Using";
    if (button) button->interactable = false;
    if (currencyIcon) currencyIcon->gameObject().SetActive(false);
}

void StoreItemUI::SetButtonAffordable(bool affordable) {
    unaffordable_ = !affordable;
    if (button) button->interactable = affordable;
    if (buttonText) buttonText->color = affordable ? priceColor_ : unaffordableTextColor;
}

engine::Button* StoreItemUI::GetButton() const {
    return button.get();
}

}  // namespace hayride
