#pragma once
// What a world reaches outside itself through (World::services()): the player's data folder and
// preferences, haptics, analytics, the audio device, the file exchange and the one type registry. The host
// hands them to the world it builds; the standard systems give a world built without them in-memory and
// silent ones (engine/world/StandardSystems.cpp). Two worlds never share one unless their host says so.

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Preferences;
class Haptics;
class Analytics;
class AudioDevice;
class TypeRegistry;
class FileExchange;

struct WorldServices {
    std::string dataFolder;                    // where the player's files go; empty: none are written
    std::shared_ptr<Preferences> preferences;  // the player's preferences store
    std::shared_ptr<Haptics> haptics;
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<AudioDevice> audio;
    std::shared_ptr<FileExchange> files;  // files the player hands in or takes away
    const TypeRegistry* types = nullptr;  // the registry the world's scenes are read and saved with

    // The service, or std::logic_error naming it when the world was given none.
    template <class T>
    static T& Required(const std::shared_ptr<T>& service, const char* what) {
        if (!service) throw std::logic_error(std::string("this world has no ") + what + " (WorldServices)");
        return *service;
    }
    // The preferences store and the analytics, which every world built from the standard systems has.
    Preferences& prefs() const { return Required(preferences, "preferences"); }
    Analytics& sdk() const { return Required(analytics, "analytics"); }
};

}  // namespace engine
