#include "apps/hayride-save/SceneCheck.h"

#include <stdlib.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "apps/common/AppSetup.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/io/AppVersion.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/MemoryPreferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Screen.h"
#include "engine/world/StandardSystems.h"
#include "game/saving/SaveFinding.h"
#include "game/saving/SaveableEntity.h"
#include "game/saving/SavingSystem.h"

namespace hayride::savecheck {
namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "hayride-save-check-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// What one scene of the build holds for saving, read without waking it.
struct SceneSaving {
    bool level = false;              // it has a saving system, so a load restores the save
    std::set<std::string> entities;  // its saveable entities' identifiers
};

std::vector<SceneSaving> ReadBuild(engine::SceneManager& manager, std::string& error) {
    std::vector<SceneSaving> out(static_cast<size_t>(manager.sceneCountInBuildSettings()));
    for (int i = 0; i < manager.sceneCountInBuildSettings(); ++i) {
        engine::SceneLoadResult read = manager.ReadScene(i);
        if (!read.ok()) {
            error = "scene " + std::to_string(i) + " does not load:";
            for (const std::string& e : read.errors) error += "\n  " + e;
            return {};
        }
        for (engine::Transform* root : read.scene->roots()) {
            std::vector<SavingSystem*> systems;
            root->gameObject().GetComponentsInChildren(systems, true);
            std::vector<SaveableEntity*> entities;
            root->gameObject().GetComponentsInChildren(entities, true);
            out[static_cast<size_t>(i)].level = out[static_cast<size_t>(i)].level || !systems.empty();
            for (SaveableEntity* e : entities) out[static_cast<size_t>(i)].entities.insert(e->GetUniqueIdentifier());
        }
    }
    return out;
}

// Loads build scene `index` over the save at savePath's folder as a game launch does and plays one
// frame; returns what the restore and the Starts reported about the save, without the prefix.
std::vector<std::string> RestoreFindings(const engine::BuildList& build, int index, const std::string& folder,
                                         const std::vector<std::uint8_t>& saveBytes, std::string& error) {
    // A fresh copy for each level: a load may set a file aside.
    const std::string savePath = folder + "/save" + SavingSystem::kExtension;
    if (engine::IoStatus written = engine::WriteFileAtomically(savePath, saveBytes); !written) {
        error = "cannot copy the save to " + savePath + ": " + written.error;
        return {};
    }
    engine::SetCurrentDataFolder(folder);
    // A launch after an earlier one of this version: no first-launch wipe, no level played yet.
    engine::Preferences::SetCurrent(std::make_unique<engine::MemoryPreferences>());
    engine::Preferences::Current().SetString("current_version", engine::AppVersion());
    engine::Screen::Reset();

    std::vector<std::string> findings;
    engine::Log::Sink previous = engine::Log::SetSink([&findings](engine::Log::Level level, std::string_view m) {
        if (level != engine::Log::Level::Info && m.starts_with(kSaveFindingPrefix))
            findings.emplace_back(m.substr(kSaveFindingPrefix.size()));
    });
    try {
        engine::World world{engine::StandardSystems()};
        auto& manager = world.system<engine::SceneManager>();
        manager.SetBuildList(build);
        if (!manager.LoadSceneNow(index))
            error = "scene " + std::to_string(index) + " does not load";
        else
            world.Tick(1.0f / 60.0f);
    } catch (const std::exception& e) {
        findings.push_back(std::string("the level stops with this save: ") + e.what());
    }
    engine::Log::SetSink(std::move(previous));
    return findings;
}

std::string SceneList(const std::vector<int>& scenes) {
    std::string out = scenes.size() == 1 ? "scene " : "scenes ";
    for (size_t i = 0; i < scenes.size(); ++i) out += (i ? ", " : "") + std::to_string(scenes[i]);
    return out;
}

}  // namespace

SceneCheckResult CheckAgainstScenes(const std::vector<std::uint8_t>& saveBytes, const engine::nrbf::Map& root,
                                    const std::string& assetsFolder, std::optional<int> scene) {
    SceneCheckResult result;
    app::RegisterAllTypes();
    auto build = engine::BuildList::Load(assetsFolder, result.error);
    if (!build) return result;

    std::vector<SceneSaving> scenes;
    {
        engine::World world{engine::StandardSystems()};
        auto& manager = world.system<engine::SceneManager>();
        manager.SetBuildList(*build);
        scenes = ReadBuild(manager, result.error);
        if (!result.error.empty()) return result;
    }
    std::vector<int> levels;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].level) levels.push_back(static_cast<int>(i));

    std::vector<int> targets;
    if (scene) {
        if (*scene < 0 || *scene >= static_cast<int>(scenes.size())) {
            result.error = "no scene " + std::to_string(*scene) + " in the build (0.." +
                           std::to_string(static_cast<int>(scenes.size()) - 1) + ")";
            return result;
        }
        if (!scenes[static_cast<size_t>(*scene)].level) {
            result.error = "scene " + std::to_string(*scene) + " (" + build->scenes[static_cast<size_t>(*scene)].name +
                           ") is not a level: it restores no save";
            return result;
        }
        targets = {*scene};
        result.checked = "scene " + std::to_string(*scene);
    } else {
        targets = levels;
        result.checked = "every level (" + SceneList(levels) + ")";
    }

    TemporaryFolder folder;
    if (folder.path().empty()) {
        result.error = "cannot make a temporary folder";
        return result;
    }
    // The same finding in several levels (a record of an entity they share) is one line.
    std::vector<std::pair<std::string, std::vector<int>>> findings;
    for (int index : targets) {
        for (std::string& line : RestoreFindings(*build, index, folder.path(), saveBytes, result.error)) {
            auto same = std::find_if(findings.begin(), findings.end(), [&](auto& f) { return f.first == line; });
            if (same == findings.end())
                findings.emplace_back(std::move(line), std::vector<int>{index});
            else if (same->second.back() != index)
                same->second.push_back(index);
        }
        if (!result.error.empty()) return result;
    }
    for (auto& [line, where] : findings) result.misfits.push_back(SceneList(where) + ": " + line);

    // Entities the checked levels do not hold: the game keeps their records untouched.
    for (const engine::nrbf::MapEntry& entity : root) {
        auto holds = [&](int i) { return scenes[static_cast<size_t>(i)].entities.contains(entity.key); };
        if (std::any_of(targets.begin(), targets.end(), holds)) continue;
        std::vector<int> elsewhere;
        std::copy_if(levels.begin(), levels.end(), std::back_inserter(elsewhere), holds);
        if (!scene)
            result.misfits.push_back("entity '" + entity.key + "': no level of the build holds it");
        else if (elsewhere.empty())
            result.misfits.push_back(result.checked + ": entity '" + entity.key +
                                     "': no level of the build holds it");
        else
            result.misfits.push_back(result.checked + ": entity '" + entity.key + "': not in this scene (" +
                                     SceneList(elsewhere) + " holds it; check with --assets)");
    }
    return result;
}

}  // namespace hayride::savecheck
