/*
 * Builds an invented competitor from two independent random draws, one from each pool.
 */
#include "game/leaderboard/LeaderboardData.h"

#include "engine/core/Random.h"

namespace hayride {
namespace {

// The upper bound is exclusive, so a pool of 3 gives indices 0 to 2. An empty pool returns before
// drawing and uses up no random number.
std::string Pick(engine::Random& random, const std::vector<std::string>& pool) {
    if (pool.empty()) return {};
    return pool[static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())))];
}

}  // namespace

LeaderboardScoreData LeaderboardData::GetRandomScoreData(engine::Random& random) const {
    LeaderboardScoreData data;
    data.name = GetRandomName(random);
    data.flag = GetRandomFlag(random);
    return data;
}

std::string LeaderboardData::GetRandomName(engine::Random& random) const {
    return Pick(random, names);
}

std::string LeaderboardData::GetRandomFlag(engine::Random& random) const {
    return Pick(random, flags);
}

}  // namespace hayride
