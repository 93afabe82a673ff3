/*
 * Emits particles in bursts and at a steady rate, then moves, shrinks and fades them until they
 * expire. Playing starts a cycle with a burst; each update turns elapsed time into owed particles,
 * emits them and handles the cycle's end. Stopping only halts emission, so updates go on ageing
 * what is left, while disabling drops the particles at once.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    std::vector<ParticleSystem*> systems;
    gameObject().GetComponentsInChildren<ParticleSystem>(systems, true);
    for (ParticleSystem* system : systems) f(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        // A system already playing is left alone, so a repeated call neither restarts its cycle
        // nor fires another burst.
        if (s.playing_) return;
        s.playing_ = true;
        s.cycleTime_ = 0;
        s.emissionDebt_ = 0;
        s.Emit(s.burstCount);
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.playing_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    Vector3 origin = transform().position();
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        Vector3 dir = NextInsideUnitSphere();
        Particle p;
        p.position = origin + dir * shapeRadius;
        // A point almost at the centre has no usable direction, so that particle flies straight
        // up.
        p.velocity = (dir.sqrMagnitude() > 1e-6f ? dir.normalized() : Vector3::up()) * startSpeed;
        // Varies lifetimes from 0.75 to 1.25 times the setting: 0.6 s gives 0.45 to 0.75 s.
        p.lifetime = startLifetime * (0.75f + 0.5f * NextUnit());
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    std::vector<ParticleSystem*> systems;
    gameObject().GetComponentsInChildren<ParticleSystem>(systems, true);
    for (ParticleSystem* system : systems)
        if (system->playing_ || !system->particles_.empty()) return true;
    return false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Update() {
    float dt = world().clock().delta();
    if (playing_) {
        cycleTime_ += dt;
        emissionDebt_ += emissionRate * dt;
        // Whole particles owed. A huge rate owes more than an int counts (Emit stops at maxParticles
        // anyway), or even an infinity, which leaves nothing over.
        const float whole = std::floor(emissionDebt_);
        // Carries the fraction over: 10 per second at dt 0.25 owes 2.5, emits 2 and keeps 0.5, so
        // the next such frame emits 3.
        emissionDebt_ = std::isfinite(whole) ? emissionDebt_ - whole : 0.0f;
        Emit(Mathf::ToIntSaturated(whole));
        if (cycleTime_ >= duration) {
            if (looping) {
                // Subtracting keeps the overshoot, so loops don't drift. At most one cycle ends
                // per update; a very long frame leaves the rest to later ones.
                cycleTime_ -= duration;
                Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    Vector3 gravity = Vector3{0, -9.81f, 0} * gravityModifier;
    // Particles emitted above are already aged and moved in this same step.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        float life = std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
        // Computed from the start values, not the previous frame's, so changing startSize also
        // resizes live particles. Size ends at 0.4 of the start while alpha reaches 0.
        p.size = startSize * (0.4f + 0.6f * life);
        p.color.a = startColor.a * life;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

// Its own small generator (xorshift32), so that effects never disturb the game's random sequence.
float ParticleSystem::NextUnit() {
    // The state must never be zero, since these shifts would then yield zero for ever.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

// Redraws points in the enclosing cube until one lies in the sphere, which keeps them evenly
// spread; the number of draws therefore varies.
Vector3 ParticleSystem::NextInsideUnitSphere() {
    for (;;) {
        Vector3 v{NextUnit() * 2 - 1, NextUnit() * 2 - 1, NextUnit() * 2 - 1};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

}  // namespace engine
