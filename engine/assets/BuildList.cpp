/*
 * Load reads the build list into two vectors and stops at the first problem with an error that
 * names the file. Entry and IndexOf treat both vectors as one range with the scenes first, so
 * adding a scene shifts the index of every sandbox.
 */
#include "engine/assets/BuildList.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

std::optional<BuildList> BuildList::Load(const std::string& assetsFolder, std::string& error) {
    const std::string file = assetsFolder + "/build.json";
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot open the build list";
        return std::nullopt;
    }
    nlohmann::json doc;
    try {
        // The arguments mean no callback, errors thrown as exceptions, and comments allowed in the
        // JSON.
        doc = nlohmann::json::parse(in, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        error = file + ": " + e.what();
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        error = file + ": expected { \"scenes\": [ { \"name\", \"path\" }, ... ] }";
        return std::nullopt;
    }
    BuildList list;
    // The second letter of the key picks the target list below, so a further key needs its own
    // case there.
    for (const char* key : {"scenes", "sandboxes"}) {
        if (!doc.contains(key)) continue;
        if (!doc[key].is_array()) {
            error = file + ": \"" + key + "\" must be a list";
            return std::nullopt;
        }
        for (const auto& s : doc[key]) {
            // The order matters: a const JSON object must not be indexed with a key it lacks, so
            // contains comes first.
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("path") ||
                !s["path"].is_string()) {
                error = file + ": every scene needs a \"name\" and a \"path\" string";
                return std::nullopt;
            }
            (key[1] == 'c' ? list.scenes : list.sandboxes)
                .push_back({s["name"].get<std::string>(), assetsFolder + "/" + s["path"].get<std::string>()});
        }
    }
    return list;
}

int BuildList::IndexOf(const std::string& name) const {
    // A duplicate name gives the lowest index, so a scene wins over a sandbox.
    for (int i = 0; i < loadableCount(); ++i)
        if (Entry(i)->name == name) return i;
    return -1;
}

const BuildEntry* BuildList::Entry(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= loadableCount()) return nullptr;
    size_t i = static_cast<size_t>(buildIndex);
    // With 3 scenes, index 3 is the first sandbox. The pointer refers into the vector and is lost
    // when that reallocates.
    return i < scenes.size() ? &scenes[i] : &sandboxes[i - scenes.size()];
}

}  // namespace engine
