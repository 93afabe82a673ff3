#pragma once
// One harvester volume of the vehicle (a trigger): reports every crop item that enters it.

#include "engine/scene/Component.h"

namespace hayride {

class HarvestersManager;

class Harvester : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(Harvester, engine::Component);
    engine::Handle<HarvestersManager> harvestersManager;  // found on wake

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace hayride
