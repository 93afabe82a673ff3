#pragma once
// The pool of floating price texts, used in turn: each sale takes the next text, or the one after it
// when that one is still rising.

#include <deque>

#include "engine/scene/Component.h"

namespace hayride {

class SellingEffect;

class SellingEffectManager : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(SellingEffectManager, engine::Component);
    // Queues every SellingEffect of its object and its descendants, inactive ones included, in
    // hierarchy order. The pool must hold at least one.
    void Awake() override;

    // One price text for a sale: the front text, or the next one if the front one is busy (that
    // next one is used busy or not).
    void ShowSellEffect(int pricePerHay);
    // Moves the front text to the back and returns it.
    SellingEffect& PullEffectFromQueue();

    const std::deque<engine::Handle<SellingEffect>>& sellingEffectQueue() const {
        return sellingEffectQueue_;
    }

private:
    std::deque<engine::Handle<SellingEffect>> sellingEffectQueue_;
};

}  // namespace hayride
