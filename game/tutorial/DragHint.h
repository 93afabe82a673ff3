#pragma once
// The first level's "Drag to steer" hint: a hand that sweeps side to side over the lower half of the
// screen with a fading trail behind its fingertip, shown from the first frame until the player's
// first drag. Once the joystick gives a direction the hint hides for good: the preferences keep that
// it was done (int 1 under pref_key), so no later load shows it again.

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace hayride {

class FreeJoystick;

class DragHint : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(DragHint, engine::Component);
    static constexpr const char* pref_key = "drag_hint_done";

    // Components (scene data)
    engine::Handle<engine::RectTransform> hand;        // its pivot is the fingertip; moved along the sweep
    std::vector<engine::Handle<engine::Image>> trail;  // dots behind the fingertip, nearest first
    // Settings
    engine::Vector2 sweep{260, 40};  // canvas units: half the sweep's width, and its dip at the ends
    float period = 1.8f;             // seconds of one sweep there and back
    float trailSpacing = 0.07f;      // seconds of the sweep between one trail dot and the next

    void Awake() override;
    // Hides at once when the preferences say the hint was done; otherwise starts the sweep.
    void Start() override;
    // Hides for good on the first drag; otherwise moves the hand and its trail.
    void Update() override;

    // Whether a first drag has been seen, in this run or an earlier one.
    bool Done() const;

private:
    // The fingertip's offset from its rest point at time t of the sweep.
    engine::Vector2 SweepAt(float t) const;
    void Place();

    engine::Handle<FreeJoystick> joystick_;
    engine::Vector2 rest_;           // the hand's anchored position as authored: the sweep's middle
    std::vector<float> trailAlpha_;  // each dot's authored alpha
    float time_ = 0;
};

}  // namespace hayride
