/*
 * Builds an invented competitor from two separate random picks, one from each pool.
 */
#include "game/leaderboard/LeaderboardData.h"

#include "engine/core/Random.h"

namespace hayride {
namespace {

std::string Pick(const std::vector<std::string>& pool) {
    if (pool.empty()) return {};
    // Range leaves out its upper bound, so a pool of 3 gives index 0 to 2.
    return pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

}  // namespace

LeaderboardScoreData LeaderboardData::GetRandomScoreData() const {
    LeaderboardScoreData data;
    data.name = GetRandomName();
    data.flag = GetRandomFlag();
    return data;
}

std::string LeaderboardData::GetRandomName() const {
    return Pick(names);
}

std::string LeaderboardData::GetRandomFlag() const {
    return Pick(flags);
}

}  // namespace hayride
