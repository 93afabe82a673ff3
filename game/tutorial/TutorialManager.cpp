/*
 * Steps through the tutorial's parts by a single saved index. Start shows the part at that index,
 * Update keeps the arrow on it, and ShowNextPart moves the index on. Reaching partCount() means
 * complete: with 3 parts, 0 to 2 show a part and 3 ends the tutorial.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/saving/SaveFinding.h"
#include "game/tutorial/TutorialPart.h"
#include "game/tutorial/TutorialPointer.h"

namespace hayride {

void TutorialManager::Awake() {
    std::vector<TutorialPart*> parts;
    gameObject().GetComponentsInChildren<TutorialPart>(parts, true);
    tutorials_.assign(parts.begin(), parts.end());
    tutorialPointer_ = world().FindObjectOfType<TutorialPointer>(true);
}

void TutorialManager::Start() {
    if (!IsTutorialComplete()) ShowTutorialPart(Current()->ShouldMoveCameraOnStart());
}

void TutorialManager::Update() {
    if (IsTutorialComplete()) return;
    TutorialPart* part = Current();
    if (part && tutorialPointer_) tutorialPointer_->PointTowardTutorial(*part);
}

bool TutorialManager::IsTutorialComplete() const {
    // With no parts at all, index 0 already counts as complete.
    return currentTutorialIndex_ >= partCount();
}

TutorialPart* TutorialManager::Current() const {
    if (currentTutorialIndex_ < 0 || IsTutorialComplete()) return nullptr;
    return tutorials_[static_cast<size_t>(currentTutorialIndex_)].get();
}

void TutorialManager::ShowTutorialPart(bool moveCamera) {
    if (tutorialPointer_) tutorialPointer_->Toggle(true);
    if (TutorialPart* part = Current()) part->Show(moveCamera);
}

void TutorialManager::ShowNextPart() {
    ++currentTutorialIndex_;
    if (!IsTutorialComplete())
        ShowTutorialPart(true);
    else if (tutorialPointer_)
        tutorialPointer_->Toggle(false);
}

void TutorialManager::ClampRestored() {
    // Only the low end is clamped. An index at or above partCount() is a valid record of a
    // finished tutorial, and lowering it would show the tutorial again.
    if (currentTutorialIndex_ >= 0) return;
    LogSaveFinding(*this,
                   "saved part " + std::to_string(currentTutorialIndex_) + " is below 0; clamped to 0");
    currentTutorialIndex_ = 0;
}

}  // namespace hayride
