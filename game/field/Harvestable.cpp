/*
 * Tilts a crop item toward the harvester, then either removes it from view or stands it up again.
 */
#include "game/field/Harvestable.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace hayride {

namespace {
constexpr float kTiltDuration = 0.5f;
constexpr float kUprightYaw = -90.0f;
}  // namespace

int Harvestable::GetIndex() const {
    return transform().GetSiblingIndex();
}

void Harvestable::Harvest(engine::Transform& harvesterTransform, bool hide) {
    // The unit direction is scaled by a random angle: an offset of (3, 0, 4) gives (0.6, 0, 0.8),
    // and with r = 60 a rotation of (36, -90, 48). At almost no distance the direction is zero and
    // only the yaw is left.
    engine::Vector3 d = harvesterTransform.position() - transform().position();
    float length = d.magnitude();
    engine::Vector3 n = length > 0.00001f ? d / length : engine::Vector3::zero();
    float r = world().random().Range(minRotationMultiplier, maxRotationMultiplier);
    // Set before the tween starts, so that HarvestersManager ignores further touches during the
    // tilt.
    if (hide) isCut_ = true;

    engine::Tweens& tweens = engine::Tweens::Of(world());
    engine::Handle<Harvestable> self(this);
    tweens.Rotate(transform(), {n.x * r, kUprightYaw, n.z * r}, kTiltDuration).OnComplete([self, hide] {
        Harvestable* item = self.get();
        if (!item) return;
        if (hide) {
            item->gameObject().SetActive(false);
        } else {
            engine::Tweens::Of(item->world()).Rotate(item->transform(), {0, kUprightYaw, 0}, kTiltDuration);
        }
    });
}

void Harvestable::OnDestroy() {
    if (auto* tweens = world().findSystem<engine::Tweens>()) tweens->Kill(transform());
}

}  // namespace hayride
