/*
 * Passes scene requests on to the world's SceneManager, by name or by index; the main menu is an
 * ordinary load by name.
 */
#include "game/flow/SceneLoader.h"

namespace hayride {

void SceneLoader::LoadMainMenu() {
    LoadScene(mainMenu);
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    world().system<engine::SceneManager>().LoadScene(sceneName);
}

std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadSceneAsync(int sceneIndex) {
    return world().system<engine::SceneManager>().LoadSceneAsync(sceneIndex);
}

}  // namespace hayride
