/*
 * Gathers the data folder's progress into backup contents and puts a backup back into the folder.
 * Collect takes the save, or its copy when the save is missing or unusable, together with the
 * preferences file. Restore goes in phases: decode and check the backup, read the current files,
 * write asides of those that will differ, then replace the save, its copy and the preferences.
 * Both run the same save and preferences checks, and a refusal before the last phase leaves the
 * current progress as it was.
 */
#include "game/saving/FolderProgress.h"

#include <map>
#include <variant>
#include <vector>

#include "engine/io/AppVersion.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FilePreferences.h"
#include "engine/io/Preferences.h"
#include "engine/nrbf/Reader.h"
#include "game/saving/SaveRead.h"
#include "game/saving/SaveRecords.h"
#include "game/saving/SavingSystem.h"

namespace hayride::progress {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Outcome = RestoreResult::Outcome;

struct Paths {
    std::string save;
    std::string prefs;
};

// The folder's save and preferences files; the error of the last that has no path.
engine::Result<Paths> PathsOf(const engine::WorldServices& services) {
    engine::Result<std::string> save = engine::JoinDataPath(services.dataFolder, backup::kSaveName);
    engine::Result<std::string> prefs = engine::JoinDataPath(services.dataFolder, backup::kPreferencesName);
    if (!prefs) return prefs.error();
    if (!save) return save.error();
    return Paths{save.value(), prefs.value()};
}

RestoreResult Refused(Outcome outcome, std::string detail, bool changed = false) {
    return {outcome, std::move(detail), changed};
}

// The container's refusals by the phrases Decode begins them with (ProgressBackup.h).
Outcome Classify(const std::string& error) {
    // Here rfind with position 0 tests for a prefix. Text that matches none of these phrases
    // counts as damage, so rewording a refusal in Decode changes the outcome reported here.
    if (error.rfind("not a hayride backup", 0) == 0) return Outcome::NotABackup;
    if (error.rfind("a backup of version", 0) == 0 || error.rfind("holds a file this program", 0) == 0)
        return Outcome::Newer;
    return Outcome::Damaged;
}

// One file of the folder that a restore sets: what it becomes, and what it held.
struct Target {
    std::string path;
    // Points into the decoded contents, which must outlive the target.
    const std::optional<Bytes>* next;  // nullopt: the file goes
    std::optional<Bytes> previous;     // its bytes when it was there
};

void Put(engine::Preferences& store, const std::string& key, const engine::Preferences::Value& value) {
    // The value holds a single alternative, so at most one of these tests matches and the key
    // keeps its stored type.
    if (const auto* i = std::get_if<std::int32_t>(&value)) store.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

}  // namespace

engine::Result<std::optional<backup::Contents>> Collect(const engine::WorldServices& services) {
    backup::Contents contents;
    contents.appVersion = engine::AppVersion();
    const engine::Result<Paths> paths = PathsOf(services);
    if (!paths) return paths.error();
    const std::string& save = paths->save;
    const std::string& prefs = paths->prefs;
    std::string why;
    // The first candidate that reads and checks out wins. A missing file is passed over silently,
    // while an unreadable or invalid one leaves its reason in why and the next is tried.
    for (const std::string& candidate : {save, save + SavingSystem::kBackupSuffix}) {
        engine::Result<Bytes> read = engine::ReadFile(candidate, engine::nrbf::kMaxStreamBytes);
        if (read.failedWith(engine::ErrorKind::Missing)) continue;
        if (!read) {
            why = read.error().message;
            continue;
        }
        if (const saveread::SaveRead checked = saveread::ReadSave(read.value(), SaveSchema(services));
            !checked.ok()) {
            why = candidate + " is not a valid save file: " + checked.problems.front();
            continue;
        }
        contents.save = std::move(read).value();
        break;
    }
    // A bad save is an error only when no candidate was usable. With a damaged save and a valid
    // copy, the copy is taken and the reason dropped; with neither file there, why stays empty and
    // the preferences alone can make up the contents.
    if (!contents.save && !why.empty()) return engine::Error::Of(why);
    // Changes an earlier write could not store are in the file before it is read.
    (void)services.prefs().Save();
    engine::Result<Bytes> read = engine::ReadFile(prefs, engine::kMaxPreferencesFileBytes);
    if (read) {
        // Damaged preferences fail the whole collection instead of being left out.
        if (const auto values = engine::PreferencesFileValues(read.value()); !values)
            return engine::Error::Of(prefs + " is damaged: " + values.error().message);
        contents.prefs = std::move(read).value();
    } else if (!read.failedWith(engine::ErrorKind::Missing)) {
        return read.error();
    }
    // An empty optional is a success that means there is no progress to back up, as distinct from
    // an error.
    if (!contents.save && !contents.prefs) return std::optional<backup::Contents>();
    return std::optional<backup::Contents>(std::move(contents));
}

RestoreResult Restore(const engine::WorldServices& services, std::span<const std::uint8_t> bytes) {
    if (bytes.size() > backup::MaxBackupBytes())
        return Refused(Outcome::NotABackup, "larger than any hayride backup");
    const engine::Result<backup::Contents> contents =
        backup::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!contents) return Refused(Classify(contents.error().message), contents.error().message);
    if (contents->save)
        if (const saveread::SaveRead read = saveread::ReadSave(*contents->save, SaveSchema(services));
            !read.ok())
            return Refused(Outcome::Damaged, "its save is not a valid save file: " + read.problems.front());
    std::optional<std::map<std::string, engine::Preferences::Value, std::less<>>> values;
    // The preferences are parsed now, before anything is written, so damage in them is refused
    // while the folder is still untouched. Without preferences in the backup, values stays empty.
    if (contents->prefs) {
        auto read = engine::PreferencesFileValues(*contents->prefs);
        if (!read) return Refused(Outcome::Damaged, "its preferences are damaged: " + read.error().message);
        values = std::move(read).value();
    }

    const engine::Result<Paths> paths = PathsOf(services);
    if (!paths) return Refused(Outcome::Failed, paths.error().message);
    const std::string& save = paths->save;
    const std::string& prefs = paths->prefs;
    // Nothing changes until every file to replace has been read; each one replaced is kept aside
    // before its first change, so a failure part way leaves every earlier state in the folder.
    std::vector<Target> targets = {{save, &contents->save, {}},
                                   {save + SavingSystem::kBackupSuffix, &contents->save, {}},
                                   {prefs, &contents->prefs, {}}};
    for (Target& target : targets) {
        // A missing file leaves previous empty and is no obstacle. One that exists but cannot be
        // read stops the restore, because its old content could not be preserved.
        engine::Result<Bytes> current = engine::ReadFile(target.path, backup::MaxBackupBytes());
        if (current.failedWith(engine::ErrorKind::Missing)) continue;
        if (!current) return Refused(Outcome::Failed, current.error().message + ": it cannot be kept aside");
        target.previous = std::move(current).value();
    }
    for (const Target& target : targets) {
        // Only a file that exists and will change needs an aside. If the save already equals the
        // backup's but its copy differs, just the copy is kept aside.
        if (!target.previous || target.previous == *target.next) continue;
        const std::string aside = engine::AsideName(target.path, "replaced");
        if (const engine::Result<void> kept = engine::WriteFileAtomically(aside, *target.previous); !kept)
            return Refused(Outcome::Failed,
                           kept.error().message);  // the asides only: the progress is as it was
    }
    for (std::size_t i = 0; i < 2; ++i) {  // the save and its copy; the store writes the preferences
        const Target& target = targets[i];
        // Equal also covers a file that is absent and is to stay absent, so RemoveFile is not
        // called for a file that was not there.
        if (target.previous == *target.next) continue;
        const engine::Result<void> done = *target.next
                                              ? engine::WriteFileAtomically(target.path, **target.next)
                                              : engine::RemoveFile(target.path);
        if (!done)
            return Refused(Outcome::Failed, done.error().message + " (the replaced files are kept aside)",
                           i > 0);
    }
    engine::Preferences& store = services.prefs();
    {
        // The inner braces end the batch before Save is called below. Clearing the store first
        // drops keys the backup lacks; a backup without preferences leaves the store empty.
        const engine::Preferences::Batch together(store);  // one write: all of the backup's or none
        store.DeleteAll();
        if (values)
            for (const auto& [key, value] : *values) Put(store, key, value);
    }
    // By now the save and its copy already match the backup, so this failure reports the progress
    // as changed.
    if (!store.Save())
        return Refused(Outcome::Failed,
                       "the preferences could not be stored (the replaced files are kept aside)", true);
    return {Outcome::Restored, {}, true};
}

}  // namespace hayride::progress
