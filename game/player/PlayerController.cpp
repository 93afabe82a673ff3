/*
 * Connects the joystick to the vehicle's movement on the same object. ReadJoystick copies the
 * current direction and passes it on from both update callbacks, while a one-time hook on the
 * joystick's touch event starts the level.
 */
#include "game/player/PlayerController.h"

#include "engine/scene/World.h"
#include "game/player/FreeJoystick.h"
#include "game/player/LevelStart.h"
#include "game/player/PlayerMovement.h"

namespace hayride {

void PlayerController::Awake() {
    joystick_ = world().FindObjectOfType<FreeJoystick>();
    movement_ = gameObject().GetComponent<PlayerMovement>();
    // The first touch of this scene load starts the level; the hook then removes itself.
    startHook_ = joystick_->onJoystick.Subscribe([this] {
        world().FindObjectOfType<LevelStart>()->StartGame();
        if (joystick_) joystick_->onJoystick.Unsubscribe(startHook_);
        // Zero marks the hook as gone, so OnDestroy skips it.
        startHook_ = 0;
    });
}

void PlayerController::ReadJoystick() {
    direction_ = joystick_ ? joystick_->Direction() : engine::Vector2{};
    movement_->ApplyInput(direction_);
}

void PlayerController::FixedUpdate() {
    ReadJoystick();
}

void PlayerController::Update() {
    ReadJoystick();
}

void PlayerController::OnDestroy() {
    // The hook captures this controller, so it must not outlive it when no touch ever came.
    if (startHook_ && joystick_) joystick_->onJoystick.Unsubscribe(startHook_);
}

bool PlayerController::IsJoystickMoving() const {
    return joystick_ && joystick_->IsMoving();
}

}  // namespace hayride
