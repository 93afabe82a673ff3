// The settings panel's Progress row on level 1: Back up offers one file holding the save and the
// preferences, Restore puts such a file back (the replaced state kept aside, the game restarted from
// the loader), and every file unfit to restore is refused with its line and changes nothing.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/FilePreferences.h"
#include "engine/io/MemoryPreferences.h"
#include "engine/services/RecordingFileExchange.h"
#include "engine/ui/Button.h"
#include "game/economy/CurrencyManager.h"
#include "game/saving/ProgressBackup.h"
#include "game/saving/SavingWrapper.h"
#include "game/settings/ProgressRow.h"
#include "game/settings/SettingsUI.h"
#include "tests/game/LevelFixture.h"
#include "tests/settings/UiTaps.h"

using namespace hayride;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::string_view text) {
    // Each char becomes its unsigned byte, so "\x89" gives 137 whether char is signed or not.
    return {text.begin(), text.end()};
}

Bytes FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, not as an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

class ProgressRowTest : public hayride::testing::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The file-backed store, so that the preferences are a file to back up and keep aside.
        preferences_ = std::make_shared<engine::FilePreferences>(Path("prefs.json").string());
        // Both services are in place before the level loads, so its components meet them from
        // their first frame.
        world().services().preferences = preferences_;
        files_ = std::make_shared<engine::RecordingFileExchange>();
        world().services().files = files_;
        LoadLevel(1);
        Frame();
    }

    fs::path Path(const std::string& name) const { return dataDir_ / name; }
    // Looked up anew on each call, because a successful restore replaces the level and the row
    // with it.
    ProgressRow& Row() { return Find<ProgressRow>(); }
    // Opens the settings panel and taps the named button of its Progress row.
    void TapInPanel(const std::string& button) {
        Find<SettingsUI>().Toggle(true);
        // Past the opening tween, so the button is tapped at its final place and size. The refusal
        // cases come here with the panel already open, which has to work too.
        Run(0.6f);
        for (engine::Button* b : world().FindObjectsOfType<engine::Button>())
            if (b->gameObject().name() == button) {
                hayride::testing::Tap(world(), hayride::testing::ScreenCentre(b->gameObject()));
                return;
            }
        ADD_FAILURE() << "no button " << button;
    }
    // The progress as it stands: $amount and the sound switch (a preference), saved.
    void SetProgress(int amount, bool sound) {
        auto& currency = Find<CurrencyManager>();
        // Adds the difference, which may be negative: going from 1234 to 77 adds -1157.
        currency.AddCurrency(amount - currency.GetCurrency());
        prefs().SetInt(SettingsUI::sound_pref_key, sound ? 1 : 0);
        Find<SavingWrapper>().Save();
    }
    // Backs up through the row's button; the file it offered.
    Bytes BackUp() {
        TapInPanel("Back Up Button");
        EXPECT_EQ(files_->offered().size(), 1u);
        // The check above does not stop the method, so an empty list is handled here before back()
        // is used.
        return files_->offered().empty() ? Bytes{} : files_->offered().back().bytes;
    }
    // Restores through the row's button with picked as the player's answer.
    void Restore(engine::PickedFile picked) {
        TapInPanel("Restore Button");
        // A failure here leaves only this helper; the calling test carries on with its own checks.
        ASSERT_TRUE(files_->asking());
        files_->Answer(std::move(picked));
    }
    static engine::PickedFile Picked(Bytes bytes) {
        engine::PickedFile picked;
        picked.outcome = engine::PickedFile::Outcome::File;
        picked.name = "backup.json";
        picked.bytes = std::move(bytes);
        return picked;
    }
    std::vector<std::string> Replaced() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dataDir_))
            if (entry.path().filename().string().find(".replaced-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        // Directory order is unspecified. Sorted, the preferences come before the files whose
        // names start with save.sav, and the restore test indexes the list by that order.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::shared_ptr<engine::RecordingFileExchange> files_;
};

TEST_F(ProgressRowTest, ABackupRestoredBringsBackTheSaveAndThePreferencesAndKeepsTheReplacedAside) {
    SetProgress(1234, false);
    const Bytes file = BackUp();
    EXPECT_NE(Row().line().find("Backed up as hayride-backup-"), std::string::npos) << Row().line();
    EXPECT_EQ(files_->offered().back().type, "application/json");
    const auto contents = backup::Decode(std::string(file.begin(), file.end()));
    ASSERT_TRUE(contents) << contents.error().message;
    // The backup carries the stored files byte for byte, so they can be compared without parsing
    // them.
    EXPECT_EQ(contents->save, FileBytes(Path("save.sav")));
    EXPECT_EQ(contents->prefs, FileBytes(Path("prefs.json")));

    // Changes both the amount and the sound switch, so the save and the preferences each differ
    // from what the backup holds.
    SetProgress(77, true);
    // Read before the restore, which moves these files aside and puts others under their names.
    const Bytes laterSave = FileBytes(Path("save.sav")), laterPrefs = FileBytes(Path("prefs.json"));
    Restore(Picked(file));
    // The level being left saves nothing over the restored files, not even on a pause.
    world().SetApplicationPaused(true);
    world().SetApplicationPaused(false);
    EXPECT_EQ(FileBytes(Path("save.sav")), *contents->save);
    Run(0.1f);
    EXPECT_EQ(world().activeScene()->buildIndex(), 0) << "restarted from the loader";
    Run(11.0f);  // the loader's bar takes 6 to 10 seconds
    ASSERT_EQ(world().activeScene()->buildIndex(), 1);
    EXPECT_EQ(Find<CurrencyManager>().GetCurrency(), 1234);
    // 0 is the sound switch as it stood at the backup; the later progress had stored 1.
    EXPECT_EQ(prefs().GetInt(SettingsUI::sound_pref_key, -1), 0);
    EXPECT_EQ(FileBytes(Path("save.sav.backup")), *contents->save) << "the save's copy follows it";
    const std::vector<std::string> aside = Replaced();
    ASSERT_EQ(aside.size(), 3u);  // the save, its copy, the preferences
    // The preferences sort first. The other two are the save and its copy, which hold the same
    // bytes, so their order between themselves does not matter.
    EXPECT_EQ(FileBytes(Path(aside[0])), laterPrefs);
    EXPECT_EQ(FileBytes(Path(aside[1])), laterSave);
    EXPECT_EQ(FileBytes(Path(aside[2])), laterSave);
}

TEST_F(ProgressRowTest, AFileUnfitToRestoreIsRefusedWithItsLineAndChangesNothing) {
    SetProgress(500, true);
    const std::string good = [&] {
        const Bytes b = BackUp();
        return std::string(b.begin(), b.end());
    }();
    const backup::Contents contents = backup::Decode(good).value();
    // Replaces the first match only. If from is missing, the check reports it and replace then
    // throws out_of_range, so no case runs on an unedited file.
    auto edited = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return Of(text.replace(at, from.size(), to));
    };
    // Encodes a new file instead of editing the text, so the file as a whole is well formed and
    // the refusal has to come from the content of the part.
    auto with = [&](std::optional<Bytes> save, std::optional<Bytes> prefs) {
        return Of(backup::Encode({std::move(save), std::move(prefs), "0.1.0"}));
    };
    const std::string base64 = "\"base64\":\"";
    // The first character of the first part's data, just past the opening quote.
    const auto firstData = good.find(base64) + base64.size();
    std::string flipped = good;
    // The new character always differs and is still valid base64. The text therefore decodes as
    // before, but the top six bits of the first byte change, which the CRC has to notice.
    flipped[firstData] = flipped[firstData] == 'A' ? 'B' : 'A';
    // One byte above the limit, the smallest size that has to be refused for its length.
    engine::PickedFile tooLarge = Picked(Bytes(backup::MaxBackupBytes() + 1, ' '));

    struct Case {
        const char* what;
        engine::PickedFile picked;
        const char* line;
    };
    // The cut file reads as no backup at all, since half of a JSON document does not parse, while
    // damage inside a whole document gets the line about damage. The later format changes the
    // version number alone and leaves the parts intact.
    const Case cases[] = {
        {"a picture", Picked(Of("\x89PNG\r\n\x1a\n")),
         "That file is not a Hay Ride backup. Nothing was changed."},
        {"another JSON document", Picked(Of(R"({"format": "other", "files": {}})")),
         "That file is not a Hay Ride backup. Nothing was changed."},
        {"a backup cut short", Picked(Of(good.substr(0, good.size() / 2))),
         "That file is not a Hay Ride backup. Nothing was changed."},
        {"a part that fails its CRC", Picked(Of(flipped)), "That backup is damaged. Nothing was changed."},
        {"a save that is not one", Picked(with(Of("not a save"), contents.prefs)),
         "That backup is damaged. Nothing was changed."},
        {"preferences that are not", Picked(with(contents.save, Of("[1, 2]"))),
         "That backup is damaged. Nothing was changed."},
        {"a later format", Picked(edited("\"version\":1", "\"version\":2")),
         "That backup is from a newer version of Hay Ride. Nothing was changed."},
        {"larger than a backup", tooLarge,
         "That file is too large to be a Hay Ride backup. Nothing was changed."},
    };
    const Bytes save = FileBytes(Path("save.sav")), prefs = FileBytes(Path("prefs.json"));
    // The cases share one level without a restart, so each also shows that the refusal before it
    // left the row usable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restore(c.picked);
        EXPECT_EQ(Row().line(), c.line);
        // Gives a wrongly started restart time to show: after a good restore the loader is the
        // active scene within 0.1 s.
        Run(0.5f);
        EXPECT_EQ(world().activeScene()->buildIndex(), 1) << "no restart";
        EXPECT_EQ(FileBytes(Path("save.sav")), save);
        EXPECT_EQ(FileBytes(Path("prefs.json")), prefs);
        EXPECT_TRUE(Replaced().empty());
    }
    // The level goes on saving as before.
    SetProgress(600, true);
    // A good restore stops the level being left from saving. A refused one must not, or the
    // player's later progress would be lost.
    EXPECT_NE(FileBytes(Path("save.sav")), save);
}

TEST_F(ProgressRowTest, WithoutAFileExchangeTheRowNamesTheSaveToolsCommands) {
    // Taken away after the level has started, so the row has to look for the exchange when its
    // button is tapped, not only at start.
    world().services().files = nullptr;
    TapInPanel("Back Up Button");
    EXPECT_EQ(Row().line(), "Back up on this computer with: hayride-save export FILE");
    TapInPanel("Restore Button");
    EXPECT_EQ(Row().line(), "Restore on this computer with: hayride-save import FILE");
}

}  // namespace
