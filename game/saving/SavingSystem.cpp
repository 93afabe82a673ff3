#include "game/saving/SavingSystem.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "engine/scene/World.h"
#include "game/saving/SaveRecords.h"
#include "game/saving/SaveableEntity.h"
#include "game/saving/VersionManager.h"

namespace hayride {

namespace {

// Per save path, whether its last write failed: a full disk fails every save, and the player needs
// one line when it starts and one when it ends, not one per pause. Lives for the process (a run);
// each world saves in its own data folder, so worlds share no entry, only the map (under a lock).
bool& WriteFailing(const std::string& path) {
    static std::mutex lock;
    static std::map<std::string, bool> failing;
    std::lock_guard<std::mutex> held(lock);
    return failing[path];  // a map's entries stay where they are
}

}  // namespace

std::string SavingSystem::GetPathFromSaveFile(const std::string& saveFile) const {
    // The name is the player's save slot, never a path: no separators, no "..", not empty.
    if (saveFile.empty() || saveFile.find("..") != std::string::npos ||
        saveFile.find_first_of("/\\") != std::string::npos) {
        engine::Log::Error("save file name '" + saveFile + "' rejected: not a plain file name");
        return {};
    }
    auto joined = engine::JoinDataPath(world().services().dataFolder, saveFile + kExtension);
    if (!joined.ok()) {
        engine::Log::Error("save file name '" + saveFile + "' rejected: " + joined.error().message);
        return {};
    }
    return joined.value();
}

engine::Result<engine::nrbf::Map> SavingSystem::ReadFile(const std::string& path,
                                                         std::vector<std::uint8_t>* bytes) const {
    engine::Result<std::vector<std::uint8_t>> read = engine::ReadFile(path, engine::nrbf::kMaxStreamBytes);
    if (read.failedWith(engine::ErrorKind::Missing)) return engine::nrbf::Map{};
    if (!read) return engine::Error::Of(read.error().message, engine::ErrorKind::Unreadable);
    if (read.value().empty()) return engine::nrbf::Map{};
    auto result = engine::nrbf::Read(read.value(), SaveSchema(world().services()));
    if (!result) return engine::Error::Of(result.error().ToString());
    const engine::nrbf::Map* root = result.value().AsMap();
    if (!root) return engine::Error::Of("the root is not a map");
    if (bytes) *bytes = std::move(read).value();
    return *root;
}

// Merges into the given map rather than building a new one: identifiers that no entity here
// carries are left alone. A state that is not a map cannot be merged into and is replaced whole.
void SavingSystem::CaptureInto(engine::nrbf::Map& root) const {
    for (SaveableEntity* entity : world().FindObjectsOfType<SaveableEntity>(true)) {
        engine::nrbf::Value* state = engine::nrbf::Find(root, entity->GetUniqueIdentifier());
        if (state && state->AsMap()) {
            entity->CaptureInto(*state->AsMap());  // records of components not in this scene stay
        } else {
            engine::nrbf::Set(root, entity->GetUniqueIdentifier(), entity->CaptureState());
        }
    }
}

int SavingSystem::RestoreFrom(const engine::nrbf::Map& root) const {
    int misfits = 0;
    // Entities without an entry are passed over and keep their scene state.
    for (SaveableEntity* entity : world().FindObjectsOfType<SaveableEntity>(true))
        if (const engine::nrbf::Value* state = engine::nrbf::Find(root, entity->GetUniqueIdentifier()))
            misfits += entity->RestoreState(*state);
    return misfits;
}

bool SavingSystem::Write(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
    bool& failing = WriteFailing(path);
    if (auto status = engine::WriteFileAtomically(path, std::span<const uint8_t>(bytes)); !status.ok()) {
        if (!failing)
            engine::Log::Error(
                "saving " + path + " failed: " + status.error().message +
                "; the file keeps its last saved content (said once until saving works again)");
        failing = true;
        return false;
    }
    if (failing) engine::Log::Info("saving " + path + " works again");
    failing = false;
    // The copy follows the file; a copy that cannot be written leaves the file saved all the same.
    const std::string backup = BackupPath(path);
    bool& backupFailing = WriteFailing(backup);
    if (auto status = engine::WriteFileAtomically(backup, std::span<const uint8_t>(bytes)); !status.ok()) {
        if (!backupFailing)
            engine::Log::Warning("save: keeping the copy " + backup + " failed: " + status.error().message);
        backupFailing = true;
    } else {
        backupFailing = false;
    }
    return true;
}

std::string SavingSystem::BackupPath(const std::string& path) {
    return path + kBackupSuffix;
}

std::optional<engine::nrbf::Map> SavingSystem::ReadBackup(const std::string& path, const std::string& why,
                                                          std::vector<std::uint8_t>* bytes) const {
    const std::string backup = BackupPath(path);
    if (!engine::FileExists(backup)) return std::nullopt;
    engine::Result<engine::nrbf::Map> root = ReadFile(backup, bytes);
    if (!root || root->empty()) {
        if (!root)
            engine::Log::Error("save: " + path + " " + why + ", and its copy " + backup +
                               " cannot be read either (" + root.error().message + ")");
        return std::nullopt;
    }
    engine::Log::Warning("save: " + path + " " + why + "; restored from its copy " + backup);
    return std::move(root).value();
}

bool SavingSystem::KeepUnfitCopy(const std::string& path) {
    if (unfitPath_ != path) return true;
    const std::string aside = engine::AsideName(path, "unfit");
    if (auto status = engine::WriteFileAtomically(aside, std::span<const uint8_t>(unfitBytes_));
        !status.ok()) {
        engine::Log::Error("not saving: " + path +
                           " holds records that did not fit, and keeping a copy failed (" +
                           status.error().message + ")");
        return false;
    }
    engine::Log::Warning("save: " + path + " as found, with the records that did not fit, is kept as " +
                         aside);
    unfitPath_.clear();
    unfitBytes_.clear();
    return true;
}

bool SavingSystem::Save(const std::string& saveFile) {
    if (stopped_) {
        engine::Log::Info("not saving: the progress was restored from a backup, and this scene is left");
        return false;
    }
    std::string path = GetPathFromSaveFile(saveFile);
    if (path.empty()) return false;
    if (blockedPath_ == path) {
        engine::Log::Error("not saving: " + path + " could not be read at load and is kept as it is");
        return false;
    }
    const bool missing = !engine::FileExists(path);
    engine::Result<engine::nrbf::Map> read = ReadFile(path);
    if (!read) {
        engine::Log::Error("not saving: " + path + " cannot be read (" + read.error().message +
                           ") and is kept as it is");
        return false;
    }
    engine::nrbf::Map root = std::move(read).value();
    // A file gone since the load: other levels' records are still in the copy.
    if (missing)
        if (auto backup = ReadBackup(path, "is gone", nullptr)) root = std::move(*backup);
    CaptureInto(root);
    auto bytes = engine::nrbf::Write(engine::nrbf::Value(std::move(root)), SaveSchema(world().services()));
    if (!bytes) {
        engine::Log::Error("not saving " + path + ": " + bytes.error().message);
        return false;
    }
    if (!KeepUnfitCopy(path)) return false;
    return Write(path, bytes.value());
}

void SavingSystem::Load(const std::string& saveFile) {
    VersionManager* version = world().FindObjectOfType<VersionManager>(true);
    bool hasSaved = version->HasSavedVersion();
    bool newer = version->IsNewer();
    std::string path = GetPathFromSaveFile(saveFile);
    if (path.empty()) return;
    misfits_ = 0;
    restoredPath_.clear();
    unfitPath_.clear();
    unfitBytes_.clear();
    blockedPath_.clear();
    if (int removed =
            engine::RemoveLeftoverTemporaries(path) + engine::RemoveLeftoverTemporaries(BackupPath(path));
        removed > 0)
        engine::Log::Info("removed " + std::to_string(removed) +
                          " temporary file(s) of an interrupted save beside " + path);

    // A first launch is one where neither file exists: a save without a stored version belongs to a
    // returning player whose preferences were lost or damaged, and it rebuilds their progress.
    if (hasSaved && newer && wipeOnNewVersion) {
        WipeAside(path, "new app version");
        return;
    }

    std::vector<std::uint8_t> bytes;
    const bool missing = !engine::FileExists(path);
    engine::Result<engine::nrbf::Map> read = ReadFile(path, &bytes);
    if (read.failedWith(engine::ErrorKind::Unreadable)) {
        blockedPath_ = path;
        engine::Log::Error("save file " + path + " is there but cannot be read (" + read.error().message +
                           "); it is left as it is, nothing is restored and nothing is saved over it");
        return;
    }
    std::optional<engine::nrbf::Map> root;
    if (read) {
        root = std::move(read).value();
        if (missing)
            if (auto backup = ReadBackup(path, "is missing", &bytes)) root = std::move(backup);
    } else {
        SetAside(path, read.error().message);
        root = ReadBackup(path, "could not be read", &bytes);
        if (!root) return;
    }
    if (!hasSaved && !root->empty())
        engine::Log::Warning("save: the preferences hold no app version but " + path +
                             " is there: a returning player, restored");
    misfits_ += RestoreFrom(*root);  // after the clamps counted while restoring
    restoredPath_ = path;
    unfitBytes_ = std::move(bytes);  // also for a clamp on start, and when they came from the copy
    if (misfits_ > 0) unfitPath_ = path;
}

void SavingSystem::CountClamped() {
    ++misfits_;
    // Once the copy is made its bytes are gone, and it needs no second one.
    if (!restoredPath_.empty() && !unfitBytes_.empty()) unfitPath_ = restoredPath_;
}

void SavingSystem::Delete(const std::string& saveFile) {
    std::string path = GetPathFromSaveFile(saveFile);
    if (path.empty()) return;
    for (const std::string& file : {path, BackupPath(path)})
        if (auto status = engine::RemoveFile(file); !status.ok())
            engine::Log::Error("cannot delete " + file + ": " + status.error().message);
}

void SavingSystem::WipeAside(const std::string& path, const std::string& why) {
    // The copy goes with the file: left behind, it would bring the wiped save back at the next load.
    const std::string backup = BackupPath(path);
    if (!engine::FileExists(path) && engine::FileExists(backup)) (void)engine::RenameFile(backup, path);
    const engine::Result<std::vector<std::uint8_t>> read =
        engine::ReadFile(path, engine::nrbf::kMaxStreamBytes);
    if (read.failedWith(engine::ErrorKind::Missing)) return;
    if (read && read.value().empty()) {
        (void)engine::RemoveFile(path);  // an empty file holds nothing to keep
        (void)engine::RemoveFile(backup);
        return;
    }
    const std::string aside = engine::AsideName(path, "old");
    if (auto status = engine::RenameFile(path, aside); !status.ok()) {
        engine::Log::Error("save: " + why + ": " + path + " cannot be moved aside (" +
                           status.error().message +
                           "); it is kept, this level starts fresh and nothing is saved over it");
        blockedPath_ = path;
        return;
    }
    (void)engine::RemoveFile(backup);  // the aside holds what it held, or newer
    engine::Log::Warning("save: " + why + ": the earlier save is kept as " + aside +
                         " and the level starts fresh");
}

void SavingSystem::SetAside(const std::string& path, const std::string& reason) const {
    const std::string aside = engine::AsideName(path, "corrupt");
    if (auto status = engine::RenameFile(path, aside); !status.ok()) {
        engine::Log::Error("save file " + path + " cannot be read (" + reason + ") nor moved aside (" +
                           status.error().message + "); it is kept and progress is not saved");
        return;
    }
    engine::Log::Error("save file " + path + " cannot be read (" + reason + "); kept as " + aside +
                       ", starting from an empty save");
}

}  // namespace hayride
