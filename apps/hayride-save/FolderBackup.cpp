/*
 * Copies a data folder's progress into one backup file and puts it back. Exporting picks the
 * folder, locks it, gathers a valid save and valid preferences as raw bytes, and writes them
 * encoded as one file. Importing decodes and checks the backup before it opens or locks the
 * folder, then goes over the files it sets three times: read the current bytes, keep aside those
 * that will differ, write or remove. An optional left empty means that part is absent, and on
 * import absence is a state to reproduce, so the folder's own file is then removed.
 */
#include "apps/hayride-save/FolderBackup.h"

#include <sys/stat.h>

#include <iostream>
#include <optional>
#include <vector>

#include "apps/common/AssetRoot.h"
#include "apps/hayride-save/SceneCheck.h"
#include "engine/io/AppVersion.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FilePreferences.h"
#include "engine/nrbf/Reader.h"
#include "game/saving/ProgressBackup.h"
#include "game/saving/SaveRead.h"
#include "game/saving/SavingSystem.h"

namespace hayride::folderbackup {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Invalid is for contents that were judged and refused, an oversized file included; I/O is for
// whatever kept the judgement or the copying from happening.
constexpr int kOk = 0;
constexpr int kInvalid = 1;
constexpr int kIo = 2;

std::string Join(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
}

std::string BackupCopyName() {
    return std::string(backup::kSaveName) + SavingSystem::kBackupSuffix;
}

std::string Describe(const std::optional<Bytes>& bytes, std::string_view name) {
    if (!bytes) return "no " + std::string(name);
    return std::string(name) + " (" + std::to_string(bytes->size()) + " bytes)";
}

// A path that is there but not a regular file is never read or replaced.
bool NotARegularFile(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file passes. A path that cannot be
    // examined also gives false, which leaves the later read or write to report the reason.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// The folder's save as the game would restore it: save.sav, else (missing or not a save) its copy.
// Returns the exit status; save is left unset when the folder holds neither.
int ExportedSave(const std::string& folder, std::optional<Bytes>& save) {
    const std::string path = Join(folder, backup::kSaveName);
    // Collects why each candidate was refused, so that the message can name both files. Still
    // empty after the loop, it means that neither file exists, which is no error here: Export
    // decides whether preferences alone are enough.
    std::string why;
    for (const std::string& candidate : {path, Join(folder, BackupCopyName())}) {
        engine::Result<Bytes> read = engine::ReadFile(candidate, engine::nrbf::kMaxStreamBytes);
        if (read.failedWith(engine::ErrorKind::Missing)) continue;
        // A save that exists but cannot be read ends the export at once. Only a missing or invalid
        // one lets the loop go on to the copy, so an I/O error never leads to quietly exporting
        // the copy instead.
        if (!read) {
            std::cerr << read.error().message << "\n";
            return read.failedWith(engine::ErrorKind::TooLarge) ? kInvalid : kIo;
        }
        const saveread::SaveRead checked = saveread::ReadSave(read.value());
        if (!checked.ok()) {
            why += (why.empty() ? "" : "; ") + candidate +
                   " is not a valid save file: " + checked.problems.front();
            continue;
        }
        // An empty reason at the second candidate can only mean that the first was missing, since
        // an invalid first one would have filled it.
        if (candidate != path)
            std::cout << (why.empty() ? path + " is missing" : why) << ": exporting its copy " << candidate
                      << ", as the game would restore it\n";
        save = std::move(read).value();
        return kOk;
    }
    if (!why.empty()) {
        std::cerr << why << ": nothing exported\n";
        return kInvalid;
    }
    return kOk;
}

int ExportedPreferences(const std::string& folder, std::optional<Bytes>& prefs) {
    // The preferences have no second candidate, so damage here ends the whole export even when a
    // good save was found.
    const std::string path = Join(folder, backup::kPreferencesName);
    engine::Result<Bytes> read = engine::ReadFile(path, engine::kMaxPreferencesFileBytes);
    if (read.failedWith(engine::ErrorKind::Missing)) return kOk;
    if (!read) {
        std::cerr << read.error().message << "\n";
        return read.failedWith(engine::ErrorKind::TooLarge) ? kInvalid : kIo;
    }
    // The decoded values serve only as a check and are dropped. The backup gets the file's bytes
    // exactly as they were read.
    if (const auto values = engine::PreferencesFileValues(read.value()); !values) {
        std::cerr << path << " is damaged (" << values.error().message
                  << "): nothing exported (the game sets it aside and rebuilds it from the save at its next "
                     "start)\n";
        return kInvalid;
    }
    prefs = std::move(read).value();
    return kOk;
}

// Why the backup's save or preferences may not replace the folder's, on stderr; the exit status.
int CheckContents(const std::string& file, const backup::Contents& contents) {
    // A part the backup lacks is not checked, and the game's assets are looked up only when there
    // is a save to compare with them.
    if (contents.save) {
        const saveread::SaveRead read = saveread::ReadSave(*contents.save);
        // Prints every problem before refusing, so one run shows the person all of them.
        for (const std::string& problem : read.problems)
            std::cerr << file << ": not imported: its save is not a valid save file: " << problem << "\n";
        if (!read.ok()) return kInvalid;
        const app::AssetRoot assets = app::FindAssetRoot();
        if (assets.assets.empty()) {
            std::cerr << "cannot find the game's assets (looked in " << assets.searched << ")\n";
            return kIo;
        }
        const savecheck::SceneCheckResult fit =
            savecheck::CheckAgainstScenes(*contents.save, *read.root.AsMap(), assets.assets, std::nullopt);
        // An error means the comparison itself could not be made, hence the I/O status; misfits
        // are its verdict on the save and make the backup invalid.
        if (!fit.error.empty()) {
            std::cerr << fit.error << "\n";
            return kIo;
        }
        for (const std::string& misfit : fit.misfits)
            std::cerr << file << ": not imported: its save does not fit the game's levels: " << misfit
                      << "\n";
        if (!fit.misfits.empty()) return kInvalid;
    }
    if (contents.prefs)
        if (const auto values = engine::PreferencesFileValues(*contents.prefs); !values) {
            std::cerr << file << ": not imported: its preferences are damaged: " << values.error().message
                      << "\n";
            return kInvalid;
        }
    return kOk;
}

// One file of the folder that an import sets: what it becomes, and what it held.
struct Target {
    std::string path;
    // Points into Import's decoded contents, which must outlive the targets. The pointer itself is
    // always set; it is the optional behind it that may be empty.
    const std::optional<Bytes>* next;  // nullopt: the file goes
    std::optional<Bytes> previous;     // its bytes when it was there
};

}  // namespace

int Export(const std::string& dataDirOverride, const std::string& file) {
    const engine::Result<std::string> found =
        engine::ChooseDataFolder(engine::DataFolderSources::FromEnvironment(dataDirOverride));
    if (!found.ok()) {
        std::cerr << "cannot find the data folder: " << found.error().message << "\n";
        return kIo;
    }
    const std::string& folder = found.value();
    struct stat info {};
    // The chosen folder need not exist, so this is settled before the lock is tried in it.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::cerr << "no data folder at " << folder << ": nothing to export\n";
        return kIo;
    }
    // Lives until the function returns, so the save and the preferences are read under one lock
    // and belong to the same state of the folder.
    engine::DataFolderLock lock;
    if (const engine::Result<void> locked = lock.Acquire(folder); !locked) {
        std::cerr << locked.error().message << "\n";
        return kIo;
    }
    backup::Contents contents;
    contents.appVersion = engine::AppVersion();
    if (int status = ExportedSave(folder, contents.save); status != kOk) return status;
    if (int status = ExportedPreferences(folder, contents.prefs); status != kOk) return status;
    // Either part alone makes a backup; only a folder with neither is refused.
    if (!contents.save && !contents.prefs) {
        std::cerr << folder << " holds no progress (neither " << backup::kSaveName << " nor "
                  << backup::kPreferencesName << "): nothing exported\n";
        return kInvalid;
    }
    if (NotARegularFile(file)) {
        std::cerr << file << ": not a regular file; refusing to replace it\n";
        return kIo;
    }
    if (const engine::Result<void> written = engine::WriteFileAtomically(file, backup::Encode(contents));
        !written) {
        std::cerr << written.error().message << "\n";
        return kIo;
    }
    std::cout << "exported " << folder << " to " << file << ": " << Describe(contents.save, backup::kSaveName)
              << ", " << Describe(contents.prefs, backup::kPreferencesName) << "\n";
    return kOk;
}

int Import(const std::string& dataDirOverride, const std::string& file) {
    const engine::Result<Bytes> read = engine::ReadFile(file, backup::MaxBackupBytes());
    if (read.failedWith(engine::ErrorKind::TooLarge)) {
        std::cerr << file << ": not imported: larger than any hayride backup\n";
        return kInvalid;
    }
    if (!read) {
        std::cerr << read.error().message << "\n";
        return kIo;
    }
    // The view borrows the bytes held by the read result, which must therefore stay alive while
    // they are decoded.
    const engine::Result<backup::Contents> contents = backup::Decode(
        std::string_view(reinterpret_cast<const char*>(read.value().data()), read.value().size()));
    if (!contents) {
        std::cerr << file << ": not imported: " << contents.error().message << "\n";
        return kInvalid;
    }
    // Comes before the folder is opened, so a refused backup leaves no trace there.
    if (int status = CheckContents(file, *contents); status != kOk) return status;

    const engine::Result<std::string> found =
        engine::OpenDataFolder(engine::DataFolderSources::FromEnvironment(dataDirOverride));
    if (!found.ok()) {
        std::cerr << "cannot open the data folder: " << found.error().message << "\n";
        return kIo;
    }
    const std::string& folder = found.value();
    // Taken before the current files are read, because the later passes compare with those bytes
    // and rely on their still being what is on disk.
    engine::DataFolderLock lock;
    if (const engine::Result<void> locked = lock.Acquire(folder); !locked) {
        std::cerr << locked.error().message << "\n";
        return kIo;
    }

    // Nothing changes until every file to replace has been read; each one replaced is kept aside
    // before its first change, so a failure or a kill part way leaves every earlier state on disk.
    std::vector<Target> targets = {{Join(folder, backup::kSaveName), &contents->save, {}},
                                   {Join(folder, BackupCopyName()), &contents->save, {}},
                                   {Join(folder, backup::kPreferencesName), &contents->prefs, {}}};
    // First pass, reading only. A missing file leaves its previous bytes unset, which the later
    // passes read as nothing to keep.
    for (Target& target : targets) {
        if (NotARegularFile(target.path)) {
            std::cerr << target.path << ": not a regular file; nothing imported\n";
            return kIo;
        }
        engine::Result<Bytes> current = engine::ReadFile(target.path, backup::MaxBackupBytes());
        if (current.failedWith(engine::ErrorKind::Missing)) continue;
        if (!current) {
            std::cerr << current.error().message << ": it cannot be kept aside, so nothing is imported\n";
            return kIo;
        }
        target.previous = std::move(current).value();
    }
    for (const Target& target : targets) {
        // Skips files with nothing to lose: none there before, or the same bytes as the backup's.
        // A file the backup lacks differs from the empty optional, so it is kept aside before it
        // is removed.
        if (!target.previous || target.previous == *target.next) continue;
        const std::string aside = engine::AsideName(target.path, "replaced");
        if (const engine::Result<void> kept = engine::WriteFileAtomically(aside, *target.previous); !kept) {
            std::cerr << kept.error().message << ": nothing imported\n";
            return kIo;
        }
        std::cout << "kept the replaced " << target.path << " as " << aside << "\n";
    }
    // Starts only once every aside copy is written. With a backup of preferences alone, both save
    // files are removed here and the preferences are written.
    for (const Target& target : targets) {
        // Two empty optionals compare equal, so a file absent on both sides is skipped and removal
        // is asked only for files that were there.
        if (target.previous == *target.next) continue;
        const engine::Result<void> done = *target.next
                                              ? engine::WriteFileAtomically(target.path, **target.next)
                                              : engine::RemoveFile(target.path);
        if (!done) {
            std::cerr << done.error().message
                      << ": the import stopped part way; the replaced files are kept aside\n";
            return kIo;
        }
    }
    std::cout << "imported " << file << " into " << folder << ": "
              << Describe(contents->save, backup::kSaveName) << ", "
              << Describe(contents->prefs, backup::kPreferencesName) << "\n";
    return kOk;
}

}  // namespace hayride::folderbackup
