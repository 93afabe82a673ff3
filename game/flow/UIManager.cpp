/*
 * Switches the level between play and its two end screens by activating and deactivating scene
 * objects. Both endings go through the same helper to hide the in-play objects, and only
 * completion also notifies M_Mission, sets the jingle's mute and animates the screen.
 */
#include "game/flow/UIManager.h"

#include "engine/audio/AudioSource.h"
#include "game/settings/SoundManager.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/flow/LevelManager.h"
#include "game/sdk/M_Mission.h"

namespace hayride {

void UIManager::Awake() {
    if (engine::EventSystemComponent::current(world()) == nullptr && eventSystem)
        eventSystem->gameObject().SetActive(true);
}

void UIManager::Start() {
    LevelManager* levels = world().FindObjectOfType<LevelManager>();
    levelText->text = "Level " + std::to_string(levels->GetCurrentLevelNumber());
}

void UIManager::ShowCompleteUI() {
    world().FindObjectOfType<M_Mission>()->FinishScene();
    // The screen's jingle plays as it opens; like every sound of the game it keeps quiet while the
    // player has switched sound off.
    if (auto* jingle = completeUI->GetComponent<engine::AudioSource>()) {
        auto* sound = world().FindObjectOfType<SoundManager>();
        // The mute is set while the screen is still inactive, because activating it starts the
        // jingle. Without a SoundManager in the scene the jingle is heard.
        jingle->setMute(sound && !sound->IsSoundOn());
    }
    completeUI->SetActive(true);
    HideInPlayInterface();
    PopOpen(completeUI->transform());
}

void UIManager::ShowFailUI() {
    failUI->SetActive(true);
    HideInPlayInterface();
}

void UIManager::HideInPlayInterface() {
    for (auto& object : objectsToHideOnEnd)
        if (object) object->SetActive(false);
}

void UIManager::PopOpen(engine::Transform& screen) {
    // OutBack overshoots, so the screen grows slightly past scale 1 before it settles there.
    engine::Tweens::Of(world()).Scale(screen, 1.0f, completePopDuration).SetEase(engine::Ease::OutBack);
}

}  // namespace hayride
