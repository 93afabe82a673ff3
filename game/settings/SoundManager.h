#pragma once
// The game's short feedback sounds, played as one-shots on the audio source of the same object. A
// cool-down keeps rapid harvesting from stacking them: a sound asked for while the timer runs is
// dropped, not queued. The sound setting switches them off.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

namespace hayride {

class SoundManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(SoundManager, engine::Component);
    engine::AudioClipRef collectClip;  // an item was harvested
    engine::AudioClipRef placeClip;    // a bale was placed
    engine::AudioClipRef refuseClip;   // a press on a price that cannot be paid
    float audioCooldown = 0.5f;        // seconds; the least spacing between two played sounds

    void Awake() override;
    // No sound during the first audioCooldown seconds.
    void Start() override;
    void Update() override;

    // Called on every harvested item while the carts have room.
    void PlayCollectSound() { PlaySound(collectClip); }
    void PlayPlaceSound() { PlaySound(placeClip); }
    // The answer to a refused press: muted by the sound setting but outside the cool-down, which
    // paces the cut sounds (a refusal is rare and must always be heard), and it starts no cool-down.
    void PlayRefuseSound();
    // The sound setting.
    void ToggleSound(bool toggle) { isSoundOn_ = toggle; }
    bool IsSoundOn() const { return isSoundOn_; }
    // Seconds left before the next sound may play.
    float audioTimer() const { return audioTimer_; }

private:
    void PlaySound(const engine::AudioClipRef& clip);

    engine::Handle<engine::AudioSource> audioSource_;
    bool isSoundOn_ = true;
    float audioTimer_ = 0.0f;
};

}  // namespace hayride
