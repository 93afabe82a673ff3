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
    for (const auto& s : doc["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("path") ||
            !s["path"].is_string()) {
            error = file + ": every scene needs a \"name\" and a \"path\" string";
            return std::nullopt;
        }
        list.scenes.push_back(
            {s["name"].get<std::string>(), assetsFolder + "/" + s["path"].get<std::string>()});
    }
    return list;
}

int BuildList::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
