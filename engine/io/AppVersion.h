#pragma once
// The application's version string, taken from the build (the CMake project version).

#include <optional>
#include <string>

namespace engine {

// The build's version (for example "0.1.0"), or the override while one is set. Valid until the next
// SetAppVersionOverride.
const std::string& AppVersion();
// Replaces the reported version (tests and the simulator use it to simulate an update); nullopt
// restores the build's version. Not thread-safe.
void SetAppVersionOverride(std::optional<std::string> version);

}  // namespace engine
