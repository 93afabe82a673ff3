#include "engine/scene/Routine.h"

namespace engine {

// The scheduler catches what a routine throws, logs it and ends the routine.
void Routine::promise_type::unhandled_exception() {
    throw;
}

}  // namespace engine
