/*
 * Holds the single current audio device and swaps it on request. The slot is never empty: it
 * starts with a null device, and SetDevice puts a fresh one in place of nullptr, so device() can
 * dereference it unchecked.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

std::unique_ptr<AudioDevice>& current() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}

}  // namespace

AudioDevice& AudioSystem::device() {
    return *current();
}

std::unique_ptr<AudioDevice> AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) device = std::make_unique<NullAudioDevice>();
    // After the swap the local holds the previous device; a caller that drops the result destroys
    // it.
    std::swap(current(), device);
    return device;
}

AudioDevice& AudioSystem::OpenDefaultDevice() {
    // Close the old device before opening the next, so only one holds the sound card.
    SetDevice(nullptr);
    // An empty result needs no branch of its own, as SetDevice turns it into a null device.
    std::unique_ptr<AudioDevice> device = OpenAlAudioDevice::Open();
    if (device) Log::Info("audio: playing through OpenAL");
    SetDevice(std::move(device));
    return AudioSystem::device();
}

double AudioSystem::Now() {
    return World::HasCurrent() ? World::Current().clock().time : 0.0;
}

// The raw pointer is taken before ownership moves away; it is null if no device was given, and the
// installed substitute is then looked up.
ScopedAudioDevice::ScopedAudioDevice(std::unique_ptr<AudioDevice> device) : device_(device.get()) {
    previous_ = AudioSystem::SetDevice(std::move(device));
    if (!device_) device_ = &AudioSystem::device();
}

ScopedAudioDevice::~ScopedAudioDevice() {
    // Nested scopes must end in reverse order, or an outer device would be restored too early.
    AudioSystem::SetDevice(std::move(previous_));
}

}  // namespace engine
