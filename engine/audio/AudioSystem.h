#pragma once
// The process-wide owner of the current audio device. One device serves the whole process (a
// sound card is opened once, whatever worlds come and go), so this is a service, not a WorldSystem.
// Until a device is installed the current one is a NullAudioDevice. Main thread only.

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioSystem {
public:
    // The current device; the reference stays valid until the next SetDevice.
    static AudioDevice& device();
    // Installs device (nullptr: a fresh NullAudioDevice) and hands back the previous one. Voices of the
    // previous device are forgotten by every source.
    static std::unique_ptr<AudioDevice> SetDevice(std::unique_ptr<AudioDevice> device);
    // Installs the sound card through OpenAL, or a NullAudioDevice when none opens; returns the
    // installed device.
    static AudioDevice& OpenDefaultDevice();
    // The game clock used for requests: the current world's frame time, 0 without a world.
    static double Now();
};

// Installs a device for the lifetime of this object and then restores the previous one (tests).
class ScopedAudioDevice {
public:
    explicit ScopedAudioDevice(std::unique_ptr<AudioDevice> device);
    ~ScopedAudioDevice();
    ScopedAudioDevice(const ScopedAudioDevice&) = delete;
    ScopedAudioDevice& operator=(const ScopedAudioDevice&) = delete;

    // The installed device, owned by AudioSystem while this object lives.
    AudioDevice& device() const { return *device_; }

private:
    AudioDevice* device_;
    std::unique_ptr<AudioDevice> previous_;
};

}  // namespace engine
