/*
 * Lets the player carry progress out to a file and back in. BackUp saves the scene, collects the
 * stored progress, encodes it and offers it as a download; Restore asks for a file, and OnPicked
 * takes the answer later, through a callback. Outcomes that leave the player in this scene are
 * told in one message line through Say, except a cancelled pick. A restore that changed anything
 * ends in a restart from scene 0, with saving stopped first.
 */
#include "game/settings/ProgressRow.h"

#include <ctime>

#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/services/FileExchange.h"
#include "engine/ui/Text.h"
#include "game/saving/FolderProgress.h"
#include "game/saving/SavingSystem.h"
#include "game/saving/SavingWrapper.h"

namespace hayride {
namespace {

constexpr const char* kFileType = "application/json";
constexpr const char* kAccept = ".json,application/json";
constexpr const char* kUnchanged = " Nothing was changed.";

// "hayride-backup-2027-01-04.json", the player's local date.
std::string BackupFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The name takes 30 characters and a terminator for a four-digit year, well within 64.
    char name[64];
    std::strftime(name, sizeof name, "hayride-backup-%Y-%m-%d.json", &local);
    return name;
}

std::string RefusalLine(progress::RestoreResult::Outcome outcome) {
    using Outcome = progress::RestoreResult::Outcome;
    switch (outcome) {
        case Outcome::NotABackup:
            return "That file is not a Hay Ride backup.";
        case Outcome::Damaged:
            return "That backup is damaged.";
        case Outcome::Newer:
            return "That backup is from a newer version of Hay Ride.";
        // Restored is listed only to complete the switch: OnPicked asks for a line only when
        // nothing was changed. Failed gets the general line below.
        case Outcome::Restored:
        case Outcome::Failed:
            break;
    }
    return "The backup could not be stored.";
}

}  // namespace

void ProgressRow::Say(std::string line) {
    // The line is kept in line_ even when there is no Text to show it.
    line_ = std::move(line);
    if (engine::Text* text = message.get()) text->text = line_;
}

void ProgressRow::BackUp() {
    // The file holds this very moment's progress, as leaving the game would save it.
    for (SavingWrapper* saving : world().FindObjectsOfType<SavingWrapper>()) saving->Save();
    const engine::Result<std::optional<backup::Contents>> contents = progress::Collect(world().services());
    if (!contents) {
        engine::Log::Error("back up: " + contents.error().message);
        Say("Your progress could not be read, so nothing was backed up.");
        return;
    }
    // A Result without an error can still hold no contents: that is a player with no progress yet,
    // not a failure.
    if (!contents.value()) {
        Say("Nothing to back up yet: play a little first.");
        return;
    }
    // The first star opens the Result, the second the optional; both were checked above.
    const std::string text = backup::Encode(**contents);
    const std::string name = BackupFileName();
    // Points into text, which must outlive the Offer call.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // A false return means the file could not be offered here, so the player is pointed to the
    // command-line tool instead.
    if (!engine::FileExchange::Of(world()).Offer(name, kFileType, {bytes, text.size()})) {
        Say("Back up on this computer with: hayride-save export FILE");
        return;
    }
    engine::Log::Info("back up: offered " + name + " (" + std::to_string(text.size()) + " bytes)");
    Say("Backed up as " + name + ": keep the file safe.");
}

void ProgressRow::Restore() {
    // The pick can be answered after this row is gone, so the callback holds a handle and drops
    // the file when the row no longer exists.
    const engine::Handle<ProgressRow> self(this);
    // The size limit goes along with the request; a larger file comes back as TooLarge.
    const bool asked = engine::FileExchange::Of(world()).Ask(kAccept, backup::MaxBackupBytes(),
                                                             [self](engine::PickedFile picked) {
                                                                 if (ProgressRow* row = self.get())
                                                                     row->OnPicked(std::move(picked));
                                                             });
    if (!asked) Say("Restore on this computer with: hayride-save import FILE");
}

void ProgressRow::OnPicked(engine::PickedFile picked) {
    using Outcome = engine::PickedFile::Outcome;
    // Leaves the message line as it was.
    if (picked.outcome == Outcome::Cancelled) return;
    if (picked.outcome == Outcome::TooLarge) {
        engine::Log::Warning("restore: " + picked.name + " refused: larger than any hayride backup");
        Say(std::string("That file is too large to be a Hay Ride backup.") + kUnchanged);
        return;
    }
    if (picked.outcome == Outcome::Failed) {
        engine::Log::Warning("restore: " + picked.name + " cannot be read: " + picked.error);
        Say(std::string("That file could not be read.") + kUnchanged);
        return;
    }
    const progress::RestoreResult result = progress::Restore(world().services(), picked.bytes);
    // Tests changed, not ok(): a restore that stopped part way has already replaced some of the
    // stored progress, so it must go on to the restart as a full one does. Only an untouched store
    // lets the player stay here and read that nothing was changed.
    if (!result.changed) {
        engine::Log::Warning("restore: " + picked.name + " refused: " + result.detail);
        Say(RefusalLine(result.outcome) + kUnchanged);
        return;
    }
    if (result.ok())
        engine::Log::Info("restore: the progress of " + picked.name + " is in place; restarting");
    else
        engine::Log::Error("restore: " + picked.name + " stopped part way: " + result.detail +
                           "; restarting");
    // This scene holds the progress it replaced: it must save none of it while it is left.
    for (SavingSystem* saving : world().FindObjectsOfType<SavingSystem>(true)) saving->StopSaving();
    // Comes after the StopSaving loop, since leaving the scene could otherwise save its old state
    // over the restored progress.
    world().system<engine::SceneManager>().LoadScene(0);
}

}  // namespace hayride
