#include "game/field/HarvestersManager.h"

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/carts/CartsManager.h"
#include "game/field/FieldManager.h"
#include "game/field/Harvestable.h"
#include "game/field/Harvester.h"
#include "game/settings/SoundManager.h"
#include "game/settings/VibrationsManager.h"

namespace hayride {

namespace {
constexpr float kSquashHalf = 0.1f;  // seconds down, and as many back
}  // namespace

void HarvestersManager::Awake() {
    fieldManager = world().FindObjectOfType<FieldManager>();
    soundManager = world().FindObjectOfType<SoundManager>();
    vibrationsManager = world().FindObjectOfType<VibrationsManager>();
}

void HarvestersManager::Start() {
    ResetRequiredPerHay();
}

void HarvestersManager::Harvest(engine::Transform& harvesterTransform, Harvestable& harvestable) {
    // A cut item keeps its collider while it tilts: a harvester that sweeps back over it must not
    // count it twice, or the remaining count would reach 0 with crops still standing.
    if (harvestable.IsCut()) return;
    bool full = cartsManager->IsFull();
    harvestable.Harvest(harvesterTransform, !full);
    UpdateMaxed();
    if (full) return;

    if (!isScaling_) DoScaleEffect();
    harvestParticles->Play();
    PlayCollectSound();
    PlayCollectHaptic();
    fieldManager->UpdateProgressBar();
    currentCarriedHarvestables_.emplace_back(&harvestable);
    HandleHay();
}

void HarvestersManager::HandleHay() {
    ++currentHarvestableCount_;
    if (currentHarvestableCount_ < requiredHarvestablePerHay) return;
    // The bale remembers its own size: the size may be lowered before it is sold.
    cartsManager->CollectHay(currentHarvestableCount_);
    currentHarvestableCount_ = 0;
    ResetRequiredPerHay();
}

void HarvestersManager::ResetRequiredPerHay() {
    int remaining = fieldManager->GetRemainingCount();
    if (remaining <= 0) return;
    engine::Log::Debug("field remaining count: " + std::to_string(remaining));
    if (remaining < requiredHarvestablePerHay) requiredHarvestablePerHay = remaining;
}

void HarvestersManager::SellHay() {
    int items = cartsManager->SellHay();
    // The oldest carried items stand for the bale that left: every item belongs to exactly one
    // sale, so a cleared field ends with all of its items recorded.
    while (items-- > 0 && !currentCarriedHarvestables_.empty()) {
        engine::Handle<Harvestable> item = currentCarriedHarvestables_.front();
        currentCarriedHarvestables_.pop_front();
        if (item) fieldManager->SaveHarvestable(*item);
    }
}

void HarvestersManager::UpdateMaxed() {
    maxedIndicator->SetActive(cartsManager->IsFull());
}

void HarvestersManager::SetHarvester(int level) {
    if (GetHarvestersAmount() < level) return;
    harvesters.at(static_cast<size_t>(currentHarvester_))->gameObject().SetActive(false);
    harvesters.at(static_cast<size_t>(level - 1))->gameObject().SetActive(true);
    currentHarvester_ = level - 1;
}

bool HarvestersManager::HasHay() const {
    return cartsManager->HasHay();
}

void HarvestersManager::DoScaleEffect() {
    isScaling_ = true;
    engine::Transform& body = *vehicle;
    engine::Vector3 scale = body.localScale();
    engine::Vector3 squashed =
        scale - engine::Vector3{scaleEffectAmount, scaleEffectAmount, scaleEffectAmount};
    engine::Handle<HarvestersManager> self(this);
    engine::Handle<engine::Transform> target(&body);
    engine::Tweens::Of(world()).Scale(body, squashed, kSquashHalf).OnComplete([self, target, scale] {
        if (!self || !target) return;
        engine::Tweens::Of(self->world())
            .Scale(*target, scale, kSquashHalf)
            .OnComplete([self, target, scale] {
                if (!self) return;
                self->isScaling_ = false;
                if (target) target->setLocalScale(scale);
            });
    });
}

void HarvestersManager::PlayCollectSound() {
    if (soundManager) soundManager->PlayCollectSound();
}

void HarvestersManager::PlayCollectHaptic() {
    if (vibrationsManager) vibrationsManager->HapticLight();
}

}  // namespace hayride
