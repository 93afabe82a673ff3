#pragma once
// The small pieces the kits' sandbox scenes use to show the kits working; the kits themselves do not
// need them.
//
//   ConversationTrigger  starts its character's conversation when the player's vehicle drives in
//   RunnerCounter        the runner's running number, changed by the decision gates it passes; the
//                        first touch starts the run, the joystick steers it across the track
//   RagdollOnHit         a character that falls as a ragdoll when a simulated body hits it
//   Spinner              turns its object about the vertical axis (a sweeping laser)
//   Wanderer             walks its character to random reachable points nearby, one after another
//   KitSandboxLog        writes what the kits do to the log (the simulator's transcript)

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/WorldText.h"

namespace hayride {

class AIConverstant;
class AIMovement;

class ConversationTrigger : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(ConversationTrigger, engine::Component);
    engine::Handle<AIConverstant> conversant;
    void OnTriggerEnter(engine::Collider& other) override;
};

class FreeJoystick;

class RunnerCounter : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(RunnerCounter, engine::Component);
    int count = 1;
    engine::Handle<engine::WorldText> label;
    float steerSpeed = 4.0f;  // world units per second at full joystick
    float halfWidth = 3.0f;   // how far from the track's middle it may go
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Show();
    engine::Handle<FreeJoystick> joystick_;
    engine::SubscriptionId startHook_ = 0;
};

class RagdollOnHit : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(RagdollOnHit, engine::Component);
    float lift = 3.0f;  // upward speed added to the hit's push
    void OnCollisionEnter(engine::Collider& other) override;
};

class Spinner : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(Spinner, engine::Component);
    float degreesPerSecond = 30.0f;
    void Update() override;
};

class Wanderer : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(Wanderer, engine::Component);
    float radius = 6.0f;
    void Start() override;
    void Update() override;

private:
    AIMovement* movement_ = nullptr;
    bool walking_ = false;
};

class KitSandboxLog : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(KitSandboxLog, engine::Component);
    void Start() override;
    void Update() override;

private:
    std::string lastLine_, lastChoices_;
    int lastBeam_ = -1;
    int lastThrows_ = 0;
    bool conversationSeen_ = false;
    bool ragdollSeen_ = false;
    int lastActivated_ = 0;
    int lastFinished_ = 0;
};

}  // namespace hayride
