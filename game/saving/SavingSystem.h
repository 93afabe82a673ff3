#pragma once
// Reads and writes the save file and drives capture and restore of every SaveableEntity of the loaded
// scenes. Saving reads the file, replaces the records of this scene's entities and writes it back, so
// entries of other levels survive. Nothing a player had is lost:
// - the file is replaced atomically, and temporaries of a killed save are removed at the next load;
// - a record that does not fit its component is logged and skipped (the component keeps its scene
//   state, every other record is restored), or clamped by its component and logged; either way the
//   file as found is copied aside once ("save.sav.unfit-<time>") before the first save that
//   replaces it;
// - content that is not a save is moved aside ("save.sav.corrupt-<time>") and play is saved anew;
// - a file that is there but cannot be read (permissions, I/O) stays where it is, and nothing is
//   saved over it until a later load reads it;
// - a first launch is one where neither the preferences nor the save exist: a save found without a
//   stored app version is restored (the preferences were lost; the level progress the save mirrors
//   rebuilds them), and the new-version wipe moves the old file aside ("save.sav.old-<time>");
// - every save is followed by a copy of the file ("save.sav.backup"); a file that is missing or not
//   a save at load (an entry lost from the browser's storage, a damaged disk) is restored from it;
// - a failing save logs once, and once more when saving works again.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/nrbf/Value.h"
#include "engine/scene/Component.h"

namespace hayride {

class SavingSystem : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(SavingSystem, engine::Component);
    static constexpr const char* kExtension = ".sav";
    static constexpr const char* kBackupSuffix = ".backup";  // the copy beside the file

    bool wipeOnNewVersion = false;  // set the save aside at load when the app version changed

    // Read, capture into the read map, write. Returns false (and logs why) when nothing was written.
    bool Save(const std::string& saveFile);
    // Version check, then read and restore, or set the old file aside.
    void Load(const std::string& saveFile);
    void Delete(const std::string& saveFile);
    // The data folder joined with saveFile + ".sav"; empty (and logged) for a name that is not a
    // plain file name.
    std::string GetPathFromSaveFile(const std::string& saveFile) const;

    // How many records the last Load could not restore, or took only after changing them.
    int misfitCount() const { return misfits_; }
    // A record of the last Load that its component changed to what the scene can hold (a level
    // clamped into its track on start): counted as a misfit, so that the file as found is kept aside
    // before the first save over it.
    void CountClamped();
    // Whether saving over the file is held back because the last Load could not read it.
    bool savingBlocked() const { return !blockedPath_.empty(); }
    // The files were replaced under this scene (a restored backup): Save writes nothing from now on,
    // so that the scene being left never saves its own state over the restored one.
    void StopSaving() { stopped_ = true; }

private:
    // The root map of the file: empty when there is none or it is empty. The error's kind is
    // Unreadable when the file is there but cannot be read (too large included), Failed when it is not
    // a save.
    engine::Result<engine::nrbf::Map> ReadFile(const std::string& path,
                                               std::vector<std::uint8_t>* bytes = nullptr) const;
    static std::string BackupPath(const std::string& path);
    // The copy's root map when it holds a save, logged with why the file itself was not taken.
    std::optional<engine::nrbf::Map> ReadBackup(const std::string& path, const std::string& why,
                                                std::vector<std::uint8_t>* bytes) const;
    void CaptureInto(engine::nrbf::Map& root) const;
    int RestoreFrom(const engine::nrbf::Map& root) const;
    // Moves a file that is not a save aside under a name that keeps it.
    void SetAside(const std::string& path, const std::string& reason) const;
    // The new-version wipe: the old file goes aside, not away.
    void WipeAside(const std::string& path, const std::string& why);
    // Before the first save after a load that found unfit records: copies the file as found aside.
    bool KeepUnfitCopy(const std::string& path);
    bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) const;

    int misfits_ = 0;
    std::string unfitPath_;                 // the file whose unfit records the next save replaces
    std::vector<std::uint8_t> unfitBytes_;  // what the last Load restored, as found, until it is copied
    std::string blockedPath_;               // a file that could not be read at load
    std::string restoredPath_;              // the file the last Load restored, once it has
    bool stopped_ = false;                  // StopSaving was called
};

}  // namespace hayride
