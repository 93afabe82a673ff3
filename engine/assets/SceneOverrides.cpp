/*
 * Patches a parsed scene description in place. The overrides are first taken out of the document,
 * then each id is looked up in the object tree and its changes are written over the JSON found
 * there. A bad entry adds an error and is skipped while the rest still apply, so one pass reports
 * several mistakes and the caller must check errors before using the document.
 */
#include "engine/assets/SceneOverrides.h"

#include <set>

namespace engine {
namespace {

using json = nlohmann::json;

// The object description (plain or a template instance) carrying id, searched depth first.
json* FindById(json& objects, const std::string& id) {
    // Returns the first match, a parent before its children. An object with a missing or
    // non-string id is still searched for children; a value that is not an array counts as empty.
    if (!objects.is_array()) return nullptr;
    for (json& o : objects) {
        if (!o.is_object()) continue;
        if (auto it = o.find("id"); it != o.end() && it->is_string() && it->get<std::string>() == id)
            return &o;
        if (auto c = o.find("children"); c != o.end())
            if (json* found = FindById(*c, id)) return found;
    }
    return nullptr;
}

}  // namespace

void ApplyOverrides(json& doc, const std::string& fileLabel, std::vector<std::string>& errors) {
    auto it = doc.find("overrides");
    if (it == doc.end()) return;
    // Moved out before the erase, which destroys the member that the iterator points to.
    json overrides = std::move(*it);
    doc.erase("overrides");
    if (!overrides.is_object()) {
        errors.push_back(fileLabel + ": overrides: expected an object of object id to changes");
        return;
    }
    static const std::set<std::string> kPoseKeys{"position", "rotation", "scale", "active"};
    for (auto& [id, changes] : overrides.items()) {
        std::string label = fileLabel + ": overrides: " + id;
        // The contains check matters: operator[] on a missing key would insert a null "objects"
        // into the document.
        json* target = doc.contains("objects") ? FindById(doc["objects"], id) : nullptr;
        if (!target) {
            errors.push_back(label + ": no object with this id");
            continue;
        }
        if (!changes.is_object()) {
            errors.push_back(label + ": expected an object of changes");
            continue;
        }
        for (auto& [key, value] : changes.items()) {
            if (kPoseKeys.count(key)) {
                (*target)[key] = value;
            } else if (key == "components" && value.is_object()) {
                json* components = target->contains("components") ? &(*target)["components"] : nullptr;
                for (auto& [type, fields] : value.items()) {
                    json* component = nullptr;
                    // There is no early exit, so among several components of one type the last
                    // receives the fields.
                    if (components && components->is_array())
                        for (json& c : *components)
                            if (c.is_object() && c.value("type", std::string()) == type) component = &c;
                    if (!component) {
                        errors.push_back(label + ": no component " + type);
                    } else if (!fields.is_object()) {
                        errors.push_back(label + ": " + type + ": expected an object of field values");
                    } else {
                        // Fields not named here keep their values; a named one is replaced whole,
                        // arrays and nested objects included.
                        for (auto& [field, v] : fields.items()) (*component)[field] = v;
                    }
                }
            } else {
                errors.push_back(label + ": cannot override '" + key + "'");
            }
        }
    }
}

}  // namespace engine
