#pragma once
// The tutorial's sequence: the parts below this object in hierarchy order, one shown at a time with
// the arrow turned toward it, and the index of the part being shown, saved so that an interrupted
// tutorial resumes at its part and a finished one never shows again.

#include <vector>

#include "engine/scene/Component.h"
#include "game/saving/ISaveable.h"

namespace hayride {

class TutorialPart;
class TutorialPointer;

class TutorialManager : public engine::Component, public ISaveable {
public:
    // Gathers the parts (active or not) and the arrow.
    void Awake() override;
    // Shows the part at the current index, if any.
    void Start() override;
    // Turns the arrow toward the current part.
    void Update() override;

    // Advances by one; after the last part the arrow hides.
    void ShowNextPart();
    int currentTutorialIndex() const { return currentTutorialIndex_; }
    int partCount() const { return static_cast<int>(tutorials_.size()); }

    // The index as a boxed int.
    engine::nrbf::Value CaptureState() override;
    // Takes a boxed int; another record kind throws CorruptSave.
    void RestoreState(const engine::nrbf::Value& state) override;

private:
    void ShowTutorialPart(bool moveCamera);
    bool IsTutorialComplete() const;
    TutorialPart* Current() const;

    std::vector<engine::Handle<TutorialPart>> tutorials_;
    engine::Handle<TutorialPointer> tutorialPointer_;
    int currentTutorialIndex_ = 0;
};

}  // namespace hayride
