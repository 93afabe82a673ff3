/*
 * Tells the engine's type registry about the tutorial's four components: the name each goes by,
 * the fields scene data can set and the one value that is saved.
 */
#include "game/tutorial/TutorialTypes.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/DragHint.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPart.h"
#include "game/tutorial/TutorialPointer.h"

namespace hayride {

void RegisterTutorialTypes(engine::TypeRegistry& r) {
    // The index is private, which is why TutorialManager befriends this function. ClampRestored
    // runs after a restore, so a negative saved index starts at part 0.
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
    // Nothing is saved here: that the hint was done lives in the preferences.
    r.Register<DragHint>("DragHint")
        .Field("hand", &DragHint::hand)
        .Field("trail", &DragHint::trail)
        .Field("sweep", &DragHint::sweep)
        .Field("period", &DragHint::period)
        .Field("trailSpacing", &DragHint::trailSpacing);
}

}  // namespace hayride
