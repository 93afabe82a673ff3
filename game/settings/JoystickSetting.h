#pragma once
// The joystick switch of the settings panel as the control sees it: shown or not. Settings own this
// face so that they need not know the player above them; the player's joystick
// (game/player/FreeJoystick) implements it, and the panel finds the scene's single one.

namespace hayride {

class JoystickSetting {
public:
    // Sets the setting; the control is not shown or hidden at once.
    virtual void ToggleJoystick(bool on) = 0;

protected:
    ~JoystickSetting() = default;
};

}  // namespace hayride
