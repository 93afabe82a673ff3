/*
 * Plays the answer to a refused purchase on one row at a time. Play first settles whatever is
 * still running, then records the row's place and the price's colour, starts the two tweens from
 * those records and fires the sound and haptic. The records are what Settle writes back, so they
 * must be taken only while nothing is animating.
 */
#include "game/economy/RefusalFeedback.h"

#include <cmath>

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/settings/SoundManager.h"
#include "game/settings/VibrationsManager.h"

namespace hayride {

void RefusalFeedback::Play(engine::World& world, engine::RectTransform& row, engine::Text* price) {
    // Has to come before the position and colour are read: during a shake the row stands off its
    // place, and that offset would become the new resting place.
    Settle();
    row_ = &row;
    price_ = price;
    rest_ = row.anchoredPosition();
    if (price) priceColor_ = price->color;
    ++count_;

    engine::Tweens& tweens = engine::Tweens::Of(world);
    const engine::Vector2 rest = rest_;
    engine::RectTransform* shaken = &row;
    // Three swings that die away, ending where the row rests.
    shake_ = tweens
                 .Value(0.0f, 1.0f, seconds,
                        [shaken, rest](float t) {
                            // The sine makes three full periods and the factor 1 - t shrinks them
                            // to 0 at the end. The first peak, at t = 1/12, is 16 * 11/12, about
                            // 14.7 units.
                            const float swing = std::sin(t * 6.0f * 3.14159265f) * (1.0f - t);
                            shaken->setAnchoredPosition({rest.x + shakeDistance * swing, rest.y});
                        })
                 .SetEase(engine::Ease::Linear)
                 .SetLink(row.gameObject())
                 .OnComplete([this] { shake_ = {}; });
    if (price) {
        const engine::Color base = priceColor_;
        engine::Text* text = price;
        text->color = flashColor;
        // Red at once, back to its own colour over the answer's length.
        flash_ = tweens
                     .Value(0.0f, 1.0f, seconds,
                            [text, base](float t) {
                                // Holds the flash colour for the first half, then blends: t = 0.75
                                // gives k = 0.5, half way back.
                                const float k = t < 0.5f ? 0.0f : (t - 0.5f) * 2.0f;
                                text->color = engine::Color::Lerp(flashColor, base, k);
                            })
                     .SetEase(engine::Ease::Linear)
                     .SetLink(price->gameObject())
                     .OnComplete([this] { flash_ = {}; });
    }

    // Both managers are optional; a scene without one just lacks that part of the answer.
    if (auto* sound = world.FindObjectOfType<SoundManager>()) sound->PlayRefuseSound();
    if (auto* vibrations = world.FindObjectOfType<VibrationsManager>()) vibrations->HapticLight();
}

void RefusalFeedback::Settle() {
    // The tweens are stopped before the values are restored, so neither can write over them
    // afterwards. On the first Play the handles are empty and nothing is restored.
    shake_.Kill();
    flash_.Kill();
    shake_ = {};
    flash_ = {};
    if (engine::RectTransform* row = row_.get()) row->setAnchoredPosition(rest_);
    if (engine::Text* price = price_.get()) price->color = priceColor_;
    row_ = {};
    price_ = {};
}

}  // namespace hayride
