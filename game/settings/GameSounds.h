#pragma once
// The game's sounds, synthesised in code (the game ships no sound files) and added to the clip
// library under the names scene data uses for them.

#include "engine/audio/AudioClipLibrary.h"

namespace hayride {

// Clip names in scene data.
inline constexpr const char* kCollectClipName = "collect";    // an item cut: a short bright snip
inline constexpr const char* kPlaceClipName = "place";        // a bale set down: a soft thump
inline constexpr const char* kUseClipName = "use";            // a store item put on: a two-note chime
inline constexpr const char* kCompleteClipName = "complete";  // the level completed: a rising jingle
inline constexpr const char* kSellClipName = "sell";          // a bale sold: a bright coin chink
inline constexpr const char* kRefuseClipName = "refuse";      // a price not paid: a short low buzz

// Renders the six clips and adds them to library, replacing clips of the same names.
void RegisterGameSounds(engine::AudioClipLibrary& library);

}  // namespace hayride
