#pragma once
// The systems of every world the game runs, in frame order: the game app, the simulator and the tests
// build their worlds from this one list, so their frames cannot drift apart.

#include "engine/scene/SystemList.h"

namespace engine {

SystemList StandardSystems();

}  // namespace engine
