#pragma once
// Reads and writes the save file and drives capture and restore of every SaveableEntity of the loaded
// scenes. Saving reads the file, replaces the entries of this scene's entities and writes it back, so
// entries of other levels survive. The file is replaced atomically; a file that cannot be read is
// never overwritten by a save, and at load it is moved aside so that play from then on is kept.

#include <optional>
#include <string>

#include "engine/nrbf/Value.h"
#include "engine/scene/Component.h"

namespace hayride {

class SavingSystem : public engine::Component {
public:
    static constexpr const char* kExtension = ".sav";

    bool wipeOnNewVersion = false;  // delete the save at load when the app version changed

    // Read, capture into the read map, write. Returns false (and logs why) when nothing was written.
    bool Save(const std::string& saveFile);
    // Version check, then read and restore, or delete.
    void Load(const std::string& saveFile);
    void Delete(const std::string& saveFile);
    // The data folder joined with saveFile + ".sav"; empty (and logged) for a name that is not a
    // plain file name.
    std::string GetPathFromSaveFile(const std::string& saveFile) const;

private:
    // The root map of the file: empty when there is none or it is empty; nullopt (error set) when it
    // cannot be read.
    std::optional<engine::nrbf::Map> ReadFile(const std::string& path, std::string& error) const;
    void CaptureInto(engine::nrbf::Map& root) const;
    void RestoreFrom(const engine::nrbf::Map& root) const;
    // Moves an unreadable save aside under a name that keeps it.
    void SetAside(const std::string& path, const std::string& reason) const;
};

}  // namespace hayride
