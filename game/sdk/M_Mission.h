#pragma once
// Reports the level's progression to the publisher's SDK: mission 1 started at every level start,
// and mission complete with the active scene's build index when the completion screen opens.

#include "engine/scene/Component.h"

namespace hayride {

class M_Mission : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(M_Mission, engine::Component);
    // Mission started, number 1 whatever the level, with "StartGame" -> "PlayScene".
    void Start() override;
    // Mission complete with "LevelComplete" -> the active scene's build index as decimal text.
    void FinishScene();
};

}  // namespace hayride
