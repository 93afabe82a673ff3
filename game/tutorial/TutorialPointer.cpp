/*
 * Shows or hides the arrow and turns it toward a part.
 */
#include "game/tutorial/TutorialPointer.h"

#include "engine/scene/GameObject.h"
#include "game/tutorial/TutorialPart.h"

namespace hayride {

void TutorialPointer::Toggle(bool toggle) {
    gameObject().SetActive(toggle);
}

void TutorialPointer::PointTowardTutorial(TutorialPart& tutorialPart) {
    const engine::Vector3 own = transform().position();
    engine::Vector3 to = tutorialPart.transform().position();
    to.y = own.y;
    // With the heights made equal, a part directly above or below leaves a zero vector, which
    // gives no direction to look in.
    if ((to - own).sqrMagnitude() <= 0) return;
    transform().setRotation(engine::Quaternion::LookRotation(to - own, engine::Vector3::up()));
}

}  // namespace hayride
