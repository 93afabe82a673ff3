/*
 * Each call reads the clock of World::Current() afresh, so deltaTime() can give different values
 * within one frame, depending on whether a fixed step is running.
 */
#include "engine/scene/Time.h"

#include "engine/scene/World.h"

namespace engine::Time {

float time() {
    return static_cast<float>(World::Current().clock().time);
}
float deltaTime() {
    const GameClock& c = World::Current().clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float unscaledDeltaTime() {
    return World::Current().clock().unscaledDeltaTime;
}
float fixedDeltaTime() {
    return World::Current().clock().fixedDeltaTime;
}
uint64_t frameCount() {
    return World::Current().clock().frameCount;
}

}  // namespace engine::Time
