#pragma once
// Registers the audio component types with the scene-data registry: "AudioSource" with the fields
// clip (a clip name from AudioClipLibrary::Global(), or null), volume, pitch, loop, mute, playOnAwake.

#include "engine/assets/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
