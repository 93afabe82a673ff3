#include "apps/common/AppSetup.h"

#include <memory>

#include "engine/anim/AnimTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioTypes.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FilePreferences.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

namespace hayride::app {

void RegisterAllTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    if (r.size() > 0) return;
    engine::RegisterPhysicsTypes(r);
    engine::RegisterNavTypes(r);
    engine::RegisterUiTypes(r);
    engine::RegisterAudioTypes(r);
    engine::RegisterAnimTypes(r);
    RegisterGameTypes(r);
}

std::string SetUpStorage(const std::string& dataDirOverride, engine::DataFolderLock& lock,
                         engine::WorldServices& services) {
    engine::PathResult folder =
        engine::OpenDataFolder(engine::DataFolderSources::FromEnvironment(dataDirOverride));
    if (!folder.ok()) return "cannot open the data folder: " + folder.error;
    // Before anything in the folder is touched: loading clears leftover temporaries, which would be
    // another process's writes in flight.
    if (std::string error; !lock.Acquire(folder.path, error)) return error;
    engine::PathResult prefs = engine::JoinDataPath(folder.path, engine::kPreferencesFileName);
    if (!prefs.ok()) return prefs.error;
    services.dataFolder = folder.path;
    services.preferences = std::make_shared<engine::FilePreferences>(prefs.path);
    return {};
}

}  // namespace hayride::app
