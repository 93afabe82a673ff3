/*
 * Fills only the service slots that are still empty, so whatever the host set before construction
 * is kept.
 */
#include "engine/world/DefaultServices.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/io/MemoryPreferences.h"
#include "engine/scene/World.h"
#include "engine/services/Analytics.h"

namespace engine {

DefaultServices::DefaultServices(World& world) {
    WorldServices& s = world.services();
    if (!s.preferences) s.preferences = std::make_shared<MemoryPreferences>();
    if (!s.analytics) s.analytics = std::make_shared<Analytics>(AnalyticsOptions{}, &world);
    if (!s.audio) s.audio = std::make_shared<NullAudioDevice>();
    // A plain pointer to the global registry, shared by the worlds that take this default.
    if (!s.types) s.types = &TypeRegistry::Global();
}

}  // namespace engine
