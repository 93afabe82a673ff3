/*
 * Plays the completion screen's flourishes each time its object is enabled: the backdrop fades in,
 * confetti starts, the earnings count up and the best time is shown. Tweens and a routine started
 * in OnEnable run these side by side, spaced only by their delays, and the routine later asks
 * LevelManager to prepare the next level. OnDisable hides the backdrop and confetti again.
 */
#include "game/leaderboard/CompletionCard.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/flow/LevelManager.h"
#include "game/leaderboard/LevelScore.h"

namespace hayride {

std::string CompletionCard::MoneyText(int amount) {
    // Widened before the minus sign, because the lowest int has no positive int counterpart.
    std::string digits = std::to_string(amount < 0 ? -static_cast<long long>(amount) : amount);
    // Commas go in from the right: 1234567 starts at i = 4, giving 1234,567, then i = 1 gives
    // 1,234,567. Three digits start at 0 and get none.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(digits.begin() + i, ',');
    return (amount < 0 ? "-$" : "$") + digits;
}

void CompletionCard::Awake() {
    // Read before OnEnable clears the alpha, so later showings still fade to the authored value.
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
    StartRoutine(PrepareNextLevel());
    if (engine::Text* text = earningsText.get()) {
        const LevelScore* score = world().FindObjectOfType<LevelScore>(true);
        const int earned = score ? score->earnings() : 0;
        text->text = MoneyText(0);
        tweens.Value(0, earned, countSeconds, [text](int v) { text->text = MoneyText(v); })
            .SetDelay(countDelay)
            .SetLink(text->gameObject());
    }
    if (engine::Text* text = bestTimeText.get()) {
        const LevelScore* score = world().FindObjectOfType<LevelScore>(true);
        const int played = score ? score->playedMilliseconds() : 0;
        const int best = score ? score->StoredBestMilliseconds() : 0;
        text->text = BestTimeText(played, best);
        // The same test as in BestTimeText, so text and colour agree. It needs the best from
        // before this result is stored: afterwards the times would be equal, which does not count
        // as new.
        if (best == 0 || played < best) {
            // The flourish: the line pops in after the count, in the new best's colour.
            text->color = newBestColor;
            text->transform().setLocalScale(engine::Vector3::one() * 0.4f);
            tweens.Scale(text->transform(), 1.0f, 0.45f)
                .SetEase(engine::Ease::OutBack)
                .SetDelay(countDelay + countSeconds);
        }
    }
}

engine::Routine CompletionCard::PrepareNextLevel() {
    co_await engine::WaitForSeconds{prepareDelay};
    if (LevelManager* levels = world().FindObjectOfType<LevelManager>(true)) levels->PrepareNextLevel();
}

std::string CompletionCard::BestTimeText(int playedMs, int storedBestMs) {
    if (storedBestMs == 0 || playedMs < storedBestMs)
        return "New best " + LevelScore::TimeText(playedMs) + "!";
    return "Best " + LevelScore::TimeText(storedBestMs);
}

void CompletionCard::OnDisable() {
    if (engine::Image* image = backdrop.get()) image->gameObject().SetActive(false);
    // Switched off so that the next showing activates it afresh.
    if (engine::GameObject* burst = confetti.get()) burst->SetActive(false);
}

}  // namespace hayride
