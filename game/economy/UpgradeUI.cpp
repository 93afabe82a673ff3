/*
 * Writes a track's state into the widgets of its row. Description and icon are set on waking,
 * while price, level and button state arrive together through SetUI.
 */
#include "game/economy/UpgradeUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/NumberExtensions.h"

namespace hayride {

void UpgradeUI::Awake() {
    OnValidate();
}

void UpgradeUI::OnValidate() {
    if (descriptionText) descriptionText->text = description;
    // An empty icon name leaves the sprite already on the image.
    if (iconImage && !icon.empty()) iconImage->sprite = icon;
}

void UpgradeUI::SetUI(int price, int level, bool hasEnoughCurrency, bool isMaxed) {
    UpdatePrice(price);
    levelText->text = "Level " + std::to_string(level);
    ToggleMaxed(isMaxed);
    buyButton->interactable = hasEnoughCurrency;
}

void UpgradeUI::UpdatePrice(std::int64_t price) {
    costText->text = "$" + NumberExtensions::AddSuffix(price);
}

void UpgradeUI::ToggleMaxed(bool isMaxed) {
    // Exactly one of the two objects is active after this, whatever was shown before.
    buyButton->gameObject().SetActive(!isMaxed);
    maxedButton->SetActive(isMaxed);
}

}  // namespace hayride
