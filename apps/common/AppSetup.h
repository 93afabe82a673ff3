#pragma once
// Start-up shared by the apps: registering every component type, opening the data folder and the
// preferences store in it.

#include <string>

namespace hayride::app {

// Registers the engine's and the game's component types in the global registry (once).
void RegisterAllTypes();

// Opens the data folder (the override, else the platform default), makes it current and installs the
// file-backed preferences store in it. Returns an error message, empty on success.
std::string SetUpStorage(const std::string& dataDirOverride);

}  // namespace hayride::app
