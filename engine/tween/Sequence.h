#pragma once
// A handle to a sequence: a timeline of tweens, intervals and callbacks that plays as one tween.
//     auto seq = tweens.Sequence();
//     seq.Append(tweens.AnchorY(rect, y, d)).Join(tweens.Fade(text, 0.25f, d)).OnComplete([this] { ... });
// Add tweens right after making them and before the sequence first steps (the frame after it was
// made); a tween already playing, already in a sequence, or added to a sequence that has started is
// refused with a warning. A tween in a sequence is driven by it: it reads its start value when the
// timeline reaches it, and its own OnUpdate and OnComplete still run. Endless loops play once inside
// a sequence. If the target of a tween inside dies, the whole sequence ends silently.

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    // Puts tween at the end of the timeline.
    Sequence& Append(Tween tween);
    // Starts tween together with the one appended (or joined, or inserted) last.
    Sequence& Join(Tween tween);
    // Starts tween at seconds from the start of the timeline.
    Sequence& Insert(float seconds, Tween tween);
    // Lengthens the timeline by an empty stretch.
    Sequence& AppendInterval(float seconds);
    // Calls callback when the timeline reaches its end as it stands now (playing forward).
    Sequence& AppendCallback(std::function<void()> callback);

    // The Tween settings, returning the sequence for chaining.
    Sequence& SetEase(Ease ease) {
        Tween::SetEase(ease);
        return *this;
    }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        Tween::SetLoops(count, type);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLink(const Object& owner) {
        Tween::SetLink(owner);
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> callback) {
        Tween::OnUpdate(std::move(callback));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }

private:
    friend class Tweens;
    Sequence(Tweens* owner, uint32_t index, uint32_t generation) : Tween(owner, index, generation) {}
};

}  // namespace engine
