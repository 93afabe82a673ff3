#pragma once
// The pool of invented competitors: names and flag pictures (sprite names), drawn independently so
// that any name can fly any flag. An empty pool gives an empty name or no flag.

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Component.h"

namespace hayride {

// One generated competitor.
struct LeaderboardScoreData {
    std::string name;
    std::string flag;  // sprite name; empty for no flag
};

class LeaderboardData : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(LeaderboardData, engine::Component);
    std::vector<std::string> names;
    std::vector<std::string> flags;

    // A name draw, then a flag draw, from the shared generator.
    LeaderboardScoreData GetRandomScoreData(engine::Random& random) const;

private:
    std::string GetRandomName(engine::Random& random) const;
    std::string GetRandomFlag(engine::Random& random) const;
};

}  // namespace hayride
