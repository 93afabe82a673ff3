// Trigger pairs of a drive across a field: our still-collider grid (engine/physics SpatialGrid)
// against a dynamic-tree broadphase (Debian's libbullet-dev btDbvtBroadphase) on the same boxes.
//
// The workload is the game's: crops on level 1's spacing (0.45 m, each inserted with the
// rotation-proof cube the physics world gives a still collider) in full rectangles of 1,536
// (32 x 48), 10,000 (100 x 100) and 100,000 (250 x 400) crops, and the vehicle's moving colliders
// (harvester, body, two carts) driving a serpentine over the field at 6 m/s in steps of 0.02 s. One
// iteration is one physics step: the moving boxes move, and every (moving, crop) pair whose boxes
// meet is found. Both report pairs_per_step; the tree's pair cache also holds pairs whose enlarged
// leaf boxes meet (its 0.05 m margin) until it prunes them, so its count may be a little higher.
//
// Without libbullet-dev (scripts/deps.sh bench) only our side is built and a line says so.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Vector3.h"
#include "engine/physics/SpatialGrid.h"

#ifdef HAYRIDE_HAVE_BULLET
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#endif

namespace {

using engine::Bounds;
using engine::SpatialGrid;
using engine::Vector3;

constexpr float kSpacing = 0.45f;
constexpr float kStep = 0.02f;
constexpr float kSpeed = 6.0f;

// A crop's 0.25 x 1 x 0.25 box trigger, centred 0.5 above its pivot, may tilt in any direction: the
// cube around the pivot that holds it under any rotation, as the physics world inserts it.
Bounds CropBounds(Vector3 pivot) {
    const float reach = 0.5f + std::sqrt(0.125f * 0.125f * 2.0f + 0.5f * 0.5f);
    return Bounds(pivot, Vector3::one() * (2.0f * reach + 0.02f));
}

struct Field {
    int columns = 0, rows = 0;
    std::vector<Bounds> crops;
    float width() const { return static_cast<float>(columns) * kSpacing; }
    float depth() const { return static_cast<float>(rows) * kSpacing; }
};

Field MakeField(int count) {
    Field f;
    if (count == 1536) {
        f.columns = 32, f.rows = 48;
    } else if (count == 10000) {
        f.columns = 100, f.rows = 100;
    } else {
        f.columns = 250, f.rows = 400;
    }
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.columns; ++c) {
            f.crops.push_back(
                CropBounds({static_cast<float>(c) * kSpacing, 0, static_cast<float>(r) * kSpacing}));
        }
    }
    return f;
}

// The vehicle on its serpentine at step `step`: lanes along +Z, 3 m apart, turning at the ends.
struct Pose {
    Vector3 position;
    Vector3 forward;
};
Pose Drive(const Field& f, long step) {
    const float lane = 3.0f;
    const int lanes = std::max(1, static_cast<int>(f.width() / lane));
    const float length = f.depth();
    const float lap = length * static_cast<float>(lanes);
    float s = std::fmod(static_cast<float>(step) * kStep * kSpeed, lap);
    const int index = static_cast<int>(s / length);
    const float along = s - static_cast<float>(index) * length;
    const bool up = index % 2 == 0;
    const float x = (static_cast<float>(index) + 0.5f) * lane;
    return {{x, 0, up ? along : length - along}, {0, 0, up ? 1.0f : -1.0f}};
}

// The moving colliders' boxes at a pose: harvester ahead, body, two carts behind.
void MovingBounds(const Pose& p, Bounds out[4]) {
    const Vector3 size[4] = {{2.4f, 1.4f, 1.2f}, {1.6f, 1.8f, 2.4f}, {1.3f, 1.2f, 1.6f}, {1.3f, 1.2f, 1.6f}};
    const float ahead[4] = {2.0f, 0.0f, -2.2f, -4.0f};
    for (int i = 0; i < 4; ++i) {
        Vector3 center = p.position + p.forward * ahead[i];
        center.y = size[i].y * 0.5f;
        out[i] = Bounds(center, size[i]);
    }
}

void BM_GridTriggerPairs(benchmark::State& state) {
    const Field f = MakeField(static_cast<int>(state.range(0)));
    SpatialGrid grid;
    for (std::uint32_t i = 0; i < f.crops.size(); ++i) grid.Insert(i, f.crops[i]);
    long step = 0;
    std::size_t pairs = 0;
    for (auto _ : state) {
        Bounds moving[4];
        MovingBounds(Drive(f, step++), moving);
        std::size_t found = 0;
        for (const Bounds& m : moving) grid.Query(m, [&](std::uint32_t) { ++found; });
        pairs += found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["pairs_per_step"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
}

#ifdef HAYRIDE_HAVE_BULLET

btVector3 ToBt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}

// The dynamic tree keeps the pairs of its proxies from step to step: the moving proxies are moved
// and the pair cache brought up to date, as a physics world's step does. Crops are static proxies
// and only moving ones pair with them (the same filter as the grid's: moving against still).
void BM_DbvtTriggerPairs(benchmark::State& state) {
    const Field f = MakeField(static_cast<int>(state.range(0)));
    btDbvtBroadphase broadphase;
    btDispatcher* dispatcher = nullptr;  // no narrow phase: pairs are only counted
    const int kStill = btBroadphaseProxy::StaticFilter, kMoving = btBroadphaseProxy::DefaultFilter;
    for (std::size_t i = 0; i < f.crops.size(); ++i) {
        broadphase.createProxy(ToBt(f.crops[i].min()), ToBt(f.crops[i].max()), 0, nullptr, kStill, kMoving,
                               dispatcher);
    }
    Bounds moving[4];
    MovingBounds(Drive(f, 0), moving);
    btBroadphaseProxy* proxies[4];
    for (int i = 0; i < 4; ++i) {
        proxies[i] = broadphase.createProxy(ToBt(moving[i].min()), ToBt(moving[i].max()), 0, nullptr, kMoving,
                                            kStill, dispatcher);
    }
    // The first updates move the crops from the tree's dynamic set to its fixed one: not timed.
    for (int i = 0; i < 4; ++i) broadphase.calculateOverlappingPairs(dispatcher);
    long step = 0;
    std::size_t pairs = 0;
    for (auto _ : state) {
        MovingBounds(Drive(f, step++), moving);
        for (int i = 0; i < 4; ++i)
            broadphase.setAabb(proxies[i], ToBt(moving[i].min()), ToBt(moving[i].max()), dispatcher);
        broadphase.calculateOverlappingPairs(dispatcher);
        const int found = broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
        pairs += static_cast<std::size_t>(found);
        benchmark::DoNotOptimize(found);
    }
    state.counters["pairs_per_step"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
}

#endif

}  // namespace

BENCHMARK(BM_GridTriggerPairs)->Arg(1536)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
#ifdef HAYRIDE_HAVE_BULLET
BENCHMARK(BM_DbvtTriggerPairs)->Arg(1536)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
#endif

int main(int argc, char** argv) {
#ifndef HAYRIDE_HAVE_BULLET
    std::fprintf(stderr,
                 "trigger_pairs_bench: libbullet-dev is not installed (scripts/deps.sh bench): only our grid "
                 "is timed\n");
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
