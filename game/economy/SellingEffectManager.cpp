/*
 * Hands out floating price texts in rotation from a queue filled once on wake, so that sales
 * create no objects.
 */
#include "game/economy/SellingEffectManager.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "game/economy/SellingEffect.h"

namespace hayride {

void SellingEffectManager::Awake() {
    std::vector<SellingEffect*> effects;
    gameObject().GetComponentsInChildren<SellingEffect>(effects, true);
    for (SellingEffect* effect : effects) sellingEffectQueue_.emplace_back(effect);
}

void SellingEffectManager::ShowSellEffect(int pricePerHay) {
    SellingEffect* effect = &PullEffectFromQueue();
    // With A, B, C queued and A still rising, B is used and the queue becomes C, A, B.
    if (!effect->IsReady()) effect = &PullEffectFromQueue();
    effect->Activate(pricePerHay);
}

SellingEffect& SellingEffectManager::PullEffectFromQueue() {
    // Copied, because pop_front destroys the element.
    engine::Handle<SellingEffect> effect = sellingEffectQueue_.front();
    sellingEffectQueue_.pop_front();
    sellingEffectQueue_.push_back(effect);
    return *effect;
}

}  // namespace hayride
