#include "engine/audio/AudioDevice.h"

#include <atomic>

namespace engine {
namespace {
// Serials tell a source whether its voices belong to the device it plays on now: unique in the
// process, whichever world's thread makes the device.
std::atomic<uint64_t> gNextSerial{0};
}  // namespace

AudioDevice::AudioDevice() : serial_(++gNextSerial) {}

}  // namespace engine
