#pragma once
// The loader scene's bar: one second after the scene loads it starts filling, measured from the
// scene's load, to be full after a random 6 to 10 more seconds; when full it raises onLoadingDone once.
// Loaders may push their own progress through UpdateFill while it fills.

#include <limits>

#include "engine/assets/SceneEvent.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace hayride {

class LoadingBar : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(LoadingBar, engine::Component);
    // Components (scene data)
    engine::Handle<engine::Image> fillImage;
    // Settings (scene data): bounds of the random fill time in seconds, both inclusive
    float minWaitingTime = 6.0f;
    float maxWaitingTime = 10.0f;
    engine::SceneEvent onLoadingDone;  // raised once, when the bar is full

    void Awake() override;
    void Update() override;

    // While filling: shows progress (0..1) and, at 1 or more, stops filling and raises onLoadingDone.
    // Does nothing otherwise.
    void UpdateFill(float progress);

    // Seconds since the scene loaded at which the bar is full; +infinity until filling begins.
    float timeToFinish() const { return timeToFinish_; }
    bool isLoading() const { return isLoading_; }

private:
    engine::Routine BeginFilling();

    float timeToFinish_ = std::numeric_limits<float>::infinity();
    bool isLoading_ = false;
};

}  // namespace hayride
