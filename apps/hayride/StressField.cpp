/*
 * Fills a square grid row by row with boxes, all children of one root object.
 */
#include "apps/hayride/StressField.h"

#include <cmath>

#include "engine/anim/MeshRenderer.h"
#include "engine/scene/World.h"

namespace hayride::app {

void AddStressField(engine::World& world, int count) {
    engine::Scene* scene = world.activeScene();
    if (!scene || count <= 0) return;
    // Rounded up so that every box fits: 10 boxes give a side of 4, filling rows of 4, 4 and 2.
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float spacing = 0.45f;
    engine::GameObject& root = scene->CreateObject("Stress Field");
    for (int i = 0; i < count; ++i) {
        engine::GameObject& go = scene->CreateObject("Stress Crop", &root.transform());
        // With a side of 4, x runs from -0.9 to 0.45.
        float x = (static_cast<float>(i % side) - static_cast<float>(side) * 0.5f) * spacing;
        float z = (static_cast<float>(i / side) - static_cast<float>(side) * 0.5f) * spacing;
        // Half the 0.7 height scale, which puts the base of a unit box at y = 0.
        go.transform().setLocalPosition({x, 0.35f, z});
        go.transform().setLocalScale({0.25f, 0.7f, 0.25f});
        auto& mr = go.AddComponent<engine::MeshRenderer>();
        mr.mesh = engine::PrimitiveMesh::Box;
        mr.material().color = {0.96f, 0.8f, 0.26f, 1.0f};
    }
}

}  // namespace hayride::app
