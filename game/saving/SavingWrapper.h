#pragma once
// The scene's save front: fixes the file name, loads at the scene's restore point (after every Awake
// of the loading scene, before any Start) and saves when the app is paused or resumed.

#include "engine/scene/Component.h"

namespace hayride {

class SavingSystem;

class SavingWrapper : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(SavingWrapper, engine::Component);
    static constexpr const char* defaultSaveFile = "save";

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    void Save();
    void Load();
    void Delete();

private:
    SavingSystem& system() const;
};

}  // namespace hayride
