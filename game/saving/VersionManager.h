#pragma once
// Compares the running app version with the stored one (as text) and stores the running one on start
// when they differ.

#include <string>

#include "engine/scene/Component.h"

namespace hayride {

class PlayerPrefsManager;

class VersionManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(VersionManager, engine::Component);
    engine::Handle<PlayerPrefsManager> playerPrefsManager;

    void Start() override;
    bool HasSavedVersion() const;
    // Whether the running version differs from the stored one ("" when none is stored).
    bool IsNewer() const;

private:
    bool IsNewer(std::string& currentVersion) const;
    std::string GetCurrentVersion() const;
    void UpdateVersion();
};

}  // namespace hayride
