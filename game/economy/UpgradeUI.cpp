/*
 * Writes one upgrade row's widgets from the values its track hands over. SetUI rewrites the
 * numbers and swaps buy button and marker on each call, while OnValidate fills in the description
 * and icon on wake. Awake also ties refused presses to the feedback until OnDestroy.
 */
#include "game/economy/UpgradeUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/NumberExtensions.h"

namespace hayride {

void UpgradeUI::Awake() {
    OnValidate();
    if (buyButton)
        refusedSubscription_ = buyButton->onRefused.Subscribe([this] {
            if (auto* row = engine::ComponentCast<engine::RectTransform>(&transform()))
                refusal_.Play(world(), *row, costText.get());
        });
}

void UpgradeUI::OnDestroy() {
    // The callback holds a bare this, so it must not outlive the row; the button itself may
    // already be gone.
    if (engine::Button* button = buyButton.get()) button->onRefused.Unsubscribe(refusedSubscription_);
}

void UpgradeUI::OnValidate() {
    if (descriptionText) descriptionText->text = description;
    // An empty icon name leaves the image's present sprite in place.
    if (iconImage && !icon.empty()) iconImage->sprite = icon;
}

void UpgradeUI::SetUI(int price, int level, bool hasEnoughCurrency, bool isMaxed) {
    UpdatePrice(price);
    levelText->text = "Level " + std::to_string(level);
    if (trackLevelText) trackLevelText->text = "Lv " + std::to_string(level);
    ToggleMaxed(isMaxed);
    buyButton->interactable = hasEnoughCurrency;
}

void UpgradeUI::UpdatePrice(std::int64_t price) {
    costText->text = "$" + NumberExtensions::AddSuffix(price);
}

void UpgradeUI::ToggleMaxed(bool isMaxed) {
    buyButton->gameObject().SetActive(!isMaxed);
    maxedButton->SetActive(isMaxed);
}

}  // namespace hayride
