#pragma once
// Arrow keys or WASD as a finger on the joystick: while a direction key is held, a touch is held down
// at the screen's lower middle and dragged toward the keys' direction; releasing every key lifts it.
// Pure logic over the platform's event sink, so it runs without a window.

#include "engine/core/Vector2.h"
#include "platform/Platform.h"

namespace hayride::platform {

class KeyJoystick {
public:
    // The pointer id of the synthesised touch (the mouse is 0).
    static constexpr int kPointerId = 1;

    // Updates the held direction (x right, y up; each -1, 0 or 1) for a screen of the given size and
    // sends the Down, Move or Up this calls for.
    void Update(engine::Vector2 direction, engine::Vector2 screenSize, PlatformEvents& events);
    bool active() const { return down_; }

private:
    bool down_ = false;
    engine::Vector2 last_;
};

}  // namespace hayride::platform
