#include "engine/assets/BuildList.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/assets/SceneLoader.h"
#include "engine/io/AtomicFile.h"

namespace engine {
namespace {

// Why a scene path of the list may not be opened, or empty when it names a file inside the assets
// folder: relative, not climbing out after normalising, and not led out by a symbolic link inside.
std::string PathFault(const std::string& assetsFolder, const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return "is empty";
    if (path.find('\0') != std::string::npos) return "holds a NUL";
    if (path.front() == '/') return "is absolute";
    const fs::path normal = fs::path(path).lexically_normal();
    if (normal.empty() || *normal.begin() == "..") return "leaves the assets folder";
    std::error_code error;
    const fs::path root = fs::weakly_canonical(assetsFolder, error);
    if (error) return {};  // the open that follows says what is wrong with the folder
    const fs::path target = fs::weakly_canonical(root / normal, error);
    if (error) return {};
    const fs::path inside = target.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..")
        return "leads out of the assets folder through a symbolic link";
    return {};
}

}  // namespace

Result<BuildList> BuildList::Load(const std::string& assetsFolder) {
    const std::string file = assetsFolder + "/build.json";
    // Bounded like a scene file: a FIFO or a huge file in its place fails at once.
    const Result<std::vector<std::uint8_t>> read = ReadFile(file, kMaxSceneBytes);
    if (!read) {
        return Error::Of(file + ": cannot read the build list (" + read.error().message + ")");
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(read.value().begin(), read.value().end(), nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        return Error::Of(file + ": " + e.what());
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        return Error::Of(file + ": expected { \"scenes\": [ { \"name\", \"path\" }, ... ] }");
    }
    BuildList list;
    for (const char* key : {"scenes", "sandboxes"}) {
        if (!doc.contains(key)) continue;
        if (!doc[key].is_array()) {
            return Error::Of(file + ": \"" + key + "\" must be a list");
        }
        auto& entries = key[1] == 'c' ? list.scenes : list.sandboxes;
        for (const auto& s : doc[key]) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("path") ||
                !s["path"].is_string()) {
                return Error::Of(file + ": every scene needs a \"name\" and a \"path\" string");
            }
            const std::string name = s["name"].get<std::string>();
            const std::string path = s["path"].get<std::string>();
            if (std::string fault = PathFault(assetsFolder, path); !fault.empty()) {
                return Error::Of(file + ": " + key + "[" + std::to_string(entries.size()) + "] " +
                                 nlohmann::json(name).dump() + ": path " + nlohmann::json(path).dump() + " " +
                                 fault);
            }
            entries.push_back({name, assetsFolder + "/" + path});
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
