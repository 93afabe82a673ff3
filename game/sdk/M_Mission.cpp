/*
 * Sends mission reports to the SDK: the start by itself from Start, the completion when
 * FinishScene is called.
 */
#include "game/sdk/M_Mission.h"

#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/services/Analytics.h"

namespace hayride {

void M_Mission::Start() {
    world().services().sdk().MissionStarted(1, {{"StartGame", "PlayScene"}});
}

void M_Mission::FinishScene() {
    const engine::Scene* active = world().system<engine::SceneManager>().GetActiveScene();
    // With no active scene, the index of this component's own scene is sent instead; index 3 goes
    // out as "3".
    const std::string index = std::to_string(active ? active->buildIndex() : scene().buildIndex());
    world().services().sdk().MissionComplete({{"LevelComplete", index}});
}

}  // namespace hayride
