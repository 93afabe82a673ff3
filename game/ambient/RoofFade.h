#pragma once
// Fades a station's roof while the vehicle is inside or under it, so the vehicle and what the station
// shows (a sale's flying bales) stay in sight from the camera above, and brings it back once the
// vehicle has left. Sits on the station's trigger object; the vehicle is the collider whose object
// carries the PlayerController. Changes only the roof's look.

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class MeshRenderer;
}

namespace hayride {

class RoofFade : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(RoofFade, engine::Component);
    // Components (scene data)
    std::vector<engine::Handle<engine::MeshRenderer>> roof;  // the parts that fade together
    // Settings
    float fadedOpacity = 0.25f;  // 0..1, a fraction of each part's authored alpha while the vehicle is in
    float fadeSeconds = 0.3f;    // seconds from fully shown to faded, and back

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Update() override;

    // 1 fully shown .. fadedOpacity faded, the fraction of the authored alpha drawn now.
    float opacity() const { return opacity_; }
    bool vehicleInside() const { return inside_ > 0; }

private:
    void Apply();

    std::vector<float> authoredAlpha_;  // per roof part
    int inside_ = 0;                    // vehicle colliders in the trigger
    float opacity_ = 1;
};

}  // namespace hayride
