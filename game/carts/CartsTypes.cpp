/*
 * Binds the cart components to their scene-data names and keys. The bale slot registers without
 * fields, since its item count is set during play; the cart and the chain expose their slot lists,
 * capacities and pop settings.
 */
#include "game/carts/CartsTypes.h"

#include "engine/anim/ParticleSystem.h"
#include "game/carts/Cart.h"
#include "game/carts/CartsManager.h"
#include "game/carts/Hay.h"

namespace hayride {

void RegisterCartsTypes(engine::TypeRegistry& r) {
    r.Register<Hay>("Hay");
    r.Register<Cart>("Cart")
        .Field("hayArray", &Cart::hayArray)
        .Field("sellEffect", &Cart::sellEffect)
        .Field("currentCapacity", &Cart::currentCapacity)
        .Field("capacityPop", &Cart::capacityPop)
        .Field("capacityPopSeconds", &Cart::capacityPopSeconds);
    r.Register<CartsManager>("CartsManager")
        .Field("carts", &CartsManager::carts)
        .Field("startingCartAmount", &CartsManager::startingCartAmount);
}

}  // namespace hayride
