/*
 * Small components that connect the kits in a sandbox scene and report what happens there. Trigger
 * and collision callbacks start a conversation, apply a gate to the runner's count or turn a
 * character into a ragdoll, while Spinner and Wanderer keep objects moving by themselves.
 * KitSandboxLog changes nothing in the kits: it polls them on update, compares with the values it
 * logged or saw last, and writes a line when something differs.
 */
#include "game/kits/SandboxPieces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/flow/ActionToStart.h"
#include "game/kits/AIController.h"
#include "game/kits/AIConverstant.h"
#include "game/kits/AIMovement.h"
#include "game/kits/DecisionGate.h"
#include "game/kits/Laser.h"
#include "game/kits/MultiplierPoint.h"
#include "game/kits/PlayerConversant.h"
#include "game/kits/RagdollController.h"
#include "game/kits/SwipeThrower.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerController.h"

namespace hayride {
namespace {

// Gives x and z only, to one decimal: a point at x 4.26, z -3 reads (4.3, -3.0), whatever its
// height.
std::string Where(engine::Vector3 p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", p.x, p.z);
    return buffer;
}

}  // namespace

void ConversationTrigger::OnTriggerEnter(engine::Collider& other) {
    // The search goes up through the parents, so a collider on a child of the player counts too.
    if (!other.gameObject().GetComponentInParent<PlayerController>()) return;
    PlayerConversant* player = world().FindObjectOfType<PlayerConversant>(true);
    // A running conversation is left alone; starting another would put the player back at a root
    // node.
    if (AIConverstant* c = conversant.get(); c && player && !player->IsActive()) c->StartConverstation();
}

void RunnerCounter::Start() {
    Show();
    FreeJoystick* joystick = world().FindObjectOfType<FreeJoystick>();
    joystick_ = joystick;
    if (!joystick) return;
    // The first joystick event starts the game, and the hook then removes itself so later input
    // does not start it again.
    startHook_ = joystick->onJoystick.Subscribe([this] {
        if (ActionToStart* start = world().FindObjectOfType<ActionToStart>()) start->StartGame();
        if (FreeJoystick* j = joystick_.get()) j->onJoystick.Unsubscribe(startHook_);
        // Zero marks the hook as gone, which OnDestroy() checks before it unsubscribes.
        startHook_ = 0;
    });
}

void RunnerCounter::OnDestroy() {
    if (FreeJoystick* j = joystick_.get(); j && startHook_) j->onJoystick.Unsubscribe(startHook_);
}

void RunnerCounter::Update() {
    FreeJoystick* j = joystick_.get();
    if (!j) return;
    engine::Transform& t = transform();
    engine::Vector3 p = t.position();
    // Only x is steered, and the clamp comes after the step: with halfWidth 2, a step of 0.3 from
    // 1.9 ends at 2, not 2.2.
    p.x = std::clamp(p.x + j->Horizontal() * steerSpeed * world().clock().delta(), -halfWidth, halfWidth);
    t.setPosition(p);
}

void RunnerCounter::OnTriggerEnter(engine::Collider& other) {
    DecisionGate* gate = other.gameObject().GetComponent<DecisionGate>();
    if (!gate) return;
    int before = count;
    // The gate works in floats, so the result is rounded to the nearest whole number; a count of
    // 10 through an x2 gate becomes 20.
    count = static_cast<int>(std::lround(gate->GetNewValue(static_cast<float>(count))));
    engine::Log::Info("runner: gate " + gate->GetMathOperationText() + std::to_string(gate->gateAmount) +
                      " turns " + std::to_string(before) + " into " + std::to_string(count));
    // Comes after the log line, which still reads the gate's operation and amount.
    gate->Destroy();
    Show();
}

void RunnerCounter::Show() {
    if (engine::WorldText* t = label.get()) t->text = std::to_string(count);
}

void RagdollOnHit::OnCollisionEnter(engine::Collider& other) {
    RagdollController* ragdoll = gameObject().GetComponentInParent<RagdollController>();
    engine::Rigidbody* body = other.attachedRigidbody();
    // A character that is already a ragdoll is not knocked again, and the hit must come from a
    // simulated body because its velocity supplies the push.
    if (!ragdoll || ragdoll->IsRagdoll() || !body || !body->isSimulated()) return;
    // The character's own limbs lie under the ragdoll root and must not set off its fall.
    if (ragdoll->GetRagdollRoot() && other.transform().IsChildOf(*ragdoll->GetRagdollRoot())) return;
    engine::Vector3 push = body->velocity * 0.5f + engine::Vector3{0, lift, 0};
    // This gives every limb the same push, so it has to come before the loop below, which adds to
    // those velocities.
    ragdoll->ToggleRagdoll(true, push);
    // The solver turns no body, so a stack of limbs would stay standing: the higher a limb, the
    // harder it is knocked along the hit, and the character comes apart backwards as it falls.
    engine::Vector3 along{body->velocity.x, 0, body->velocity.z};
    // A hit with almost no horizontal speed is not normalized, which would divide by nearly zero;
    // its extra knock stays negligible.
    if (along.sqrMagnitude() > 1e-6f) along = along.normalized();
    float feet = transform().position().y;
    // A limb 1.2 units above this object's position gains 1.8 units per second along the hit, and
    // one level with it gains nothing.
    for (engine::Rigidbody* limb : ragdoll->limbRigidbodies())
        limb->velocity += along * (1.5f * (limb->transform().position().y - feet));
}

void Spinner::Update() {
    engine::Transform& t = transform();
    // The turn is scaled by the frame's delta: 90 degrees per second over 0.02 s adds 1.8 degrees.
    t.setRotation(
        engine::Quaternion::AngleAxis(degreesPerSecond * world().clock().delta(), engine::Vector3::up()) *
        t.rotation());
}

void Wanderer::Start() {
    movement_ = gameObject().GetComponent<AIMovement>();
}

void Wanderer::Update() {
    if (!movement_) return;
    // An empty destination means the walk is over, so a new one is picked in this same update.
    if (walking_ && !movement_->currentDestination()) walking_ = false;
    if (!walking_) {
        // If no move could be started, walking_ stays false and the next update tries again. The
        // destination is read for the log only after a success.
        walking_ = movement_->MoveToRandomPointInRadius(radius, 0.8f);
        if (walking_)
            engine::Log::Info("patrol: " + gameObject().name() + " wanders to " +
                              Where(*movement_->currentDestination()));
    }
}

void KitSandboxLog::Start() {
    // Covers the walkers found at start; one created later gets no arrival line.
    for (AIMovement* m : world().FindObjectsOfType<AIMovement>()) {
        // The callback captures a handle to the walker and not this component, and stays silent
        // once the walker's object is gone.
        engine::Handle<engine::GameObject> who(&m->gameObject());
        m->onDestinationReached.Subscribe([who](engine::Vector3 p) {
            if (engine::GameObject* go = who.get())
                engine::Log::Info("patrol: " + go->name() + " reached " + Where(p));
        });
    }
}

void KitSandboxLog::Update() {
    engine::World& w = world();
    if (PlayerConversant* c = w.FindObjectOfType<PlayerConversant>(true)) {
        if (c->IsActive()) conversationSeen_ = true;
        std::string line = c->IsActive() ? c->GetText() : std::string();
        std::string choices;
        // Joins the choices into one string, such as "Yes | No", so a single comparison notices a
        // changed list.
        if (c->IsChoosing())
            for (DialogueNode* n : c->GetChoices()) choices += (choices.empty() ? "" : " | ") + n->text;
        if (!line.empty() && line != lastLine_) engine::Log::Info("dialogue: says " + line);
        if (c->IsChoosing() && choices != lastChoices_) engine::Log::Info("dialogue: choices " + choices);
        // lastLine_ is emptied just below once the conversation is inactive, which keeps the end
        // from being logged on every later update.
        if (!c->IsActive() && conversationSeen_ && !lastLine_.empty()) engine::Log::Info("dialogue: ended");
        lastLine_ = line;
        lastChoices_ = choices;
    }
    for (Laser* laser : w.FindObjectsOfType<Laser>()) {
        engine::LineRenderer* line = laser->lineRenderer.get();
        int beam = line && line->enabled() ? static_cast<int>(std::lround(line->WorldLength())) : 0;
        // The comparison is with the last logged length, not the last frame's: after 20, a beam of
        // 22 is quiet and 23 is logged. Slow drift is therefore still reported once it adds up. A
        // negative lastBeam_ forces a report.
        if (lastBeam_ < 0 || std::abs(beam - lastBeam_) >= 3) {  // a sweep's small changes stay quiet
            engine::Log::Info("laser: beam " + std::to_string(beam));
            lastBeam_ = beam;
        }
        // Only the first laser found is followed, since lastBeam_ holds a single length.
        break;
    }
    for (RagdollController* r : w.FindObjectsOfType<RagdollController>())
        if (r->IsRagdoll() && !ragdollSeen_) {
            // One flag serves all characters, so only the first fall seen is logged.
            ragdollSeen_ = true;
            engine::Log::Info("ragdoll: " + r->gameObject().name() + " falls");
        }
    for (SwipeThrower* s : w.FindObjectsOfType<SwipeThrower>())
        if (s->throws() != lastThrows_) {
            lastThrows_ = s->throws();
            // Adding 0.0f turns a negative zero into a plain zero, which would otherwise print as
            // -0.
            engine::Vector3 f = s->lastForce() + engine::Vector3{0.0f, 0.0f, 0.0f};
            char buffer[96];
            std::snprintf(buffer, sizeof buffer, "throw: force (%.0f, %.0f, %.0f)", f.x + 0.0f, f.y + 0.0f,
                          f.z + 0.0f);
            engine::Log::Info(buffer);
        }
    int activated = 0;
    for (MultiplierPoint* m : w.FindObjectsOfType<MultiplierPoint>()) activated += m->isActivated() ? 1 : 0;
    // The total is compared, so two steps hit between updates give one line: going from 1 to 3
    // logs 3.
    if (activated != lastActivated_)
        engine::Log::Info("runner: multiplier steps hit " + std::to_string(activated));
    lastActivated_ = activated;
    int finished = 0;
    for (AIController* a : w.FindObjectsOfType<AIController>()) finished += a->finished() ? 1 : 0;
    if (finished != lastFinished_) engine::Log::Info("patrol: routes finished " + std::to_string(finished));
    lastFinished_ = finished;
}

}  // namespace hayride
