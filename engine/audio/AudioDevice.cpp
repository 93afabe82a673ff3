/*
 * Numbers devices from 1, so serial 0 matches no device.
 */
#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {
uint64_t gNextSerial = 0;
}

AudioDevice::AudioDevice() : serial_(++gNextSerial) {}

}  // namespace engine
