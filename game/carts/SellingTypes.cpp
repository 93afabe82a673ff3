/*
 * Binds the selling components to their scene-data names and keys: price and pace for the station,
 * label parts and motion settings for the effect. The effect manager registers by name alone,
 * which still lets scene data refer to the type.
 */
#include "game/carts/SellingTypes.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/carts/SellingEffect.h"
#include "game/carts/SellingEffectManager.h"
#include "game/carts/SellingStation.h"

namespace hayride {

void RegisterSellingTypes(engine::TypeRegistry& r) {
    r.Register<SellingStation>("SellingStation")
        .Field("pricePerHay", &SellingStation::pricePerHay)
        .Field("sellingDuration", &SellingStation::sellingDuration);
    r.Register<SellingEffectManager>("SellingEffectManager");
    r.Register<SellingEffect>("SellingEffect")
        .Field("rectTransform", &SellingEffect::rectTransform)
        .Field("priceText", &SellingEffect::priceText)
        .Field("floatDistance", &SellingEffect::floatDistance)
        .Field("duration", &SellingEffect::duration);
}

}  // namespace hayride
