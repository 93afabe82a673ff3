/*
 * Stores bools as ints in the current preferences.
 */
#include "game/settings/PlayerPrefsBool.h"

#include "engine/io/Preferences.h"

namespace hayride {

bool PlayerPrefsBool::GetBool(std::string_view key, bool defaultValue) {
    engine::Preferences& prefs = engine::Preferences::Current();
    // Tested first because GetInt's fallback of 0 would read as false even when defaultValue is
    // true.
    if (!prefs.HasKey(key)) return defaultValue;
    return prefs.GetInt(key, 0) == 1;
}

void PlayerPrefsBool::SetBool(std::string_view key, bool value) {
    engine::Preferences::Current().SetInt(key, value ? 1 : 0);
}

}  // namespace hayride
