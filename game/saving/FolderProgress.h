#pragma once
// A world's data folder's progress (its save and its preferences) as a backup (ProgressBackup.h),
// and a backup put in its place: what the settings panel's Progress row backs up and restores.
// Restore checks everything before it changes anything: the container, the save with the game's
// reader (saveread::ReadSave), the preferences with the store's decoder. Then it keeps each file it
// replaces aside ("<file>.replaced-<time>", beside it in the data folder), writes the save and its
// copy atomically and puts the preferences into the world's store in one batch. The levels check a
// restored save's records when they load it, as any save's (a record that does not fit is logged
// and the file as found kept aside); `hayride-save import` checks them before it writes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/scene/WorldServices.h"
#include "game/saving/ProgressBackup.h"

namespace hayride::progress {

// The folder's progress as the game would restore it: save.sav, else its copy (save.sav.backup);
// the preferences file; nullopt when the folder holds neither. The error when a file is there but
// cannot be read or is damaged.
engine::Result<std::optional<backup::Contents>> Collect(const engine::WorldServices& services);

struct RestoreResult {
    enum class Outcome {
        Restored,    // the folder and the store hold the backup's progress
        NotABackup,  // not a backup of ours (not JSON, another document, too large): nothing changed
        Damaged,     // a backup whose container, save or preferences do not read: nothing changed
        Newer,       // a backup of a later format than this build reads: nothing changed
        Failed,      // the folder could not be read or written; what was replaced is kept aside
    };
    Outcome outcome = Outcome::Failed;
    std::string detail;    // why, for the log (a phrase without the file's name)
    bool changed = false;  // the save or the preferences changed (always when restored)
    bool ok() const { return outcome == Outcome::Restored; }
};

// Puts the backup in bytes in place of the folder's progress (see above).
RestoreResult Restore(const engine::WorldServices& services, std::span<const std::uint8_t> bytes);

}  // namespace hayride::progress
