#pragma once
// One row of the upgrades panel: the track's description and icon (as stored in the scene), its
// level, the price of the next level, and either the buy button (interactable only when the player
// can pay) or the maxed marker. Holds no state: each SetUI rewrites all of its outputs. A press on the
// buy button while the price cannot be paid is answered (RefusalFeedback) and buys nothing. The
// track's level also reads "Lv N" beside the track's name, so that it is not taken for the player's
// level.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "game/economy/RefusalFeedback.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace hayride {

class UpgradeUI : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(UpgradeUI, engine::Component);
    // Components
    engine::Handle<engine::Text> descriptionText;
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Text> costText;  // rich text
    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Button> buyButton;        // its click is bound to the track's Upgrade()
    engine::Handle<engine::GameObject> maxedButton;  // shown in place of the buy button when maxed
    engine::Handle<engine::Text> trackLevelText;     // optional: "Lv N" beside the name
    // Settings
    std::string description;
    std::string icon;  // sprite asset name

    // Writes description and icon into their widgets, as the scene editor does when a field changes.
    // Also follows the buy button's refusals.
    void Awake() override;
    void OnDestroy() override;
    void OnValidate();

    // Cost "$" + short price, "Level " + level, the buy button shown unless maxed (the marker
    // otherwise) and interactable exactly when hasEnoughCurrency.
    void SetUI(int price, int level, bool hasEnoughCurrency, bool isMaxed);

    // Refused presses answered so far.
    int refusals() const { return refusal_.count(); }

private:
    void UpdatePrice(std::int64_t price);
    void ToggleMaxed(bool isMaxed);

    RefusalFeedback refusal_;
    engine::SubscriptionId refusedSubscription_ = 0;
};

}  // namespace hayride
