/*
 * Builds one warning line per finding; the overload for a component looks up its entity and passes
 * the text on, then tells the world's saving system to count it.
 */
#include "game/saving/SaveFinding.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/saving/SaveableEntity.h"
#include "game/saving/SavingSystem.h"

namespace hayride {

void LogSaveFinding(const std::string& entity, const std::string& component, const std::string& what) {
    std::string line(kSaveFindingPrefix);
    line += "entity '" + entity + "'";
    if (!component.empty()) line += ", component '" + component + "'";
    engine::Log::Warning(line + ": " + what);
}

void LogSaveFinding(const engine::Component& component, const std::string& what) {
    const auto* entity = component.gameObject().GetComponent<SaveableEntity>();
    // An object without a SaveableEntity goes by its own name.
    LogSaveFinding(entity ? entity->GetUniqueIdentifier() : component.gameObject().name(),
                   component.typeName(), what);
    // In a world without a saving system the line is logged and nothing is counted.
    if (auto* saving = component.world().FindObjectOfType<SavingSystem>(true)) saving->CountClamped();
}

}  // namespace hayride
