#pragma once
// How a bool is kept in the preferences store: int 1 for true, 0 for false; any other stored value
// reads as false.

#include <string_view>

#include "engine/io/Preferences.h"

namespace hayride {

class PlayerPrefsBool {
public:
    PlayerPrefsBool() = delete;

    // True exactly when the key holds 1; defaultValue when the key is absent.
    static bool GetBool(const engine::Preferences& prefs, std::string_view key, bool defaultValue);
    static void SetBool(engine::Preferences& prefs, std::string_view key, bool value);
};

}  // namespace hayride
