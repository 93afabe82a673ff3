#pragma once
// One row of the store screen: the item's name and image and a button that reads the price (with the
// currency icon), "Use" for an owned item or "Using" for the item on the vehicle. Holds no state;
// the store fills it on every draw. A press on a price that cannot be paid is answered
// (RefusalFeedback: the price flashes, the button shakes, since the row itself is placed by the
// list's layout) and buys nothing.

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "game/economy/RefusalFeedback.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace hayride {

class StoreItemUI : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(StoreItemUI, engine::Component);
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Image> image;
    // Button
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> buttonText;
    engine::Handle<engine::Image> currencyIcon;                  // hidden on the rows of owned items
    engine::Color unaffordableTextColor{0.72f, 0.2f, 0.16f, 1};  // the price while it cannot be paid

    // Keeps the template's price colour for an affordable price; follows the button's refusals.
    void Awake() override;
    void OnDestroy() override;
    // Name, image and the price in decimal digits; the currency icon keeps the template's visibility.
    void SetupItemUI(const std::string& name, const std::string& sprite, int price);
    // "Use", interactable, no currency icon.
    void SetButtonUse();
    // "Using", not interactable, no currency icon.
    void SetButtonUsing();
    // The buy button of an item not owned: interactable only when the price can be paid; an
    // unaffordable price reads in unaffordableTextColor.
    void SetButtonAffordable(bool affordable);
    engine::Button* GetButton() const;
    // Refused presses answered so far.
    int refusals() const { return refusal_.count(); }

private:
    engine::Color priceColor_ = engine::Color::white();
    bool unaffordable_ = false;  // a buy button whose price cannot be paid ("Using" refuses silently)
    RefusalFeedback refusal_;
    engine::SubscriptionId refusedSubscription_ = 0;
};

}  // namespace hayride
