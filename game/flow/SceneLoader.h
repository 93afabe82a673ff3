#pragma once
// Scene loads by name or build index for buttons and loaders, including the configured main menu.
// Every load is a single-scene load: the new scene replaces all loaded scenes.
// Not the engine's scene-data reader (engine/assets/SceneLoader.h), which builds scenes from JSON.

#include <memory>
#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/scene/Component.h"

namespace hayride {

class SceneLoader : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(SceneLoader, engine::Component);
    // Scenes (scene data): a scene name of the build
    std::string mainMenu;

    // Loads the scene named mainMenu at the end of the frame.
    void LoadMainMenu();
    // Loads the named build scene at the end of the frame; an unknown name logs an error.
    void LoadScene(const std::string& sceneName);
    // Starts a background load of a build scene, switched in as soon as its data is read. Virtual so
    // that a loading screen can be driven by another source of operations (tests script the progress).
    virtual std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(int sceneIndex);
};

}  // namespace hayride
