/*
 * Fills a type registry with the player components, binding names to members. The registry serves
 * more than scene data: SaveableEntity looks up a component's saved record in it by type name, and
 * SaveSchema gathers the file's record types from the same declarations. A changed saved
 * declaration therefore changes both capturing and reading.
 */
#include "game/player/PlayerTypes.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/player/FreeJoystick.h"
#include "game/player/HarvestablePointer.h"
#include "game/player/MovementDirectionPointer.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovement.h"
#include "game/saving/SaveRecords.h"

namespace hayride {

void RegisterPlayerTypes(engine::TypeRegistry& r) {
    // RegisterJoystickFields hands the registration back, so the game's own field and methods are
    // chained onto it.
    engine::RegisterJoystickFields(r.Register<FreeJoystick>("FreeJoystick"))
        .Field("isJoystickOn", &FreeJoystick::isJoystickOn)
        .Method("ToggleJoystick", &FreeJoystick::ToggleJoystick)
        .Method("Activate", &FreeJoystick::Activate)
        .Method("Deactivate", &FreeJoystick::Deactivate);
    r.Register<PlayerController>("PlayerController");
    r.Register<HarvestablePointer>("HarvestablePointer")
        .Field("pointer", &HarvestablePointer::pointer)
        .Field("remainingCountToEnable", &HarvestablePointer::remainingCountToEnable)
        .Field("distanceThresholdToHarvestable", &HarvestablePointer::distanceThresholdToHarvestable);
    // The type name is also the key of this component's record in the save file. Under another
    // name, records already saved would no longer be found and would be logged as belonging to no
    // component. SavedMisfit returns an empty string for a pose that fits, otherwise the reason.
    r.Register<PlayerMovement>("PlayerMovement")
        .Field("movementEffect", &PlayerMovement::movementEffect)
        .Field("movementSpeed", &PlayerMovement::movementSpeed)
        .Field("rotationSpeed", &PlayerMovement::rotationSpeed)
        .Field("relativeToCamera", &PlayerMovement::relativeToCamera)
        .Field("savePosition", &PlayerMovement::savePosition)
        .Saved(std::string(kMovementSaveDataType),
               {{"position", std::string(kSerializableVector3Type), &PlayerMovement::SavedPosition,
                 &PlayerMovement::RestorePosition},
                {"rotation", std::string(kSerializableVector3Type), &PlayerMovement::SavedRotation,
                 &PlayerMovement::RestoreRotation}})
        .SavedWhen(&PlayerMovement::savePosition)
        .CheckSaved(&PlayerMovement::SavedMisfit);
    r.Register<MovementDirectionPointer>("MovementDirectionPointer")
        .Field("pointer", &MovementDirectionPointer::pointer)
        .Field("isPointerUsed", &MovementDirectionPointer::isPointerUsed);
}

}  // namespace hayride
