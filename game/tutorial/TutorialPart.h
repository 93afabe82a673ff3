#pragma once
// One place of the tutorial: a trigger with a bobbing marker and an optional camera shot of it. The
// vehicle driving in advances the tutorial and hides the part.

#include "engine/scene/Component.h"

namespace hayride {

class FreeJoystick;
class TutorialManager;

class TutorialPart : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(TutorialPart, engine::Component);
    // Components
    engine::Handle<engine::Transform> tutorialPanel;    // the marker; bobs up and down
    engine::Handle<engine::GameObject> tutorialCamera;  // active only during the camera shot
    // Settings
    bool moveCameraOnStart = false;  // the shot may play when this is the first part after the start
    float distanceToShowCamera = 5;  // world units: the shot plays only when the vehicle is farther
    float cameraHoldSeconds = 1;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Show(bool moveCamera);
    bool ShouldMoveCameraOnStart() const { return moveCameraOnStart; }

private:
    engine::Routine CameraRoutine();

    engine::Handle<TutorialManager> tutorialManager_;
    engine::Handle<FreeJoystick> joystick_;
};

}  // namespace hayride
