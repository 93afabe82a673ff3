#pragma once
// A live world with one scene, its tweens, and helpers to make targets and to run frames of a fixed
// length.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/StandardSystems.h"

namespace engine::testing {

class TweenFixture : public ::testing::Test {
protected:
    Transform& MakeObject(const char* name = "object", Vector3 position = {}) {
        Transform& t = scene.CreateObject(name).transform();
        t.setPosition(position);
        return t;
    }
    RectTransform& MakeRect(const char* name = "rect", Vector2 anchored = {}) {
        GameObject& go =
            scene.CreateObject(name, nullptr, ObjectBirth::Now, std::make_unique<RectTransform>());
        auto& r = static_cast<RectTransform&>(go.transform());
        r.setAnchoredPosition(anchored);
        return r;
    }
    Text& MakeText(const char* name = "text") { return MakeRect(name).gameObject().AddComponent<Text>(); }

    void Frame(float dt) { world.Tick(dt); }
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) world.Tick(dt);
    }
    // A callback that appends tag to the log.
    std::function<void()> Note(std::string tag) {
        return [this, tag = std::move(tag)] { log.push_back(tag); };
    }

    World world{StandardSystems()};
    Scene& scene = world.AddScene(std::make_unique<Scene>("tweens"));
    Tweens& tweens = Tweens::Of(world);
    std::vector<std::string> log;
};

}  // namespace engine::testing
