#include "game/economy/SellingEffect.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hayride {

void SellingEffect::Activate(int price) {
    if (!isReady_) {
        // Busy: its position now is partly risen. Taking that as the resting place would make the
        // pool's texts creep up the screen with every quick sale, so it restarts from where it rests.
        sequence_.Kill();
        rectTransform->setAnchoredPosition({originalPosition_.x, originalPosition_.y});
        priceText->color.a = 1;
    }
    isReady_ = false;
    if (!hasRestingPlace_) {
        engine::Vector2 anchored = rectTransform->anchoredPosition();
        originalPosition_ = {anchored.x, anchored.y, 0};
        hasRestingPlace_ = true;
    }
    priceText->text = "$" + std::to_string(price);
    gameObject().SetActive(true);
    Animate();
}

void SellingEffect::Animate() {
    engine::Tweens& tweens = engine::Tweens::Of(world());
    sequence_ = tweens.Sequence();
    sequence_
        .Append(tweens.AnchorY(*rectTransform, rectTransform->anchoredPosition().y + floatDistance, duration))
        .Join(tweens.Fade(*priceText, 0.25f, duration))
        .OnComplete([this] { ResetEffect(); })
        .SetLink(*this);
}

void SellingEffect::ResetEffect() {
    gameObject().SetActive(false);
    rectTransform->setAnchoredPosition({originalPosition_.x, originalPosition_.y});
    priceText->color.a = 1;
    isReady_ = true;
}

}  // namespace hayride
