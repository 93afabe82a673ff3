/*
 * Stores bools as ints in the preferences store.
 */
#include "game/settings/PlayerPrefsBool.h"

#include "engine/io/Preferences.h"

namespace hayride {

bool PlayerPrefsBool::GetBool(const engine::Preferences& prefs, std::string_view key, bool defaultValue) {
    // Tested first because GetInt's fallback of 0 would turn a missing key into false even when
    // defaultValue is true.
    if (!prefs.HasKey(key)) return defaultValue;
    return prefs.GetInt(key, 0) == 1;
}

void PlayerPrefsBool::SetBool(engine::Preferences& prefs, std::string_view key, bool value) {
    prefs.SetInt(key, value ? 1 : 0);
}

}  // namespace hayride
