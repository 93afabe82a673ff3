/*
 * Turns a held direction into one touch whose state carries over between calls: Down then Move on
 * the first held call, Move again only when the target changes, Up once on release.
 */
#include "platform/glfw/KeyJoystick.h"

#include <algorithm>

namespace hayride::platform {

void KeyJoystick::Update(engine::Vector2 direction, engine::Vector2 screenSize, PlatformEvents& events) {
    bool want = direction.x != 0 || direction.y != 0;
    engine::Vector2 origin{screenSize.x * 0.5f, screenSize.y * 0.25f};
    if (!want) {
        if (down_) events.PointerUp(kPointerId, last_);
        down_ = false;
        return;
    }
    // A full deflection: well past any joystick's ring on a phone-sized canvas.
    float reach = std::min(screenSize.x, screenSize.y) * 0.2f;
    // Normalising gives diagonals the same reach: a 540 x 960 screen gives 108 pixels.
    engine::Vector2 target = origin + direction.normalized() * reach;
    if (!down_) {
        events.PointerDown(kPointerId, origin);
        down_ = true;
        last_ = origin;
    }
    if (target.x != last_.x || target.y != last_.y) {
        events.PointerMove(kPointerId, target);
        last_ = target;
    }
}

}  // namespace hayride::platform
