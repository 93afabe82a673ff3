/*
 * Tries the OpenAL device first and falls back to a NullAudioDevice, so the caller gets a device
 * to play through either way.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AudioDevice> AudioSystem::OpenDefaultDevice() {
    std::unique_ptr<AudioDevice> device = OpenAlAudioDevice::Open();
    if (!device) return std::make_shared<NullAudioDevice>();
    Log::Info("audio: playing through OpenAL");
    return device;
}

}  // namespace engine
