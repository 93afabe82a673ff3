/*
 * Returns a reference to the stored override if there is one, otherwise to the build's string.
 */
#include "engine/io/AppVersion.h"

#ifndef HAYRIDE_APP_VERSION
#error "HAYRIDE_APP_VERSION must be defined by the build"
#endif

namespace engine {
namespace {

// Being local to the function, it is constructed on first use, whatever the order of static
// initialisation.
std::optional<std::string>& versionOverride() {
    static std::optional<std::string> version;
    return version;
}

}  // namespace

const std::string& AppVersion() {
    static const std::string buildVersion = HAYRIDE_APP_VERSION;
    const auto& overridden = versionOverride();
    return overridden ? *overridden : buildVersion;
}

void SetAppVersionOverride(std::optional<std::string> version) {
    versionOverride() = std::move(version);
}

}  // namespace engine
