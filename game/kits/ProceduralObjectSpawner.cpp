/*
 * Start() places the copies one after another, each z built on the one before, and then raises
 * onSpawnComplete with the final z. If no copy is asked for, the event carries lastPositionZ as it
 * stood.
 */
#include "game/kits/ProceduralObjectSpawner.h"

#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace hayride {

void ProceduralObjectSpawner::Start() {
    if (objectToSpawn) SpawnObjects();
}

engine::Quaternion ProceduralObjectSpawner::GetRandomSpawnRotation() {
    float degrees = world().random().Range(0.0f, 360.0f);
    return engine::Quaternion::AngleAxis(degrees, engine::Vector3::up());
}

void ProceduralObjectSpawner::SpawnObjects() {
    for (int i = 0; i < spawnAmount; ++i) {
        float x = world().random().Range(-horizontalConstraint, horizontalConstraint);
        float gap = world().random().Range(minDistance, maxDistance);
        // The first copy ignores its gap, though the gap is still drawn from the random sequence.
        // With initialZ 1 and later gaps of 4 and 6, the copies stand at z 1, 5 and 11.
        float z = i == 0 ? initialZ : lastPositionZ + gap;
        lastPositionZ = z;
        engine::Quaternion rotation = GetRandomSpawnRotation();
        engine::GameObject* holder = objectsHolder.get();
        if (objectToSpawn)
            objectToSpawn.prefab->Instantiate(scene(), holder ? &holder->transform() : nullptr, {x, 0, z},
                                              rotation);
    }
    onSpawnComplete.Raise(lastPositionZ);
}

}  // namespace hayride
