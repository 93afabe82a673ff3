#include "engine/anim/Confetti.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

const Color kPalette[] = {{0.96f, 0.26f, 0.32f, 1}, {1.0f, 0.78f, 0.18f, 1},  {0.25f, 0.75f, 0.38f, 1},
                          {0.22f, 0.56f, 0.96f, 1}, {0.74f, 0.36f, 0.92f, 1}, {1.0f, 0.55f, 0.2f, 1}};

}  // namespace

// Its own small generator: confetti is decoration and must not move the game's shared draws.
float Confetti::Next() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ & 0xffffff) / static_cast<float>(0xffffff);
}

void Confetti::OnEnable() {
    if (burstOnEnable) Burst();
}

void Confetti::Burst() {
    ++bursts_;
    Transform& t = transform();
    Vector3 up = t.TransformDirection(Vector3::up());
    Vector3 side = std::fabs(up.y) < 0.9f ? Vector3::Cross(up, Vector3::up()).normalized() : Vector3::right();
    Vector3 other = Vector3::Cross(up, side);
    for (int i = 0; i < count; ++i) {
        float tilt = spread * Mathf::Deg2Rad * std::sqrt(Next()), around = 2.0f * Mathf::PI * Next();
        Vector3 dir =
            up * std::cos(tilt) + (side * std::cos(around) + other * std::sin(around)) * std::sin(tilt);
        ConfettiFlake f;
        f.position = t.position();
        f.velocity = dir * (speed * (0.6f + 0.4f * Next()));
        f.spinAxis = Vector3{Next() - 0.5f, Next() - 0.5f, Next() - 0.5f}.normalized();
        if (f.spinAxis.sqrMagnitude() < 0.5f) f.spinAxis = Vector3::right();
        f.angle = 360.0f * Next();
        f.spin = 200.0f + 500.0f * Next();
        f.flutter = 2.0f * Mathf::PI * Next();
        f.color = kPalette[static_cast<size_t>(Next() * 5.999f)];
        flakes_.push_back(f);
    }
}

void Confetti::Update() {
    float dt = Time::deltaTime();
    if (dt <= 0.0f || flakes_.empty()) return;
    constexpr float kGravity = 9.81f, kDrag = 2.5f;  // paper falls at about g / drag = 4 units/s
    for (ConfettiFlake& f : flakes_) {
        f.age += dt;
        f.velocity.y -= kGravity * dt;
        f.velocity *= 1.0f / (1.0f + kDrag * dt);
        f.flutter += 5.0f * dt;
        Vector3 sway{std::cos(f.flutter) * 0.6f, 0, std::sin(f.flutter * 0.7f) * 0.6f};
        f.position += (f.velocity + sway) * dt;
        f.angle = Mathf::WrapAngle360(f.angle + f.spin * dt);
    }
    std::erase_if(flakes_, [&](const ConfettiFlake& f) { return f.age >= lifetime; });
}

}  // namespace engine
