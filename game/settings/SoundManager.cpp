/*
 * Gates the collect and place sounds behind one shared timer that Update counts down; refusals go
 * around it.
 */
#include "game/settings/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace hayride {

void SoundManager::Awake() {
    audioSource_ = gameObject().GetComponent<engine::AudioSource>();
}

void SoundManager::Start() {
    audioTimer_ = audioCooldown;
}

void SoundManager::Update() {
    // The timer may end a frame just below zero, say 0.01 - 0.02 = -0.01; the next frame sets it
    // to 0.
    if (audioTimer_ > 0.0f)
        audioTimer_ -= world().clock().delta();
    else
        audioTimer_ = 0.0f;
}

void SoundManager::PlayRefuseSound() {
    if (isSoundOn_ && audioSource_ && refuseClip) audioSource_->PlayOneShot(refuseClip);
}

void SoundManager::PlaySound(const engine::AudioClipRef& clip) {
    if (!isSoundOn_ || audioTimer_ > 0.0f) return;
    audioSource_->PlayOneShot(clip);
    audioTimer_ = audioCooldown;
}

}  // namespace hayride
