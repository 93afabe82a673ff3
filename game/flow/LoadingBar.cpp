#include "game/flow/LoadingBar.h"

#include "engine/assets/SceneManager.h"
#include "engine/scene/World.h"

namespace hayride {
namespace {
float SecondsSinceLoad(engine::World& world) {
    return world.system<engine::SceneManager>().timeSinceLevelLoad();
}
}  // namespace

void LoadingBar::Awake() {
    StartRoutine(BeginFilling());
}

engine::Routine LoadingBar::BeginFilling() {
    co_await engine::WaitForSeconds{1.0f};
    timeToFinish_ = SecondsSinceLoad(world()) + world().random().Range(minWaitingTime, maxWaitingTime);
    isLoading_ = true;
}

void LoadingBar::Update() {
    UpdateFill(SecondsSinceLoad(world()) / timeToFinish_);
}

void LoadingBar::UpdateFill(float progress) {
    if (!isLoading_) return;
    fillImage->setFillAmount(progress);
    if (progress >= 1.0f) {
        // Cleared before the event, so a listener that calls UpdateFill cannot raise it again.
        isLoading_ = false;
        onLoadingDone.Invoke();
    }
}

}  // namespace hayride
