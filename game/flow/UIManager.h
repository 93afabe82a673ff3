#pragma once
// The level's screens: the level label, the completion screen (which pops open) and the fail screen,
// and the in-play interface they replace. Also brings in the scene's reserved UI event system when no
// other one is live.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystemComponent.h"
#include "engine/ui/Text.h"

namespace hayride {

class UIManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(UIManager, engine::Component);
    static constexpr float completePopDuration = 0.5f;  // seconds of the completion screen's pop

    // UI Elements (scene data)
    engine::Handle<engine::EventSystemComponent> eventSystem;  // reserved; on an inactive object
    engine::Handle<engine::GameObject> completeUI;             // inactive until the level is completed
    engine::Handle<engine::GameObject> failUI;                 // inactive until the level is failed
    engine::Handle<engine::Text> levelText;                    // "Level N"
    std::vector<engine::Handle<engine::GameObject>> objectsToHideOnEnd;  // the in-play interface

    // Activates the reserved event system's object when no event system is live.
    void Awake() override;
    // Writes the level label from the scene's LevelManager.
    void Start() override;

    engine::EventSystemComponent* EventSystem() const { return eventSystem.get(); }
    void SetEventSystem(engine::EventSystemComponent* system) { eventSystem = system; }

    // Reports the finished level to the SDK, shows the completion screen, hides the in-play interface
    // and pops the screen to scale 1 from its authored scale.
    void ShowCompleteUI();
    // Shows the fail screen and hides the in-play interface.
    void ShowFailUI();

private:
    void HideInPlayInterface();
    void PopOpen(engine::Transform& screen);
};

}  // namespace hayride
