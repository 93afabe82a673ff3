#pragma once
// A handle to one tween (or sequence) of a World's Tweens. Handles are generation-checked ids, not
// pointers: once the tween has completed, been killed or ended with its target, the handle reads
// inactive and every call on it does nothing, even if its slot now runs another tween. A handle is
// valid as long as the World that made it.
//
// The setters return the handle so that settings chain after the factory call:
//     tweens.Scale(transform(), 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { ... });
// Settings may be changed at any time; loops and delay of a tween inside a sequence are fixed once it
// is added (the sequence has laid out its timeline).

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
class Tweens;

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // odd loops run back from the end value to the start value
};

class Tween {
public:
    Tween() = default;  // an empty handle: never active

    // Running or paused: false once it completed, was killed or ended with its target.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Ends the tween. With complete, it first jumps to its end value (the end of the current loop for
    // endless loops) and runs its OnUpdate and OnComplete callbacks; without, it stops where it is.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // The curve of each loop; OutQuad by default (Linear for sequences).
    Tween& SetEase(Ease ease);
    // count loops in all (1 by default), -1 for endless.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Seconds of game time before the tween starts; its start value is read when the delay ends.
    Tween& SetDelay(float seconds);
    // Binds the tween's life to owner as well as to its target: when owner is destroyed, the tween
    // ends silently. For number tweens and sequences whose callbacks reach into a component.
    Tween& SetLink(const Object& owner);
    // Called after every step that moved the tween, the target already written.
    Tween& OnUpdate(std::function<void()> callback);
    // Called once when the last loop ends (never for endless loops, nor when killed or ended with its
    // target).
    Tween& OnComplete(std::function<void()> callback);

    bool operator==(const Tween&) const = default;

protected:
    friend class Tweens;
    Tween(Tweens* owner, uint32_t index, uint32_t generation)
        : owner_(owner), index_(index), generation_(generation) {}

    Tweens* owner_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
