/*
 * Binds the tutorial components to their scene-data names and declares the manager's saved index.
 */
#include "game/tutorial/TutorialTypes.h"

#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPart.h"
#include "game/tutorial/TutorialPointer.h"

namespace hayride {

void RegisterTutorialTypes(engine::TypeRegistry& r) {
    // The index and ClampRestored are private, reached here through the friend declaration in
    // TutorialManager. ClampRestored runs after a restore to correct a negative index.
    r.Register<TutorialManager>("TutorialManager")
        .Saved(&TutorialManager::currentTutorialIndex_)
        .OnRestored(&TutorialManager::ClampRestored);
    r.Register<TutorialPart>("TutorialPart")
        .Field("tutorialPanel", &TutorialPart::tutorialPanel)
        .Field("tutorialCamera", &TutorialPart::tutorialCamera)
        .Field("moveCameraOnStart", &TutorialPart::moveCameraOnStart)
        .Field("distanceToShowCamera", &TutorialPart::distanceToShowCamera)
        .Field("cameraHoldSeconds", &TutorialPart::cameraHoldSeconds);
    r.Register<TutorialPointer>("TutorialPointer");
}

}  // namespace hayride
