// Linked into the programs that read or write saves without loading a scene (the save codec's tests,
// the peer's tests, the save codec's benchmarks): registers every component type before main, so that
// SaveSchema() finds the one registry's records.
#include "game/GameTypes.h"

namespace {

[[maybe_unused]] const bool registered = (hayride::RegisterAllTypes(), true);

}  // namespace
