/*
 * Prepares what must be in place before a world is built: registered component types, and a locked
 * data folder handed over through WorldServices with its preferences store.
 */
#include "apps/common/AppSetup.h"

#include <memory>

#include "engine/io/DataFolder.h"
#include "engine/io/FilePreferences.h"
#include "game/GameTypes.h"

namespace hayride::app {

void RegisterAllTypes() {
    // The qualifier picks the function in the outer namespace; the bare name would find this one
    // and recurse.
    hayride::RegisterAllTypes();
}

engine::Result<void> SetUpStorage(const std::string& dataDirOverride, engine::DataFolderLock& lock,
                                  engine::WorldServices& services) {
    engine::Result<std::string> folder =
        engine::OpenDataFolder(engine::DataFolderSources::FromEnvironment(dataDirOverride));
    if (!folder.ok()) return engine::Error::Of("cannot open the data folder: " + folder.error().message);
    // Before anything in the folder is touched: loading clears leftover temporaries, which would be
    // another process's writes in flight.
    if (engine::Result<void> locked = lock.Acquire(folder.value()); !locked) return locked;
    engine::Result<std::string> prefs = engine::JoinDataPath(folder.value(), engine::kPreferencesFileName);
    if (!prefs.ok()) return prefs.error();
    // Filled in only after every step that can fail, so an error leaves services as it was.
    services.dataFolder = folder.value();
    services.preferences = std::make_shared<engine::FilePreferences>(prefs.value());
    return {};
}

}  // namespace hayride::app
