#include "apps/hayride-save/SceneCheck.h"

#include <stdlib.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>
#include <map>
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
#include "engine/scene/World.h"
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

// What loading one level over the save gave.
struct LevelRun {
    bool restores = false;              // the scene has a saving system, so it restores the save
    std::set<std::string> entities;     // its saveable entities' identifiers
    std::vector<std::string> findings;  // what the game reported about the save, without the prefix
};

void CollectEntities(const engine::Transform& root, std::set<std::string>& ids, bool& restores) {
    std::vector<SaveableEntity*> entities;
    root.gameObject().GetComponentsInChildren(entities, true);
    for (SaveableEntity* e : entities) ids.insert(e->GetUniqueIdentifier());
    std::vector<SavingSystem*> systems;
    root.gameObject().GetComponentsInChildren(systems, true);
    restores = restores || !systems.empty();
}

// Loads build scene `index` over a copy of the save in `folder` as a game launch does and plays one
// frame (restore, then every Start).
LevelRun RunLevel(const engine::BuildList& build, int index, const std::string& folder,
                  const std::vector<std::uint8_t>& saveBytes, std::string& error) {
    LevelRun run;
    // A fresh copy for each level: a load may set a file aside.
    const std::string savePath = folder + "/save" + SavingSystem::kExtension;
    if (engine::Result<void> written = engine::WriteFileAtomically(savePath, saveBytes); !written) {
        error = "cannot copy the save to " + savePath + ": " + written.error().message;
        return run;
    }

    engine::Log::Sink previous = engine::Log::SetSink([&run](engine::Log::Level level, std::string_view m) {
        if (level != engine::Log::Level::Info && m.starts_with(kSaveFindingPrefix))
            run.findings.emplace_back(m.substr(kSaveFindingPrefix.size()));
    });
    try {
        engine::World world{engine::StandardSystems()};
        world.services().dataFolder = folder;
        // A launch after an earlier one of this version: no first-launch wipe, no level played yet.
        world.services().prefs().SetString("current_version", engine::AppVersion());
        auto& manager = world.system<engine::SceneManager>();
        manager.SetBuildList(build);
        if (engine::Scene* scene = manager.LoadSceneNow(index)) {
            for (engine::Transform* root : scene->roots()) CollectEntities(*root, run.entities, run.restores);
            world.Tick(1.0f / 60.0f);
        } else {
            error = "scene " + std::to_string(index) + " does not load";
        }
    } catch (const std::exception& e) {
        run.findings.push_back(std::string("the level stops with this save: ") + e.what());
    }
    engine::Log::SetSink(std::move(previous));
    return run;
}

// The identifiers of the saveable entities of build scene `index`, read without waking it.
std::set<std::string> ReadEntities(const engine::BuildList& build, int index, std::string& error) {
    engine::World world{engine::StandardSystems()};
    auto& manager = world.system<engine::SceneManager>();
    manager.SetBuildList(build);
    engine::SceneLoadResult read = manager.ReadScene(index);
    std::set<std::string> ids;
    bool restores = false;
    if (!read.ok()) {
        error = "scene " + std::to_string(index) + " does not load:";
        for (const std::string& e : read.error().Lines()) error += "\n  " + e;
        return ids;
    }
    for (engine::Transform* root : read.value()->roots()) CollectEntities(*root, ids, restores);
    return ids;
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
    auto build = engine::BuildList::Load(assetsFolder);
    if (!build) {
        result.error = build.error().message;
        return result;
    }
    const int count = static_cast<int>(build->scenes.size());

    // The build lists the loader first, then the levels.
    std::vector<int> levels;
    for (int i = 1; i < count; ++i) levels.push_back(i);
    std::vector<int> targets = levels;
    result.checked = "every level (" + SceneList(levels) + ")";
    if (scene) {
        if (*scene >= count) {
            result.error =
                "no scene " + std::to_string(*scene) + " in the build (0.." + std::to_string(count - 1) + ")";
            return result;
        }
        if (*scene == 0) {
            result.error = "scene 0 (" + build->scenes.front().name + ") is not a level: it restores no save";
            return result;
        }
        targets = {*scene};
        result.checked = "scene " + std::to_string(*scene);
    }

    TemporaryFolder folder;
    if (folder.path().empty()) {
        result.error = "cannot make a temporary folder";
        return result;
    }
    // The same finding in several levels (a record of an entity they share) is one line.
    std::vector<std::pair<std::string, std::vector<int>>> findings;
    std::map<int, std::set<std::string>> entities;  // of each level looked at
    for (int index : targets) {
        LevelRun run = RunLevel(*build, index, folder.path(), saveBytes, result.error);
        if (!result.error.empty()) return result;
        if (!run.restores) {
            result.error = "scene " + std::to_string(index) + " (" +
                           build->scenes[static_cast<size_t>(index)].name +
                           ") has no saving system: it restores no save";
            return result;
        }
        for (std::string& line : run.findings) {
            auto same =
                std::find_if(findings.begin(), findings.end(), [&](auto& f) { return f.first == line; });
            if (same == findings.end())
                findings.emplace_back(std::move(line), std::vector<int>{index});
            else if (same->second.back() != index)
                same->second.push_back(index);
        }
        entities[index] = std::move(run.entities);
    }
    for (auto& [line, where] : findings) result.misfits.push_back(SceneList(where) + ": " + line);

    // Entities the checked levels do not hold: the game keeps their records untouched.
    for (const engine::nrbf::MapEntry& entity : root) {
        auto holds = [&](int i) {
            if (!entities.contains(i)) entities[i] = ReadEntities(*build, i, result.error);
            return entities[i].contains(entity.key);
        };
        if (std::any_of(targets.begin(), targets.end(), holds)) continue;
        if (!scene) {
            result.misfits.push_back("entity '" + entity.key + "': no level of the build holds it");
            continue;
        }
        std::vector<int> elsewhere;
        std::copy_if(levels.begin(), levels.end(), std::back_inserter(elsewhere), holds);
        if (!result.error.empty()) return result;
        if (elsewhere.empty())
            result.misfits.push_back(result.checked + ": entity '" + entity.key +
                                     "': no level of the build holds it");
        else
            result.misfits.push_back(result.checked + ": entity '" + entity.key + "': not in this scene (" +
                                     SceneList(elsewhere) + " holds it; check with --assets)");
    }
    return result;
}

}  // namespace hayride::savecheck
