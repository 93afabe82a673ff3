#pragma once
// Gives a world the services its host did not (WorldServices): an empty in-memory preferences store,
// analytics stamped with the world's clock (logging into its data folder once one is set), a silent
// audio device and the one type registry. No haptics and no data folder: nothing is felt or written
// until the host says where. The first of the standard systems, so every later one finds them.

#include "engine/scene/WorldSystem.h"

namespace engine {

class DefaultServices final : public WorldSystem {
public:
    explicit DefaultServices(World& world);
};

}  // namespace engine
