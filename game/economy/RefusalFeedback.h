#pragma once
// What a press on a price the player cannot pay gives back: the price flashes red, its row shakes
// sideways for `seconds`, a short low sound plays (the sound setting mutes it) and a light haptic
// fires (the vibration setting mutes it). Changes nothing else. Owned by a row (an upgrade row, a
// store row), which calls Play from its buy button's refusal.

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class Text;
class World;
}  // namespace engine

namespace hayride {

class RefusalFeedback {
public:
    static constexpr float seconds = 0.3f;         // the flash and the shake
    static constexpr float shakeDistance = 16.0f;  // canvas units of the shake's widest swing
    // A light red: the renderer gives light text a dark outline, which keeps the flash readable on
    // the green buy buttons (a deep red on them reads at barely 1.2 : 1).
    static inline const engine::Color flashColor{1.0f, 0.54f, 0.5f, 1.0f};

    // Flashes price (when set) and shakes row, then plays the sound and the haptic. A press during a
    // running answer starts it again from the row's resting place and the price's own colour.
    void Play(engine::World& world, engine::RectTransform& row, engine::Text* price);
    // Presses answered so far.
    int count() const { return count_; }

private:
    void Settle();

    engine::Handle<engine::RectTransform> row_;
    engine::Handle<engine::Text> price_;
    engine::Vector2 rest_;
    engine::Color priceColor_;
    engine::Tween shake_, flash_;
    int count_ = 0;
};

}  // namespace hayride
