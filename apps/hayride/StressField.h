#pragma once
// A measuring aid: lays count small boxes in a square grid on the ground of the active scene, like a
// field of crops, so that --stats shows what thousands of mesh renderers cost. Engine objects only.

namespace engine {
class World;
}

namespace hayride::app {

void AddStressField(engine::World& world, int count);

}  // namespace hayride::app
