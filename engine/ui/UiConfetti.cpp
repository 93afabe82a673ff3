/*
 * Simulates the flakes in flakes_, which holds the whole state of the effect. Burst appends new
 * flakes, Update ages and moves them and drops the expired ones, and FlakeAlpha derives the fade
 * from age without storing it. Bursts add up, since Burst does not clear what is still in flight.
 */
#include "engine/ui/UiConfetti.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {
void UiConfetti::OnEnable() {
    Graphic::OnEnable();
    Burst();
}

void UiConfetti::OnDisable() {
    flakes_.clear();
    Graphic::OnDisable();
}

void UiConfetti::Burst() {
    RectTransform* rt = rectTransform();
    if (!rt || launchPoints.empty()) return;
    const Rect r = rt->rect();
    const Vector2 middle = r.center();
    // The empty check above keeps this from dividing by zero. The division rounds down: 90 flakes
    // over 4 points give 22 each, 88 in all. With more points than flakes, each point still
    // launches one.
    const int per = std::max(1, count / static_cast<int>(launchPoints.size()));
    for (const Vector2& at : launchPoints) {
        const Vector2 origin{r.x + r.width * at.x, r.y + r.height * at.y};
        // Aimed up and toward the middle; a point on the middle line shoots straight up.
        const float side = origin.x < middle.x - 1 ? 1.0f : (origin.x > middle.x + 1 ? -1.0f : 0.0f);
        for (int i = 0; i < per; ++i) {
            // Measured from straight up, so sine gives x and cosine gives y. With the defaults a
            // left point (side 1) aims between 22 - 18 = 4 and 22 + 18 = 40 degrees, if Next()
            // spans 0 to 1.
            const float tilt = (side * aim + (2 * random_.Next() - 1) * spread) * Mathf::Deg2Rad;
            UiConfettiFlake f;
            f.position = origin;
            f.velocity = Vector2{std::sin(tilt), std::cos(tilt)} * (speed * (0.55f + 0.45f * random_.Next()));
            f.angle = 360.0f * random_.Next();
            f.spin = (random_.Next() < 0.5f ? -1.0f : 1.0f) * (90.0f + 270.0f * random_.Next());
            f.flip = 2.0f * Mathf::PI * random_.Next();
            f.flipRate = 4.0f + 8.0f * random_.Next();
            f.color = random_.NextColor();
            flakes_.push_back(f);
        }
    }
}

float UiConfetti::FlakeAlpha(const UiConfettiFlake& f) const {
    return std::clamp((lifetime - f.age) / 0.5f, 0.0f, 1.0f);
}

void UiConfetti::Update() {
    const float dt = world().clock().delta();
    if (dt <= 0.0f || flakes_.empty()) return;
    for (UiConfettiFlake& f : flakes_) {
        f.age += dt;
        f.velocity.y -= gravity * dt;
        // Dividing by 1 + drag * dt, rather than multiplying by 1 - drag * dt, keeps a long frame
        // from reversing the velocity.
        f.velocity = f.velocity * (1.0f / (1.0f + drag * dt));
        f.flip += f.flipRate * dt;
        // A falling flake sways from side to side as it tumbles.
        const float sway = std::cos(f.flip * 0.5f) * 120.0f * std::min(1.0f, f.age);
        f.position = f.position + Vector2{f.velocity.x + sway, f.velocity.y} * dt;
        f.angle = Mathf::WrapAngle360(f.angle + f.spin * dt);
    }
    // Alpha has reached 0 by this age, so flakes do not pop out of view.
    std::erase_if(flakes_, [&](const UiConfettiFlake& f) { return f.age >= lifetime; });
}

}  // namespace engine
