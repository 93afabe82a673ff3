#pragma once
// A simple particle emitter simulated in game time: bursts and a steady emission rate over a duration
// (optionally looping), particles that fly out of a sphere with a speed, shrink and fade over their
// lifetime. The renderer draws the live particles as camera-facing quads.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::white();
};

class ParticleSystem : public Component {
public:
    ENGINE_COMPONENT_TYPE(ParticleSystem, Component);
    float duration = 1.0f;  // seconds of emission per cycle
    bool looping = false;
    bool playOnAwake = true;
    float emissionRate = 0.0f;  // particles per second while emitting; not negative
    int burstCount = 10;        // particles emitted at the start of each cycle
    float startLifetime = 0.6f;
    float startSpeed = 3.0f;
    float startSize = 0.25f;
    Color startColor = Color::white();
    float gravityModifier = 1.0f;  // times 9.81 m/s² downward
    float shapeRadius = 0.3f;      // particles start inside this sphere
    int maxParticles = 200;

    void Play(bool withChildren = true);
    // Ends emission; live particles finish their lives.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);

    // Emitting, or with live particles; withChildren includes the child objects' systems.
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class F>
    void ForEachSystem(bool withChildren, F&& f);
    float NextUnit();
    Vector3 NextInsideUnitSphere();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emissionDebt_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace engine
