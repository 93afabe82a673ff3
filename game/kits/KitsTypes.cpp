/*
 * Ties the dialogue, patrol, runner, gameplay and sandbox components to the names by which the
 * type registry knows them. RegisterKitsTypes is the one entry point: a Register call names a
 * type, and the Field calls chained to it pair a data name with a member pointer or, for one
 * field, with a reading function. The two specialisations before it supply the value names of an
 * enum and the field names of a small struct.
 */
#include "game/kits/KitsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/kits/AIController.h"
#include "game/kits/AIConverstant.h"
#include "game/kits/AIMovement.h"
#include "game/kits/AnimationController.h"
#include "game/kits/DecisionGate.h"
#include "game/kits/Dialogue.h"
#include "game/kits/DialogueUI.h"
#include "game/kits/Laser.h"
#include "game/kits/MultiplierPoint.h"
#include "game/kits/Path.h"
#include "game/kits/PlatformMover.h"
#include "game/kits/PlayerConversant.h"
#include "game/kits/ProceduralObjectSpawner.h"
#include "game/kits/RagdollController.h"
#include "game/kits/SandboxPieces.h"
#include "game/kits/SwipeThrower.h"
#include "game/kits/Waypoint.h"

namespace engine {

// A specialisation has to be declared in the template's namespace and before the first use that
// would instantiate it, so both stand in engine and above RegisterKitsTypes.
template <>
struct EnumNames<hayride::MathOperation> {
    // The compiler does not compare the strings with the enumerators: a new MathOperation value
    // has no name here until its pair is added.
    static constexpr std::pair<hayride::MathOperation, const char*> names[] = {
        {hayride::MathOperation::Addition, "Addition"},
        {hayride::MathOperation::Subtraction, "Subtraction"},
        {hayride::MathOperation::Multiplication, "Multiplication"},
    };
};

// DwellTime is a plain struct and not a component, so its members are described here instead of
// through a Register call.
template <>
struct StructFields<hayride::DwellTime> {
    // The list is a function-local static: it is built on the first call, and later calls get the
    // same vector.
    static const std::vector<StructField<hayride::DwellTime>>& Get() {
        static const std::vector<StructField<hayride::DwellTime>> fields = {
            BindField("minTime", &hayride::DwellTime::minTime),
            BindField("maxTime", &hayride::DwellTime::maxTime),
        };
        // Returning a reference is sound because the static vector lives until the program ends.
        return fields;
    }
};

}  // namespace engine

namespace hayride {

// The strings are independent of the C++ names. Renaming a member changes only the pointer beside
// its string, while changing a string changes the name under which data must give that field.
void RegisterKitsTypes(engine::TypeRegistry& r) {
    // Dialogue
    r.Register<DialogueNode>("Corvel.Dialogues.DialogueNode")
        .Field("isPlayerSpeaking", &DialogueNode::isPlayerSpeaking)
        .Field("isCorrectPath", &DialogueNode::isCorrectPath)
        .Field("text", &DialogueNode::text)
        .Field("children", &DialogueNode::children);
    // A dialogue is bound as its nodes alone; the links between them are the children field of
    // each node.
    r.Register<Dialogue>("Corvel.Dialogues.Dialogue").Field("nodes", &Dialogue::nodes);
    // The only registration here that binds a method as well as a field, so StartConverstation can
    // be looked up by name. The spelling is the same in the class, the method and the strings, and
    // has to be changed in step.
    r.Register<AIConverstant>("Corvel.Dialogues.AIConverstant")
        .Field("dialogue", &AIConverstant::dialogue)
        .Method("StartConverstation", &AIConverstant::StartConverstation);
    // Only the delay is bound. The current dialogue, the current node and the choosing flag are
    // run state: they begin empty and are filled by StartDialogue.
    r.Register<PlayerConversant>("Corvel.Dialogues.PlayerConversant")
        .Field("secondsToQuit", &PlayerConversant::secondsToQuit);
    // The panel's parts and its two sprite names come from data; the handle to the conversant and
    // the subscription ids are private and stay unbound.
    r.Register<DialogueUI>("Corvel.Dialogues.DialogueUI")
        .Field("choiceRoot", &DialogueUI::choiceRoot)
        .Field("choiceTemplate", &DialogueUI::choiceTemplate)
        .Field("answerHolder", &DialogueUI::answerHolder)
        .Field("answerText", &DialogueUI::answerText)
        .Field("correctChoiceSprite", &DialogueUI::correctChoiceSprite)
        .Field("wrongChoiceSprite", &DialogueUI::wrongChoiceSprite);
    // Patrol AI
    r.Register<Waypoint>("Corvel.AI.Waypoint")
        .Field("waypointTolerance", &Waypoint::waypointTolerance)
        .Field("dwellTime", &Waypoint::dwellTime);
    // No list of points is bound, because Path reads its waypoints from the child objects in child
    // order.
    r.Register<Path>("Corvel.AI.Path")
        .Field("isLoop", &Path::isLoop)
        .Field("showWaypoints", &Path::showWaypoints)
        .Field("waypointRadius", &Path::waypointRadius)
        .Field("waypointColor", &Path::waypointColor)
        .Field("selectedWaypointColor", &Path::selectedWaypointColor)
        .Field("showPath", &Path::showPath)
        .Field("gizmosPathColor", &Path::gizmosPathColor);
    r.Register<AIMovement>("Corvel.AI.AIMovement")
        .Field("canMoveBetweenNavMeshes", &AIMovement::canMoveBetweenNavMeshes);
    // The route is the controller's one bound field.
    r.Register<AIController>("Corvel.AI.AIController").Field("path", &AIController::path);
    r.Register<AnimationController>("Corvel.Animations.AnimationController")
        .Field("forward", &AnimationController::forward)
        .Field("animationDamping", &AnimationController::animationDamping);
    // Runner
    r.Register<MultiplierPoint>("Corvel.Games.Runner.MultiplierPoint")
        .Field("multiplierText", &MultiplierPoint::multiplierText)
        .Field("confettiParent", &MultiplierPoint::confettiParent)
        .Field("multiplierValue", &MultiplierPoint::multiplierValue)
        .Field("raiseAmount", &MultiplierPoint::raiseAmount)
        .Field("raiseSpeed", &MultiplierPoint::raiseSpeed);
    // The class is empty, so there is no field to bind; registering it just gives the marker a
    // name.
    r.Register<PlatformManager>("Corvel.Games.Runner.PlatformManager");
    // The default speed is 0, so a mover whose data leaves this field out stays where it is.
    r.Register<PlatformMover>("Corvel.Games.Runner.PlatformMover").Field("speed", &PlatformMover::speed);
    // lastPositionZ is public too but has no field, since SpawnObjects overwrites it with each
    // copy's z.
    r.Register<ProceduralObjectSpawner>("Corvel.Games.Runner.ProceduralObjectSpawner")
        .Field("objectToSpawn", &ProceduralObjectSpawner::objectToSpawn)
        .Field("objectsHolder", &ProceduralObjectSpawner::objectsHolder)
        .Field("spawnAmount", &ProceduralObjectSpawner::spawnAmount)
        .Field("initialZ", &ProceduralObjectSpawner::initialZ)
        .Field("minDistance", &ProceduralObjectSpawner::minDistance)
        .Field("maxDistance", &ProceduralObjectSpawner::maxDistance)
        .Field("horizontalConstraint", &ProceduralObjectSpawner::horizontalConstraint);
    // Every other field in this function is bound by member pointer; gateAmount goes through a
    // lambda so that its range can be checked as it is read.
    r.Register<DecisionGate>("Corvel.Games.Runner.DecisionGate")
        .Field("gateText", &DecisionGate::gateText)
        .Field("image", &DecisionGate::image)
        .Field("gateSprite", &DecisionGate::gateSprite)
        .Field("gateAmount",
               [](DecisionGate& g, const nlohmann::json& j, engine::FieldContext& ctx) {
                   // The value is stored in the gate first and checked afterwards, so the check
                   // sees the number that was read.
                   engine::FieldCodec<int>::Read(j, g.gateAmount, ctx);
                   // Both ends are allowed: 1 and 100 pass, while 0 and 101 are reported through
                   // the context.
                   if (g.gateAmount < 1 || g.gateAmount > 100) ctx.Fail("must be from 1 to 100");
               })
        .Field("mathOperation", &DecisionGate::mathOperation);
    // Gameplay
    r.Register<Laser>("Corvel.Gameplay.Laser")
        .Field("lineRenderer", &Laser::lineRenderer)
        .Field("isSelfUpdating", &Laser::isSelfUpdating)
        .Field("isActive", &Laser::isActive)
        .Field("defaultLaserLength", &Laser::defaultLaserLength);
    // The limb lists have no field: Awake collects them from ragdollRoot, so that handle decides
    // which bodies and colliders count as limbs.
    r.Register<RagdollController>("Corvel.Gameplay.RagdollController")
        .Field("animator", &RagdollController::animator)
        .Field("rootCollider", &RagdollController::rootCollider)
        .Field("ragdollRoot", &RagdollController::ragdollRoot);
    r.Register<SwipeThrower>("Corvel.Gameplay.SwipeThrower")
        .Field("rigidBody", &SwipeThrower::rigidBody)
        .Field("throwForceXY", &SwipeThrower::throwForceXY)
        .Field("throwForceZ", &SwipeThrower::throwForceZ);
    // Sandbox pieces
    r.Register<ConversationTrigger>("ConversationTrigger")
        .Field("conversant", &ConversationTrigger::conversant);
    // count is both a setting and run state: data gives the starting number, and gates change it
    // from there.
    r.Register<RunnerCounter>("RunnerCounter")
        .Field("count", &RunnerCounter::count)
        .Field("label", &RunnerCounter::label)
        .Field("steerSpeed", &RunnerCounter::steerSpeed)
        .Field("halfWidth", &RunnerCounter::halfWidth);
    r.Register<RagdollOnHit>("RagdollOnHit").Field("lift", &RagdollOnHit::lift);
    r.Register<Spinner>("Spinner").Field("degreesPerSecond", &Spinner::degreesPerSecond);
    r.Register<Wanderer>("Wanderer").Field("radius", &Wanderer::radius);
    // It needs no fields, as it searches the world for the objects it reports on.
    r.Register<KitSandboxLog>("KitSandboxLog");
}

}  // namespace hayride
