#pragma once
// A scene's "overrides": changes to objects that its included parts bring in, found by object id and
// applied to the expanded scene description before it is built. A level reuses a part (the vehicle,
// the stations) and places or keys it for itself:
//
//   "overrides": {
//     "vehicle": { "position": [2, 0, -4],
//                  "components": { "Corvel.Saving.SaveableEntity": { "uniqueIdentifier": "vehicle-2" } } }
//   }
//
// "position", "rotation", "scale" and "active" replace the object's own; "components" merges the
// given fields into the object's component of each named type. An unknown id, key or component type
// is an error naming the file and the id.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Applies and removes doc's "overrides" (absent: nothing happens); errors are appended.
void ApplyOverrides(nlohmann::json& doc, const std::string& fileLabel, std::vector<std::string>& errors);

}  // namespace engine
