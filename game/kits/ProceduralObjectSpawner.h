#pragma once
// Lays copies of a template out along z at random gaps and random x within a constraint, each turned
// at random about the vertical axis, once on start; then tells where the track ends.

#include "engine/assets/FieldCodec.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace hayride {

class ProceduralObjectSpawner : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(ProceduralObjectSpawner, engine::Component);
    // Components
    engine::PrefabRef objectToSpawn;
    engine::Handle<engine::GameObject> objectsHolder;
    // Settings
    int spawnAmount = 1;
    float initialZ = 1.0f;  // the z of the first copy
    float minDistance = 0.0f, maxDistance = 0.0f;
    float horizontalConstraint = 0.0f;

    engine::Event<float> onSpawnComplete;  // the z of the last copy
    float lastPositionZ = 0.0f;

    void Start() override;
    void SpawnObjects();

private:
    engine::Quaternion GetRandomSpawnRotation();
};

}  // namespace hayride
