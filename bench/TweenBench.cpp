// A field of crops tilting: the per-frame cost of many rotation tweens running at once, and the cost
// of starting and finishing them (the pool reuses its slots, so steady frames allocate nothing).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/world/StandardSystems.h"

namespace {

using namespace engine;

struct Field {
    World world{StandardSystems()};
    Scene& scene = world.AddScene(std::make_unique<Scene>("field"));
    Tweens& tweens = Tweens::Of(world);
    std::vector<Transform*> crops;

    explicit Field(int count) {
        Transform& parent = scene.CreateObject("crops").transform();
        for (int i = 0; i < count; ++i) {
            Transform& t = scene.CreateObject("crop", &parent).transform();
            t.setLocalPosition({float(i % 40), 0.0f, float(i / 40)});
            t.setEulerAngles({0, -90, 0});
            crops.push_back(&t);
        }
    }
};

// Every crop tilting back and forth; one frame per iteration.
void BM_TiltingField(benchmark::State& state) {
    Field field(int(state.range(0)));
    for (Transform* c : field.crops)
        field.tweens.Rotate(*c, {20, -90, 10}, 0.5f).SetLoops(-1, LoopType::Yoyo);
    for (auto _ : state) field.world.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TiltingField)->Arg(1500)->Arg(10000);

// Every crop starts a tilt with a completion callback that finishes in the next frame.
void BM_StartAndFinish(benchmark::State& state) {
    Field field(int(state.range(0)));
    int completed = 0;
    for (auto _ : state) {
        for (Transform* c : field.crops)
            field.tweens.Rotate(*c, {20, -90, 10}, 0.01f).OnComplete([&completed] { ++completed; });
        field.world.Tick(1.0f / 60.0f);
        field.world.Tick(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(completed);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartAndFinish)->Arg(1500);

}  // namespace
