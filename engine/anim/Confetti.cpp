/*
 * Launches flakes in a cone around the object's up axis and moves them in world space until they
 * age out. A burst adds to the flakes still flying, and the update applies gravity, drag, sway and
 * spin before dropping the expired ones.
 */
#include "engine/anim/Confetti.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
void Confetti::OnEnable() {
    if (burstOnEnable) Burst();
}

void Confetti::Burst() {
    ++bursts_;
    Transform& t = transform();
    Vector3 up = t.TransformDirection(Vector3::up());
    // The cross product shrinks toward zero as the axis nears world up, so a nearly vertical axis
    // uses world right.
    Vector3 side = std::fabs(up.y) < 0.9f ? Vector3::Cross(up, Vector3::up()).normalized() : Vector3::right();
    Vector3 other = Vector3::Cross(up, side);
    for (int i = 0; i < count; ++i) {
        // The square root keeps flakes from crowding the axis: at spread 35, a draw of 0.25 tilts
        // 17.5 degrees, not 8.75.
        float tilt = spread * Mathf::Deg2Rad * std::sqrt(random_.Next()),
              around = 2.0f * Mathf::PI * random_.Next();
        Vector3 dir =
            up * std::cos(tilt) + (side * std::cos(around) + other * std::sin(around)) * std::sin(tilt);
        ConfettiFlake f;
        f.position = t.position();
        f.velocity = dir * (speed * (0.6f + 0.4f * random_.Next()));
        f.spinAxis =
            Vector3{random_.Next() - 0.5f, random_.Next() - 0.5f, random_.Next() - 0.5f}.normalized();
        if (f.spinAxis.sqrMagnitude() < 0.5f) f.spinAxis = Vector3::right();
        f.angle = 360.0f * random_.Next();
        f.spin = 200.0f + 500.0f * random_.Next();
        f.flutter = 2.0f * Mathf::PI * random_.Next();
        f.color = random_.NextColor();
        flakes_.push_back(f);
    }
}

void Confetti::Update() {
    float dt = world().clock().delta();
    if (dt <= 0.0f || flakes_.empty()) return;
    constexpr float kGravity = 9.81f, kDrag = 2.5f;  // paper falls at about g / drag = 4 units/s
    for (ConfettiFlake& f : flakes_) {
        f.age += dt;
        f.velocity.y -= kGravity * dt;
        // Dividing keeps the factor between 0 and 1 for any step; multiplying by 1 - kDrag * dt
        // would reverse the velocity once dt passed 0.4 s.
        f.velocity *= 1.0f / (1.0f + kDrag * dt);
        f.flutter += 5.0f * dt;
        Vector3 sway{std::cos(f.flutter) * 0.6f, 0, std::sin(f.flutter * 0.7f) * 0.6f};
        f.position += (f.velocity + sway) * dt;
        f.angle = Mathf::WrapAngle360(f.angle + f.spin * dt);
    }
    std::erase_if(flakes_, [&](const ConfettiFlake& f) { return f.age >= lifetime; });
}

}  // namespace engine
