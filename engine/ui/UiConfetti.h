#pragma once
// Paper confetti drawn on a canvas, in front of the UI beneath it in drawing order (a world-space burst
// would sit behind every canvas). Bursts when enabled and on Burst(): flakes shoot up and inward from
// the launch points, then tumble and flutter down under gravity and air drag, fading out at the end
// of their lifetime. Positions are in the rectangle's local canvas units; it never catches touches.
// Decoration only: it draws from its own generator, never the game's shared one.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ConfettiRandom.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct UiConfettiFlake {
    Vector2 position;  // local canvas units, origin at the rectangle's pivot
    Vector2 velocity;  // canvas units per second
    float angle = 0;   // degrees, turn in the screen's plane
    float spin = 0;    // degrees per second
    float flip = 0;    // phase of the tumble that narrows the flake (radians)
    float flipRate = 0;
    float age = 0;  // seconds
    Color color = Color::white();
};

class UiConfetti : public Graphic {
public:
    ENGINE_COMPONENT_TYPE(UiConfetti, Graphic);
    UiConfetti() { raycastTarget = false; }

    int count = 90;                                           // flakes per burst, over all launch points
    std::vector<Vector2> launchPoints{{0, 0.3f}, {1, 0.3f}};  // fractions of the rectangle
    float speed = 4200;                                       // launch speed, canvas units per second
    float aim = 22;             // degrees from straight up toward the rectangle's middle
    float spread = 18;          // degrees either side of the aim
    float gravity = 2400;       // canvas units per second squared
    float drag = 1.8f;          // per second; paper falls at about gravity / drag
    float lifetime = 3.5f;      // seconds
    Vector2 flakeSize{40, 24};  // canvas units

    void Burst();
    const std::vector<UiConfettiFlake>& flakes() const { return flakes_; }
    // Alpha of a flake by its age: opaque, then fading over the last half second.
    float FlakeAlpha(const UiConfettiFlake& f) const;

    bool HitTest(Vector2) const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<UiConfettiFlake> flakes_;
    ConfettiRandom random_{0x9e3779b9u};
};

}  // namespace engine
