/*
 * Reveals one tutorial place, may play a timed camera shot of it, and passes the turn to the next
 * part when the vehicle enters its trigger. TutorialManager calls Show, and OnTriggerEnter calls
 * back into ShowNextPart.
 */
#include "game/tutorial/TutorialPart.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerController.h"
#include "game/tutorial/TutorialManager.h"

namespace hayride {

void TutorialPart::Awake() {
    tutorialManager_ = world().FindObjectOfType<TutorialManager>(true);
    joystick_ = world().FindObjectOfType<FreeJoystick>(true);
    if (engine::Transform* panel = tutorialPanel.get()) {
        // The target is relative to the starting height: a marker at 2 moves to 1.75 in half a
        // second and back in another, without end.
        engine::Tweens::Of(world())
            .MoveY(*panel, panel->position().y - 0.25f, 0.5f)
            .SetEase(engine::Ease::InOutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void TutorialPart::Show(bool moveCamera) {
    gameObject().SetActive(true);
    if (!moveCamera) return;
    auto* player = world().FindObjectOfType<PlayerController>();
    if (!player) return;
    // Measured in all three dimensions; at exactly distanceToShowCamera no shot plays.
    const float distance = (transform().position() - player->transform().position()).magnitude();
    if (distance > distanceToShowCamera) StartRoutine(CameraRoutine());
}

engine::Routine TutorialPart::CameraRoutine() {
    // The joystick stays off while the shot holds, and the steps after the wait undo both changes.
    if (joystick_) joystick_->Deactivate();
    if (tutorialCamera) tutorialCamera->SetActive(true);
    co_await engine::WaitForSeconds{cameraHoldSeconds};
    if (tutorialCamera) tutorialCamera->SetActive(false);
    if (joystick_) joystick_->Activate();
}

void TutorialPart::OnTriggerEnter(engine::Collider& other) {
    // Colliders whose object carries no PlayerController must not advance the tutorial.
    if (!other.gameObject().GetComponent<PlayerController>()) return;
    if (TutorialManager* manager = tutorialManager_.get()) manager->ShowNextPart();
    gameObject().SetActive(false);
}

}  // namespace hayride
