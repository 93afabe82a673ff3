// Path queries on a 200 x 200 grid mesh with walls and pillars: A*, the funnel and the straightening,
// corner to corner and between random points.
//   build/release/bench/nav_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace {

engine::NavMesh Maze() {
    const int n = 200;
    std::vector<float> heights(static_cast<size_t>(n * n), 0.0f);
    const float none = std::numeric_limits<float>::quiet_NaN();
    // A wall across every 10th row with a 4-cell gap at alternate ends (a path from one corner to
    // the other snakes through all of them), and pillars of 2 x 2 cells in between.
    for (int w = 1; w < n / 10; ++w)
        for (int x = 0; x < n; ++x) {
            bool gap = w % 2 ? x >= n - 4 : x < 4;
            if (!gap) heights[static_cast<size_t>(w * 10 * n + x)] = none;
        }
    for (int z = 4; z < n; z += 10)
        for (int x = 7; x < n - 8; x += 13)
            for (int k = 0; k < 4; ++k) heights[static_cast<size_t>((z + k / 2) * n + x + k % 2)] = none;
    engine::NavMesh mesh;
    mesh.Build({0, 0, 0}, 0.5f, n, n, std::move(heights), 0.4f);
    return mesh;
}

void BM_PathCornerToCorner(benchmark::State& state) {
    engine::NavMesh mesh = Maze();
    engine::NavMeshPath path;
    for (auto _ : state) {
        mesh.CalculatePath({0.25f, 0, 0.25f}, {99.75f, 0, 99.75f}, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathCornerToCorner)->Unit(benchmark::kMicrosecond);

void BM_PathRandomPairs(benchmark::State& state) {
    engine::NavMesh mesh = Maze();
    engine::NavMeshPath path;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 100.0f;
    };
    for (auto _ : state) {
        mesh.CalculatePath({next(), 0, next()}, {next(), 0, next()}, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_PathRandomPairs)->Unit(benchmark::kMicrosecond);

}  // namespace
