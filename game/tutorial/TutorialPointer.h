#pragma once
// The tutorial's arrow on the vehicle: shown while a part is shown, turned level toward it.

#include "engine/scene/Component.h"

namespace hayride {

class TutorialPart;

class TutorialPointer : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(TutorialPointer, engine::Component);
    void Toggle(bool toggle);
    // Turns about the vertical only, toward the part.
    void PointTowardTutorial(TutorialPart& tutorialPart);
};

}  // namespace hayride
