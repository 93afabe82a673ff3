#pragma once
// Start-up shared by the apps: registering every component type, opening the data folder and the
// preferences store in it.

#include <string>

#include "engine/io/DataFolder.h"
#include "engine/scene/WorldServices.h"

namespace hayride::app {

// Registers the engine's and the game's component types in the global registry (once).
void RegisterAllTypes();

// Opens the data folder (the override, else the platform default), locks it into lock (another
// process using it is an error) and gives services the folder and the file-backed preferences store
// in it. The caller holds lock as long as it uses the folder.
engine::Result<void> SetUpStorage(const std::string& dataDirOverride, engine::DataFolderLock& lock,
                                  engine::WorldServices& services);

}  // namespace hayride::app
