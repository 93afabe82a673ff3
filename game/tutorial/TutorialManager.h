#pragma once
// The tutorial's sequence: the parts below this object in hierarchy order, one shown at a time with
// the arrow turned toward it, and the index of the part being shown, saved so that an interrupted
// tutorial resumes at its part and a finished one never shows again.

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace hayride {

class TutorialPart;
void RegisterTutorialTypes(engine::TypeRegistry& r);
class TutorialPointer;

// Saved record: the index as a boxed int (declared in RegisterTutorialTypes).
class TutorialManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(TutorialManager, engine::Component);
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

private:
    friend void RegisterTutorialTypes(engine::TypeRegistry& r);
    // After a restore: a negative index (a damaged record) starts from the first part.
    void ClampRestored();

    void ShowTutorialPart(bool moveCamera);
    bool IsTutorialComplete() const;
    TutorialPart* Current() const;

    std::vector<engine::Handle<TutorialPart>> tutorials_;
    engine::Handle<TutorialPointer> tutorialPointer_;
    int currentTutorialIndex_ = 0;
};

}  // namespace hayride
