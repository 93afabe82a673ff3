#pragma once
// One log line for each thing found in the save file that the game could not take as it was: which
// entity and component, what was found and what was done instead. Every line starts with "save: "
// and is a warning; `hayride-save check --scene` reports the same lines.

#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace hayride {

inline constexpr std::string_view kSaveFindingPrefix = "save: ";

void LogSaveFinding(const std::string& entity, const std::string& component, const std::string& what);
// For a component of a saveable object that took its record only after changing it (clamped into
// what the scene holds): the entity is its object's SaveableEntity identifier, and the change counts
// as a misfit of the world's saving system, so the file as found is kept aside before it is saved over.
void LogSaveFinding(const engine::Component& component, const std::string& what);

}  // namespace hayride
