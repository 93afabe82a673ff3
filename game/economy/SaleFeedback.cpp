/*
 * Turns each sale event of the selling station into sound, haptic and flights, and separately
 * keeps the price texts over a world point. Awake finds the partners and subscribes; HandleSale
 * then launches one bale in world space and several coins in screen space. Both flights draw from
 * authored pools in rotation, showing an object at launch and hiding it on landing. ScreenPoint
 * and PlaceAt form the path from a world point to a UI position.
 */
#include "game/economy/SaleFeedback.h"

#include "engine/anim/Camera.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/carts/CartsManager.h"
#include "game/carts/Hay.h"
#include "game/economy/SellingStation.h"
#include "game/settings/SoundManager.h"
#include "game/settings/VibrationsManager.h"

namespace hayride {

using engine::Vector2;
using engine::Vector3;

void SaleFeedback::Awake() {
    station_ = world().FindObjectOfType<SellingStation>();
    carts_ = world().FindObjectOfType<CartsManager>();
    sound_ = world().FindObjectOfType<SoundManager>();
    vibrations_ = world().FindObjectOfType<VibrationsManager>();
    audio_ = gameObject().GetComponent<engine::AudioSource>();
    // The callback captures this, so OnDestroy has to give the subscription back.
    if (station_) subscription_ = station_->onHaySold.Subscribe([this](int price) { HandleSale(price); });
}

void SaleFeedback::OnDestroy() {
    // The station may be destroyed first when a scene closes, hence the look through the handle.
    if (SellingStation* station = station_.get()) station->onHaySold.Unsubscribe(subscription_);
}

// Runs late in the frame so that the followed point has already moved. When it is behind the
// camera, the texts stay where they were last placed.
void SaleFeedback::LateUpdate() {
    engine::RectTransform* anchor = priceAnchor.get();
    engine::Transform* follows = priceFollows.get();
    Vector2 screen;
    if (anchor && follows && ScreenPoint(follows->position() + priceOffset, screen)) PlaceAt(*anchor, screen);
}

void SaleFeedback::HandleSale(int) {
    // Without a SoundManager in the scene the chime counts as switched on.
    if (audio_ && sellClip && (!sound_ || sound_->IsSoundOn())) audio_->PlayOneShot(sellClip);
    if (vibrations_) vibrations_->HapticLight();
    FlyBale();
    FlyCoins();
}

void SaleFeedback::FlyBale() {
    Hay* sold = carts_ ? carts_->lastSoldBale() : nullptr;
    engine::Transform* target = baleTarget.get();
    if (!sold || !target || flyingBales.empty()) return;
    // The counter only grows and the remainder picks the slot: a pool of 3 gives 0, 1, 2, 0 and so
    // on.
    engine::Transform* bale = flyingBales[nextBale_++ % flyingBales.size()].get();
    if (!bale) return;
    // Both ends are copied at launch, so the path stays fixed even if the cart drives on.
    const Vector3 from = sold->transform().position();
    const Vector3 to = target->position();
    const float arc = baleArc;
    bale->setPosition(from);
    bale->setRotation(sold->transform().rotation());
    // The last flight left this bale at 0.6 of its size.
    bale->setLocalScale(Vector3::one());
    bale->gameObject().SetActive(true);
    engine::Tweens::Of(world())
        .Value(
            0.0f, 1.0f, baleFlight,
            [bale, from, to, arc](float t) {
                // 4t(1 - t) is 0 at both ends and 1 at t = 0.5, so the bale peaks baleArc above
                // the straight line half way, at 0.8 of its size.
                bale->setPosition(Vector3::LerpUnclamped(from, to, t) + Vector3{0, arc * 4 * t * (1 - t), 0});
                bale->setLocalScale(Vector3::one() * (1.0f - 0.4f * t));
            })
        .SetEase(engine::Ease::Linear)
        .SetLink(bale->gameObject())
        .OnComplete([bale] { bale->gameObject().SetActive(false); });
}

void SaleFeedback::FlyCoins() {
    engine::RectTransform* target = coinTarget.get();
    engine::Transform* shed = baleTarget.get();
    Vector2 from;
    if (!target || !shed || coins.empty() || !ScreenPoint(shed->position(), from)) return;
    const Vector2 to = target->LocalToScreenPoint(target->rect().center());
    for (int i = 0; i < coinsPerSale; ++i) {
        // The counter moves on even past an empty slot, so a missing coin costs one coin of this
        // sale and doesn't block the rotation.
        engine::RectTransform* coin = coins[nextCoin_++ % coins.size()].get();
        if (!coin) continue;
        const Vector2 start =
            from + Vector2{world().random().Range(-60.0f, 60.0f), world().random().Range(-30.0f, 30.0f)};
        // Sideways bend of the path, strongest half way along and gone at both ends, which spreads
        // the coins out before they meet at the counter.
        const Vector2 bulge{world().random().Range(-160.0f, 160.0f), 0};
        PlaceAt(*coin, start);
        coin->setLocalScale(Vector3::one());
        coin->gameObject().SetActive(true);
        // Starts are staggered by 0.06 s: with 3 coins and a flight of 0.55 s the last one lands
        // 0.67 s after the sale. The coins are already visible while they wait.
        engine::Tweens::Of(world())
            .Value(0.0f, 1.0f, coinFlight,
                   [this, coin, start, to, bulge](float t) {
                       PlaceAt(*coin, Vector2::Lerp(start, to, t) + bulge * (4 * t * (1 - t)));
                   })
            .SetEase(engine::Ease::InQuad)
            .SetDelay(0.06f * static_cast<float>(i))
            .SetLink(coin->gameObject())
            .OnComplete([this, coin, target] {
                coin->gameObject().SetActive(false);
                // The counter's coin takes the hit.
                target->setLocalScale(Vector3::one() * 1.2f);
                // The size is set to 1.2 outright rather than multiplied, so coins landing close
                // together can't pump the counter up further.
                engine::Tweens::Of(world()).Scale(*target, 1.0f, 0.15f);
            });
    }
}

bool SaleFeedback::ScreenPoint(Vector3 world, Vector2& screen) const {
    const engine::Camera* camera = engine::Camera::main(this->world());
    if (!camera) return false;
    const Vector3 p = camera->WorldToScreenPoint(world, this->world().screen().size());
    // A point behind the camera would still project to some screen position, a meaningless one. On
    // false, screen is left unwritten.
    if (p.z <= 0) return false;
    screen = {p.x, p.y};
    return true;
}

// Goes through the parent's local space because anchored positions are relative to the parent.
// Without a RectTransform parent, or when the conversion fails, the rect stays where it is.
void SaleFeedback::PlaceAt(engine::RectTransform& rect, Vector2 screen) const {
    auto* parent = engine::ComponentCast<engine::RectTransform>(rect.parent());
    Vector2 local;
    if (!parent || !parent->ScreenToLocalPoint(screen, local)) return;
    rect.setAnchoredPosition(rect.AnchoredPositionFor(local));
}

}  // namespace hayride
