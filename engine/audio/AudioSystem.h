#pragma once
// Opening the sound card. One device serves a player's game (a sound card is opened once); the host
// opens it and hands it to its world (WorldServices::audio), whose audio sources play through it.
// A world given none is silent.

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioSystem {
public:
    // The sound card through OpenAL, or a NullAudioDevice when none opens.
    static std::shared_ptr<AudioDevice> OpenDefaultDevice();
};

}  // namespace engine
