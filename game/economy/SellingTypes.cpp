/*
 * Binds the selling components' scene keys to their members. Only authored settings and references
 * are listed; timers, queues and resting places are built at run time, and nothing is saved.
 */
#include "game/economy/SellingTypes.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/SaleFeedback.h"
#include "game/economy/SellingEffect.h"
#include "game/economy/SellingEffectManager.h"
#include "game/economy/SellingStation.h"

namespace hayride {

void RegisterSellingTypes(engine::TypeRegistry& r) {
    // The station's three manager handles are left out because Awake looks them up.
    r.Register<SellingStation>("SellingStation")
        .Field("pricePerHay", &SellingStation::pricePerHay)
        .Field("sellingDuration", &SellingStation::sellingDuration);
    // Has no keys: the pool comes from the SellingEffect components below its object.
    r.Register<SellingEffectManager>("SellingEffectManager");
    // The two pools and the targets must be wired in the scene. A flight whose pool or target is
    // absent is skipped, while the sale's other effects still play.
    r.Register<SaleFeedback>("SaleFeedback")
        .Field("flyingBales", &SaleFeedback::flyingBales)
        .Field("baleTarget", &SaleFeedback::baleTarget)
        .Field("coins", &SaleFeedback::coins)
        .Field("coinTarget", &SaleFeedback::coinTarget)
        .Field("priceAnchor", &SaleFeedback::priceAnchor)
        .Field("priceFollows", &SaleFeedback::priceFollows)
        .Field("sellClip", &SaleFeedback::sellClip)
        .Field("baleFlight", &SaleFeedback::baleFlight)
        .Field("baleArc", &SaleFeedback::baleArc)
        .Field("coinFlight", &SaleFeedback::coinFlight)
        .Field("coinsPerSale", &SaleFeedback::coinsPerSale)
        .Field("priceOffset", &SaleFeedback::priceOffset);
    // Both references are needed, since Activate uses them without a test.
    r.Register<SellingEffect>("SellingEffect")
        .Field("rectTransform", &SellingEffect::rectTransform)
        .Field("priceText", &SellingEffect::priceText)
        .Field("floatDistance", &SellingEffect::floatDistance)
        .Field("duration", &SellingEffect::duration);
}

}  // namespace hayride
