// Writing (into a fresh buffer, into a reused one, and as pieces whose int arrays stay in the graph)
// and reading the save file: a field of 100,000 harvested indices and a typical save of a few
// entities, and the floor of writing the former into one buffer (one copy of its bytes). `nrbf_bench
// --write-samples DIR` writes both graphs as save files instead, for the reference serializer's own timing of
// the same bytes (bench/save_codec.py puts the two side by side).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/saving/SaveRecords.h"

namespace {

using namespace engine::nrbf;

Record Vector3(float x, float y, float z) {
    return Record{std::string(hayride::kSerializableVector3Type), {{"x", x}, {"y", y}, {"z", z}}};
}

// The root map of a save: one field with `harvested` indices, the player's entity, and `levels`
// more level entities with a few records each.
Value Save(int harvested, int levels) {
    IntList indices;
    for (int i = 0; i < harvested; ++i) indices.push_back(i);
    Map root;
    Set(root, "Level 1 Field", Map{{"FieldManager", std::move(indices)}});
    Map player;
    Set(player, "PlayerMovement",
        Record{std::string(hayride::kMovementSaveDataType),
               {{"position", Vector3(10.25f, 0.5f, -3.75f)}, {"rotation", Vector3(0, 90, 0)}}});
    Set(player, "Corvel.Currency.CurrencyManager", 1250);
    Set(player, "Corvel.Store.StoreUI", StringList{"hat", "scarecrow"});
    Set(root, "Player", std::move(player));
    for (int i = 0; i < levels; ++i) {
        Set(root, "Level " + std::to_string(i + 2),
            Map{{"TutorialManager", i},
                {"CapacityUpgradeManager",
                 Record{std::string(hayride::kCapacitySaveDataType),
                        {{"currentLevel", 2}, {"unlockedCarts", 3}, {"currentCartHayCount", 40}}}},
                {"FieldManager", IntList{1, 2, 3, 4, 5}}});
    }
    return root;
}

void Write(benchmark::State& state, const Value& save) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto written = engine::nrbf::Write(save, hayride::SaveSchema());
        bytes = written.value().size();
        benchmark::DoNotOptimize(written);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The same write into one buffer kept across writes, as a saver that writes often keeps it (and as
// bench/SaveCodecBench.cs's reused stream).
void WriteReused(benchmark::State& state, const Value& save) {
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        if (auto error = engine::nrbf::WriteInto(save, hayride::SaveSchema(), out))
            state.SkipWithError(error->ToString().c_str());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["file_bytes"] = static_cast<double>(out.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

// The same write as pieces kept across writes: the records into the pieces' storage, the int arrays
// referred to where they lie in the graph (what a file is written from without copying them).
void WritePieces(benchmark::State& state, const Value& save) {
    StreamPieces out;
    for (auto _ : state) {
        if (auto error = engine::nrbf::WritePieces(save, hayride::SaveSchema(), out))
            state.SkipWithError(error->ToString().c_str());
        benchmark::DoNotOptimize(out.records().data());
        benchmark::ClobberMemory();
    }
    state.counters["file_bytes"] = static_cast<double>(out.size());
    state.counters["pieces"] = static_cast<double>(out.count());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

void Read(benchmark::State& state, const Value& save) {
    const std::vector<std::uint8_t> bytes = engine::nrbf::Write(save, hayride::SaveSchema()).value();
    for (auto _ : state) {
        auto read = engine::nrbf::Read(bytes, hayride::SaveSchema());
        if (!read.ok()) state.SkipWithError(read.error().ToString().c_str());
        benchmark::DoNotOptimize(read);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The floor of any write of `save`: one copy of its bytes, into a buffer allocated for them (as the
// writer's output is) or into one reused across writes (as the reference serializer's stream is in
// bench/SaveCodecBench.cs).
void Copy(benchmark::State& state, const Value& save, bool reused) {
    const std::vector<std::uint8_t> bytes = engine::nrbf::Write(save, hayride::SaveSchema()).value();
    std::vector<std::uint8_t> kept;
    kept.reserve(bytes.size());
    for (auto _ : state) {
        std::vector<std::uint8_t> fresh;
        std::vector<std::uint8_t>& out = reused ? kept : fresh;
        out.clear();
        out.reserve(bytes.size());
        out.insert(out.end(), bytes.begin(), bytes.end());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_WriteHarvested100000(benchmark::State& state) {
    Write(state, Save(100000, 0));
}
void BM_WriteReusedHarvested100000(benchmark::State& state) {
    WriteReused(state, Save(100000, 0));
}
void BM_WritePiecesHarvested100000(benchmark::State& state) {
    WritePieces(state, Save(100000, 0));
}
void BM_ReadHarvested100000(benchmark::State& state) {
    Read(state, Save(100000, 0));
}
void BM_CopyHarvested100000Fresh(benchmark::State& state) {
    Copy(state, Save(100000, 0), false);
}
void BM_CopyHarvested100000Reused(benchmark::State& state) {
    Copy(state, Save(100000, 0), true);
}
void BM_WriteTypicalSave(benchmark::State& state) {
    Write(state, Save(300, 20));
}
void BM_WriteReusedTypicalSave(benchmark::State& state) {
    WriteReused(state, Save(300, 20));
}
void BM_WritePiecesTypicalSave(benchmark::State& state) {
    WritePieces(state, Save(300, 20));
}
void BM_ReadTypicalSave(benchmark::State& state) {
    Read(state, Save(300, 20));
}

}  // namespace

BENCHMARK(BM_WriteHarvested100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteReusedHarvested100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WritePiecesHarvested100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadHarvested100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyHarvested100000Fresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyHarvested100000Reused)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTypicalSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteReusedTypicalSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WritePiecesTypicalSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTypicalSave)->Unit(benchmark::kMicrosecond);

namespace {

int WriteSamples(const std::string& dir) {
    const std::pair<const char*, Value> samples[] = {{"typical.sav", Save(300, 20)},
                                                     {"harvested-100000.sav", Save(100000, 0)}};
    for (const auto& [name, graph] : samples) {
        std::vector<std::uint8_t> bytes = engine::nrbf::Write(graph, hayride::SaveSchema()).value();
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "nrbf_bench: cannot write %s/%s\n", dir.c_str(), name);
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-samples") == 0) return WriteSamples(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
