#pragma once
// The vehicle's hay accounting: decides whether a touched crop is cut (only while the carts have
// room), carries the cut items until their bale is sold, makes a bale of every
// requiredHarvestablePerHay cut items, and plays the cut's feedback (squash, particles, sound,
// haptics). Exactly one harvester is active; the harvester upgrade chooses it. Nothing is saved.

#include <deque>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace hayride {

class CartsManager;
class FieldManager;
class Harvestable;
class Harvester;
class SoundManager;
class VibrationsManager;

class HarvestersManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(HarvestersManager, engine::Component);
    // References
    engine::Handle<CartsManager> cartsManager;
    engine::Handle<engine::Transform> vehicle;          // the body that squashes on each cut
    engine::Handle<engine::GameObject> maxedIndicator;  // shown while the carts are full
    engine::Handle<engine::ParticleSystem> harvestParticles;
    std::vector<engine::Handle<Harvester>> harvesters;  // upgrade order: element k is level k + 1
    // Settings
    int requiredHarvestablePerHay = 10;  // cut items per bale; lowered to what the field has left
    float scaleEffectAmount = 0.05f;     // local-scale units the vehicle shrinks by on each axis

    engine::Handle<FieldManager> fieldManager;            // found on wake
    engine::Handle<SoundManager> soundManager;            // found on wake (optional in a scene without one)
    engine::Handle<VibrationsManager> vibrationsManager;  // found on wake (optional likewise)

    void Awake() override;
    // Lowers the bale size to the field's remaining count (after the field's record was restored).
    void Start() override;

    // One crop touched by the active harvester: cut and counted while the carts have room, only
    // bent otherwise; a crop already cut is ignored.
    void Harvest(engine::Transform& harvesterTransform, Harvestable& harvestable);
    // One sale: the carts' last-stored bale leaves and as many of the oldest carried items as that
    // bale was made of are recorded as harvested.
    void SellHay();
    // The full-carts indicator follows CartsManager::IsFull().
    void UpdateMaxed();
    // Makes the harvester of a 1-based level the active one; a level above the count is ignored.
    void SetHarvester(int level);
    bool HasHay() const;
    int GetHarvestersAmount() const { return static_cast<int>(harvesters.size()); }
    int GetCurrentCarriedHarvestablesAmount() const {
        return static_cast<int>(currentCarriedHarvestables_.size());
    }

    // Runtime state, for the pointer and tests.
    const std::deque<engine::Handle<Harvestable>>& currentCarriedHarvestables() const {
        return currentCarriedHarvestables_;
    }
    int currentHarvestableCount() const { return currentHarvestableCount_; }
    int currentHarvester() const { return currentHarvester_; }
    bool isScaling() const { return isScaling_; }

private:
    void HandleHay();
    void ResetRequiredPerHay();
    void DoScaleEffect();
    // Feedback of a counted cut, each behind one call so the back ends can change alone.
    void PlayCollectSound();
    void PlayCollectHaptic();

    std::deque<engine::Handle<Harvestable>> currentCarriedHarvestables_;  // oldest first
    bool isScaling_ = false;
    int currentHarvester_ = 0;
    int currentHarvestableCount_ = 0;
};

}  // namespace hayride
