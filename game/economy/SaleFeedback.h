#pragma once
// What a sale shows and plays on top of the station's own rules: a coin chime and a light haptic, a
// bale that flies from the cart into the shed, coins that fly from the shed into the currency counter,
// and the price texts kept just above the cart on screen. Listens to the selling station's sale event;
// changes no game state (the level's earnings are LevelScore's).

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace engine {
class AudioSource;
class RectTransform;
class Transform;
}  // namespace engine

namespace hayride {

class CartsManager;
class SellingStation;
class SoundManager;
class VibrationsManager;

class SaleFeedback : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(SaleFeedback, engine::Component);
    // References
    std::vector<engine::Handle<engine::Transform>> flyingBales;  // a pool, authored inactive
    engine::Handle<engine::Transform> baleTarget;                // where a flying bale lands (in the shed)
    std::vector<engine::Handle<engine::RectTransform>> coins;    // a pool of UI coins, authored inactive
    engine::Handle<engine::RectTransform> coinTarget;            // the counter's coin
    engine::Handle<engine::RectTransform> priceAnchor;           // parent of the price texts
    engine::Handle<engine::Transform> priceFollows;              // the point the price texts stand over
    engine::AudioClipRef sellClip;
    // Settings
    float baleFlight = 0.45f;  // seconds from cart to shed
    float baleArc = 2.5f;      // world units the flight rises above the straight line
    float coinFlight = 0.55f;  // seconds from shed to counter
    int coinsPerSale = 3;
    engine::Vector3 priceOffset{0, 2.2f, 0};  // world offset of the price texts above priceFollows

    void Awake() override;
    void OnDestroy() override;
    // Keeps the price texts above the cart on screen.
    void LateUpdate() override;

private:
    void HandleSale(int price);
    void FlyBale();
    void FlyCoins();
    // The screen point of a world point, in the canvas root's pixels; false when behind the camera.
    bool ScreenPoint(engine::Vector3 world, engine::Vector2& screen) const;
    void PlaceAt(engine::RectTransform& rect, engine::Vector2 screen) const;

    engine::Handle<SellingStation> station_;
    engine::Handle<CartsManager> carts_;
    engine::Handle<SoundManager> sound_;
    engine::Handle<VibrationsManager> vibrations_;
    engine::Handle<engine::AudioSource> audio_;
    engine::SubscriptionId subscription_ = 0;
    size_t nextBale_ = 0;
    size_t nextCoin_ = 0;
};

}  // namespace hayride
