/*
 * Runs the completion screen's extras from its activation: OnEnable starts the fade, the confetti
 * and the count, and OnDisable hides what lies outside the card.
 */
#include "game/flow/CompletionCard.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/carts/SaleFeedback.h"

namespace hayride {

std::string CompletionCard::MoneyText(int amount) {
    std::string digits = std::to_string(amount < 0 ? -static_cast<long long>(amount) : amount);
    // Walks from the right so that earlier insertions do not shift later positions: 1234567 gets a
    // comma at 4, then at 1, giving 1,234,567.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(digits.begin() + i, ',');
    return (amount < 0 ? "-$" : "$") + digits;
}

void CompletionCard::Awake() {
    // Taken before OnEnable zeroes the alpha; read later, the fade would have no target to return
    // to.
    if (backdrop) backdropAlpha_ = backdrop->color.a;
}

void CompletionCard::OnEnable() {
    engine::Tweens& tweens = engine::Tweens::Of(world());
    if (engine::Image* image = backdrop.get()) {
        image->color.a = 0;
        image->gameObject().SetActive(true);
        tweens.Fade(*image, backdropAlpha_, fadeSeconds).SetEase(engine::Ease::Linear);
    }
    if (engine::GameObject* burst = confetti.get()) burst->SetActive(true);
    if (engine::Text* text = earningsText.get()) {
        const SaleFeedback* sales = world().FindObjectOfType<SaleFeedback>();
        const int earned = sales ? sales->earned() : 0;
        // Shows $0 during countDelay, before the tween sets its first value.
        text->text = MoneyText(0);
        tweens.Value(0, earned, countSeconds, [text](int v) { text->text = MoneyText(v); })
            .SetDelay(countDelay)
            .SetLink(text->gameObject());
    }
}

void CompletionCard::OnDisable() {
    if (engine::Image* image = backdrop.get()) image->gameObject().SetActive(false);
    if (engine::GameObject* burst = confetti.get()) burst->SetActive(false);
}

}  // namespace hayride
