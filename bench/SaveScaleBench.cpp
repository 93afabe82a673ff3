// How reading, checking and writing a save scale with its number of entities: each should take time
// in proportion to the count (the fitted complexity is printed as O(N)).
//   BM_ReadCheckAndFindKeys/N: read a save of N root keys, check its shape, look every key up (as
//                              the game's restore does);
//   BM_WriteFromJson/N:        the save tool's write: parse the JSON form of N entities, write the save.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "apps/hayride-save/SaveJson.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/saving/SaveRecords.h"

namespace {

using namespace engine::nrbf;

std::string EntityId(long i) {
    return "level-" + std::to_string(i % 97) + "-entity-" + std::to_string(i);
}

std::vector<std::uint8_t> SaveOfKeys(long count) {
    Map root;
    root.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i)
        root.Insert(EntityId(i), Map{{"Corvel.Currency.CurrencyManager", static_cast<std::int32_t>(i)}});
    return Write(Value(std::move(root)), hayride::SaveSchema()).value();
}

std::string JsonOfEntities(long count) {
    std::string text = R"({"entities": {)";
    for (long i = 0; i < count; ++i) {
        text += (i ? ", \"" : "\"") + EntityId(i) +
                R"(": {"FieldManager": {"type": "List<int>", "items": [1, 2, 3]}, )" +
                R"("Corvel.Currency.CurrencyManager": )" + std::to_string(i) + "}";
    }
    return text + "}}";
}

void BM_ReadCheckAndFindKeys(benchmark::State& state) {
    const long count = state.range(0);
    const std::vector<std::uint8_t> bytes = SaveOfKeys(count);
    for (auto _ : state) {
        auto read = Read(bytes, hayride::SaveSchema());
        if (!read.ok() || !hayride::savejson::CheckShape(read.value()).empty())
            state.SkipWithError("not a save");
        const Map& root = *read.value().AsMap();
        long found = 0;
        for (long i = 0; i < count; ++i) found += root.Find(EntityId(i)) != nullptr;
        if (found != count) state.SkipWithError("a key is missing");
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.SetComplexityN(count);
}

void BM_WriteFromJson(benchmark::State& state) {
    const long count = state.range(0);
    const std::string json = JsonOfEntities(count);
    for (auto _ : state) {
        auto root = hayride::savejson::Parse(json, hayride::SaveSchema());
        if (!root.ok()) state.SkipWithError(root.error().message.c_str());
        auto bytes = Write(root.value(), hayride::SaveSchema());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["json_MB"] = static_cast<double>(json.size()) / 1e6;
    state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(BM_ReadCheckAndFindKeys)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_WriteFromJson)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_MAIN();
