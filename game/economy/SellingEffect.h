#pragma once
// One floating price text of the sell-effect pool: shows "$" and the price, rises by floatDistance
// while fading to a quarter of its alpha over duration, then hides and returns to its resting place.

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace hayride {

class SellingEffect : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(SellingEffect, engine::Component);
    // References
    engine::Handle<engine::RectTransform> rectTransform;  // its anchored y rises
    engine::Handle<engine::Text> priceText;               // its alpha fades
    // Settings
    float floatDistance = 1;  // UI units risen
    float duration = 1;       // seconds of the rise and of the fade

    bool IsReady() const { return isReady_; }
    // Shows "$<price>" (plain digits) and starts the rise. A text still rising is first put back
    // where it rests and started again from there.
    void Activate(int price);

    // The anchored position (x, y, 0) the text rests at: taken at its first activation.
    engine::Vector3 originalPosition() const { return originalPosition_; }

private:
    void Animate();
    // Hides the text at its resting place, fully opaque, ready again.
    void ResetEffect();

    engine::Vector3 originalPosition_;
    bool hasRestingPlace_ = false;
    bool isReady_ = true;
    engine::Sequence sequence_;
};

}  // namespace hayride
