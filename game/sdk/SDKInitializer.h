#pragma once
// The SDK's set-up hooks for a publisher that needs them; this publisher needs none, so the
// initialisation callback does nothing and the visibility callback is wired to nothing.

#include "engine/scene/Component.h"

namespace hayride {

class SDKInitializer : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(SDKInitializer, engine::Component);
    // Called when the SDK reports it is ready; nothing to do.
    void OnInitialized() {}
    // Stops game time while the SDK covers the game (hidden) and resumes it when it is shown again.
    void OnGameHidden(bool hidden);
};

}  // namespace hayride
