#pragma once
// What changed in a scene since its one reader (the renderer) last looked, so that the reader costs
// what changed rather than the scene: the transforms whose pose, activity, components or look changed
// (each listed once; the reader reads its whole subtree again) and the components destroyed. Nothing is
// recorded until a reader claims the feed, so runs without a renderer pay one test per change.

#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Transform;

struct ChangeFeed {
    const void* reader = nullptr;     // the claimant; nullptr: nothing is recorded
    std::vector<Transform*> changed;  // live transforms, each once (Transform::listed_)
    std::vector<ObjectId> destroyed;  // components torn down since the last take
};

}  // namespace engine
