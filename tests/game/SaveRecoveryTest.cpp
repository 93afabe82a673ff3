// Damaged data folders as a player's machine can produce them, through the real first level: in
// each, nothing the player had is lost, the level starts and plays, and one line says what was found.

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/AppVersion.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FilePreferences.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/economy/CapacityUpgradeManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/RangeUpgradeManager.h"
#include "game/economy/SpeedUpgradeManager.h"
#include "game/field/FieldManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerMovement.h"
#include "game/saving/SaveRecords.h"
#include "game/saving/SavingSystem.h"
#include "tests/game/LevelFixture.h"

using namespace hayride;
namespace nrbf = engine::nrbf;

namespace {

// Reads the whole file unparsed. A file that cannot be opened gives an empty vector, so a
// comparison with the expected bytes fails instead of the read.
std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes through a plain stream, past the game's own saving, so no copy is left beside the file
// and no write fault applies.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds the capacity record as the save holds it. The values are not checked, so a test can store
// a level of INT_MAX or a cart index of 50.
nrbf::Record Capacity(int level, int unlocked, int hayCount) {
    return {std::string(kCapacitySaveDataType),
            {{"currentLevel", level}, {"unlockedCarts", unlocked}, {"currentCartHayCount", hayCount}}};
}

// Position and rotation are nested records held by reference. The rotation is fixed, since the
// tests vary only the place.
nrbf::Record Movement(engine::Vector3 position) {
    auto vector = [](engine::Vector3 v) {
        return nrbf::RecordRef(
            nrbf::Record{std::string(kSerializableVector3Type), {{"x", v.x}, {"y", v.y}, {"z", v.z}}});
    };
    return {std::string(kMovementSaveDataType),
            {{"position", vector(position)}, {"rotation", vector({0, 90, 0})}}};
}

}  // namespace

// Fixture for launching over a prepared data folder. A test writes a save with WriteSave, starts
// the level with Launch, checks the log lines gathered in lines_, then pauses the world to make
// the game save and looks at the files left behind.
class SaveRecoveryTest : public hayride::testing::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // With the running version stored, a launch is an ordinary one. Without it the launch
        // would also log that a returning player was restored, which only the tests of lost or
        // damaged preferences expect.
        world().services().prefs().SetString("current_version", engine::AppVersion());
        // Info lines are dropped, so a count of lines sees warnings and errors only.
        previousSink_ = engine::Log::SetSink([this](engine::Log::Level level, std::string_view m) {
            if (level != engine::Log::Level::Info) lines_.emplace_back(m);
        });
    }
    void TearDown() override {
        // The sink captured this fixture, so it has to go before the fixture does; what the base
        // logs while tearing down reaches the previous sink.
        engine::Log::SetSink(std::move(previousSink_));
        LevelFixture::TearDown();
    }

    // The frame is part of the launch: values clamped on start, and the lines about them, are
    // there only after it.
    void Launch() {
        Restart();
        LoadLevel(1);
        Frame();
    }
    // Replaces the save with the given records and returns the exact bytes, so that a test can
    // later compare them with the file kept aside.
    std::vector<uint8_t> WriteSave(nrbf::Map root) {
        auto bytes = nrbf::Write(nrbf::Value(std::move(root)), SaveSchema()).value();
        WriteBytes(SavePath(), bytes);
        return bytes;
    }
    // Reads the file from disk on each call and returns a pointer into saved_, so a result is good
    // only until the next call. It is null when the entity is missing or not a map, or when the
    // component is missing.
    const nrbf::Value* Saved(const std::string& entity, const std::string& component) {
        saved_ = nrbf::Read(Bytes(SavePath()), SaveSchema()).value();
        const nrbf::Value* e = nrbf::Find(*saved_.AsMap(), entity);
        return e && e->AsMap() ? nrbf::Find(*e->AsMap(), component) : nullptr;
    }
    // Files kept aside have a varying end to their names, so they are looked up by the fixed
    // beginning. The order of the result is whatever the directory gives.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> out;
        for (auto& entry : std::filesystem::directory_iterator(dataDir_))
            if (entry.path().filename().string().starts_with(prefix)) out.push_back(entry.path());
        return out;
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int LinesWith(const std::string& text) const {
        int n = 0;
        for (auto& l : lines_) n += l.find(text) != std::string::npos;
        return n;
    }
    std::string AllLines() const {
        std::string all;
        for (auto& l : lines_) all += l + "\n";
        return all;
    }

    // Grows over all launches of a test. Launch does not clear it, so a test that counts lines per
    // launch clears it first.
    std::vector<std::string> lines_;
    engine::Log::Sink previousSink_;
    nrbf::Value saved_;
};

// Two of the six records fit and are restored; the other four are each logged once and skipped
// without touching their neighbours.
TEST_F(SaveRecoveryTest, RecordsThatDoNotFitAreSkippedAloneAndTheFileAsFoundIsKept) {
    const auto found = WriteSave({
        {"currency", nrbf::Map{{"Corvel.Currency.CurrencyManager", 5000}}},
        {"upgrade-range", nrbf::Map{{"RangeUpgradeManager", 3}}},
        {"level-1-field", nrbf::Map{{"FieldManager", nrbf::IntList{2, 1536}}}},
        {"upgrade-capacity", nrbf::Map{{"CapacityUpgradeManager", 4}}},  // a boxed int, not SaveData
        {"upgrade-speed", nrbf::Map{{"SpeedUpgradeManager", nrbf::Null{}}}},
        {"vehicle-level-1", nrbf::IntList{1}},  // not a map of records
    });
    Launch();
    EXPECT_EQ(Find<CurrencyManager>().GetCurrency(), 5000);
    EXPECT_EQ(Find<RangeUpgradeManager>().currentLevel(), 3);
    // One index out of range drops the whole list: 2 is not harvested either, although only 1536
    // is reported.
    EXPECT_TRUE(Find<FieldManager>().harvestedIndices.empty()) << "the field keeps its scene state";
    EXPECT_EQ(LinesWith("save: entity 'level-1-field', component 'FieldManager': harvested index 1536"), 1)
        << AllLines();
    EXPECT_EQ(LinesWith("component 'CapacityUpgradeManager': an int where a CapacityUpgradeManager+SaveData"),
              1)
        << AllLines();
    EXPECT_EQ(LinesWith("component 'SpeedUpgradeManager': a null where an int"), 1) << AllLines();
    EXPECT_EQ(LinesWith("entity 'vehicle-level-1': a List<int> where a map"), 1) << AllLines();

    // Pausing and resuming each save, so two saves follow the damaged load, and only the first may
    // make a copy.
    world().SetApplicationPaused(true);
    world().SetApplicationPaused(false);
    ASSERT_NE(Saved("currency", "Corvel.Currency.CurrencyManager"), nullptr);
    EXPECT_EQ(*Saved("currency", "Corvel.Currency.CurrencyManager")->AsInt32(), 5000);
    EXPECT_EQ(*Saved("upgrade-range", "RangeUpgradeManager")->AsInt32(), 3);
    auto copies = FilesStartingWith("save.sav.unfit-");
    ASSERT_EQ(copies.size(), 1u) << "copied aside once, before the first save that replaced it";
    // The copy holds the bytes from before the first save, skipped records included, so nothing in
    // them is lost when the file is replaced.
    EXPECT_EQ(Bytes(copies[0]), found);

    Launch();  // the replaced file now fits: no findings, no further copy
    EXPECT_EQ(Find<CurrencyManager>().GetCurrency(), 5000);
    world().SetApplicationPaused(true);
    EXPECT_EQ(FilesStartingWith("save.sav.unfit-").size(), 1u);
}

// Each kind of misfit alone in its file, beside a record that fits: the line, and the file as found
// kept aside before the first save over it, whether the record was skipped or clamped.
TEST_F(SaveRecoveryTest, OneMisfitAloneKeepsTheFileAsFoundAside) {
    // The record is whatever stands under the entity, a map of components or not. The line is the
    // part of the log message that must appear, matched as a substring.
    struct Case {
        const char* what;
        std::string entity;
        nrbf::Value record;
        const char* line;
    };
    // The first two cases are skipped for their shape; the others have the right shape and a value
    // out of range. The range text stops at "1.." so that it does not depend on the length of the
    // track.
    const Case cases[] = {
        {"a record of another shape", "upgrade-speed", nrbf::Map{{"SpeedUpgradeManager", nrbf::Null{}}},
         "entity 'upgrade-speed', component 'SpeedUpgradeManager': a null where an int"},
        {"an entity that is not a map", "vehicle-level-1", nrbf::IntList{1},
         "entity 'vehicle-level-1': a List<int> where a map"},
        {"a level outside its track", "upgrade-range", nrbf::Map{{"RangeUpgradeManager", 40}},
         "component 'RangeUpgradeManager': saved level 40 is outside 1.."},
        {"a tutorial part below 0", "level1-tutorial", nrbf::Map{{"TutorialManager", -3}},
         "component 'TutorialManager': saved part -3 is below 0; clamped to 0"},
        {"a vehicle place off the level", "vehicle-level-1",
         nrbf::Map{{"PlayerMovement", Movement({1e7f, 0, 3})}},
         "component 'PlayerMovement': position (1e+07, 0, 3) is outside the level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The prefix matches the save itself and everything kept beside it. A copy left from the
        // case before would otherwise be counted below, or a backup restored.
        for (const auto& file : FilesStartingWith("save.sav")) std::filesystem::remove(file);
        lines_.clear();
        const auto found = WriteSave(
            {{"currency", nrbf::Map{{"Corvel.Currency.CurrencyManager", 5000}}}, {c.entity, c.record}});
        Launch();
        EXPECT_EQ(LinesWith(c.line), 1) << AllLines();
        // The first save over the file; the copy aside must be made before it.
        world().SetApplicationPaused(true);
        EXPECT_EQ(*Saved("currency", "Corvel.Currency.CurrencyManager")->AsInt32(), 5000);
        auto copies = FilesStartingWith("save.sav.unfit-");
        EXPECT_EQ(copies.size(), 1u) << AllLines();
        // The check above does not end the test, so the remaining cases still run; the guard keeps
        // an empty list from being indexed.
        if (!copies.empty()) {
            EXPECT_EQ(Bytes(copies[0]), found);
        }
    }
}

// A record clamped on start in a save restored from its copy (the file itself lost): the copy as
// found is what is kept aside, before the first save replaces file and copy.
TEST_F(SaveRecoveryTest, AClampInASaveRestoredFromItsCopyKeepsTheCopyAside) {
    const auto found = WriteSave({{"upgrade-range", nrbf::Map{{"RangeUpgradeManager", 40}}}});
    // The only save left is now the copy, so the launch has to take the level of 40 from there.
    std::filesystem::rename(SavePath(), SavePath() + SavingSystem::kBackupSuffix);
    Launch();
    EXPECT_EQ(LinesWith("restored from its copy"), 1) << AllLines();
    EXPECT_EQ(LinesWith("component 'RangeUpgradeManager': saved level 40 is outside 1.."), 1) << AllLines();
    world().SetApplicationPaused(true);
    auto copies = FilesStartingWith("save.sav.unfit-");
    ASSERT_EQ(copies.size(), 1u) << AllLines();
    // The save on pause replaced the file and its copy, so the bytes as found survive only here.
    EXPECT_EQ(Bytes(copies[0]), found);
}

// A coordinate off by one flipped bit is finite but far off the level: the vehicle keeps the
// scene's place, from which the level can be played; a place on the level is taken.
TEST_F(SaveRecoveryTest, AVehiclePlaceOffTheLevelIsNotTaken) {
    // No save has been written yet, so this launch shows the vehicle where the scene puts it.
    Launch();
    const engine::Vector3 scenePlace = Find<PlayerMovement>().transform().position();
    struct Case {
        engine::Vector3 saved;
        bool taken;
    };
    // The first three cases put a huge value on one axis each. The 60 is an ordinary number that
    // is still off the level, so a test of sheer size would not be enough.
    const Case cases[] = {
        {{1e7f, 0, 3}, false}, {{3, 0, -1e7f}, false}, {{3, 1e7f, 0}, false},
        {{60, 0, 3}, false},   {{10, 0, -3}, true},    {{-20, 0, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.saved.x << ", " << c.saved.y << ", " << c.saved.z);
        // The lines are counted for each launch alone; the previous case may have logged the same
        // text.
        lines_.clear();
        WriteSave({{"vehicle-level-1", nrbf::Map{{"PlayerMovement", Movement(c.saved)}}}});
        Launch();
        // A refused place is dropped whole and not moved to the nearest edge: for (60, 0, 3) the
        // vehicle stands at the scene's place, not at the border with z 3.
        EXPECT_EQ(Find<PlayerMovement>().transform().position(), c.taken ? c.saved : scenePlace);
        EXPECT_EQ(LinesWith("component 'PlayerMovement': position ("), c.taken ? 0 : 1) << AllLines();
    }
}

// Levels go to the nearer end of their track: 40 and INT_MAX become maxLevels, -7 becomes 1. The
// large currency leaves enough to buy with afterwards.
TEST_F(SaveRecoveryTest, AbsurdValuesAreClampedToWhatTheSceneHoldsAndTheLevelPlays) {
    WriteSave({
        {"upgrade-range", nrbf::Map{{"RangeUpgradeManager", 40}}},
        {"upgrade-speed", nrbf::Map{{"SpeedUpgradeManager", -7}}},
        {"upgrade-capacity", nrbf::Map{{"CapacityUpgradeManager", Capacity(INT_MAX, 50, 3)}}},
        {"level-1-field", nrbf::Map{{"FieldManager", nrbf::IntList{5, 7, 5, 5}}}},
        {"currency", nrbf::Map{{"Corvel.Currency.CurrencyManager", 1'000'000}}},
    });
    Launch();
    auto& range = Find<RangeUpgradeManager>();
    auto& capacity = Find<CapacityUpgradeManager>();
    EXPECT_EQ(range.currentLevel(), range.maxLevels());
    EXPECT_EQ(Find<SpeedUpgradeManager>().currentLevel(), 1);
    EXPECT_EQ(capacity.currentLevel(), capacity.maxLevels());
    // The first of each index stays, in order: of 5, 7, 5, 5 the two later fives go. Unlike an
    // index out of range, a duplicate does not cost the list.
    EXPECT_EQ(Find<FieldManager>().harvestedIndices, (std::vector<int32_t>{5, 7}));
    // The capacity record gives two lines, one for its level and one for its cart index, so each
    // value is checked by itself.
    for (const char* what : {"component 'RangeUpgradeManager': saved level 40 is outside 1..",
                             "component 'SpeedUpgradeManager': saved level -7 is outside 1..",
                             "component 'CapacityUpgradeManager': saved level 2147483647",
                             "component 'CapacityUpgradeManager': saved cart index 50",
                             "component 'FieldManager': 2 duplicate harvested indices dropped"})
        EXPECT_EQ(LinesWith(what), 1) << what << "\n" << AllLines();

    // The level plays on: buying works at the clamped levels, nothing throws.
    Find<SpeedUpgradeManager>().Upgrade();
    // Capacity already stands at its top level, so this asks for one past the end. The speed
    // upgrade above starts from the clamped 1 and reaches 2.
    capacity.Upgrade();
    Run(1.0f);
    EXPECT_EQ(Find<SpeedUpgradeManager>().currentLevel(), 2);
    EXPECT_EQ(LinesWith("failed"), 0) << AllLines();
}

// Neither damaged text yields the stored version, so the launch looks like one without
// preferences, and the save alone has to show that the player has been here before.
TEST_F(SaveRecoveryTest, DamagedPreferencesDoNotCostTheSave) {
    WriteSave({{"currency", nrbf::Map{{"Corvel.Currency.CurrencyManager", 5000}}}});
    const auto prefsPath = dataDir_ / std::string(engine::kPreferencesFileName);
    // The first text is whole but holds a fraction among the ints; the second breaks off in the
    // middle of a key.
    for (const char* damaged :
         {R"({"format": 1, "ints": {"sound_settings": 1.5}})", "{\"format\": 1, \"in"}) {
        lines_.clear();
        std::ofstream(prefsPath, std::ios::trunc) << damaged;
        // The store is created after the damaged text is in place, so that it meets that text. The
        // fixture's own store is held in the meantime.
        auto previous = std::exchange(preferences_, std::make_shared<engine::FilePreferences>(prefsPath));
        world().services().preferences = preferences_;
        Launch();
        EXPECT_EQ(Find<CurrencyManager>().GetCurrency(), 5000) << damaged;
        // The save must not be deleted as a stray file from before a first launch.
        EXPECT_TRUE(engine::FileExists(SavePath())) << damaged;
        EXPECT_EQ(LinesWith("a returning player, restored"), 1) << AllLines();
        // The fixture's own store returns before the restart, so the next round does not begin
        // with the damaged one.
        preferences_ = std::move(previous);
        Restart();
    }
}

// Lost preferences (deleted, lost from the browser's storage, or the launch after damaged ones
// ended on the loading bar) are no first launch while the save is there.
TEST_F(SaveRecoveryTest, ASaveWithoutPreferencesIsAReturningPlayersAndIsRestored) {
    // Takes away the version that SetUp stored, which is what would mark an ordinary launch.
    world().services().prefs().DeleteAll();
    WriteSave({{"currency", nrbf::Map{{"Corvel.Currency.CurrencyManager", 5000}}}});
    Launch();
    EXPECT_EQ(Find<CurrencyManager>().GetCurrency(), 5000);
    // The save is used in place and not set aside as an old one.
    EXPECT_TRUE(FilesStartingWith("save.sav.old-").empty());
    EXPECT_EQ(LinesWith("a returning player, restored"), 1) << AllLines();
    Frame();
    // The version is stored again, so the next launch has both the save and the preferences.
    EXPECT_TRUE(world().services().prefs().HasKey("current_version"));
}

// A save that is there but cannot be read stays where it is, and nothing is saved over it in this
// scene even when it becomes readable again. A folder in its place blocks reads for root as well;
// a file without read permission does only for other users.
TEST_F(SaveRecoveryTest, AnUnreadableSaveIsLeftAsItIsAndNotSavedOver) {
    // Made once, because the same bytes serve as the file that cannot be read and as the file that
    // comes back.
    const auto good =
        nrbf::Write(
            nrbf::Value(nrbf::Map{{"currency", nrbf::Map{{"Corvel.Currency.CurrencyManager", 5000}}}}),
            SaveSchema())
            .value();
    enum class Block { Folder, NoPermission };
    for (Block block : {Block::Folder, Block::NoPermission}) {
        lines_.clear();
        // The path may hold a folder or a file without permissions from the round before; removing
        // either needs rights on the parent folder only.
        std::filesystem::remove_all(SavePath());
        if (block == Block::Folder) {
            std::filesystem::create_directory(SavePath());
        } else {
            if (::geteuid() == 0) continue;  // root reads any file
            WriteBytes(SavePath(), good);
            ::chmod(SavePath().c_str(), 0);
        }
        Launch();
        EXPECT_EQ(LinesWith("is there but cannot be read"), 1) << AllLines();
        EXPECT_TRUE(std::filesystem::exists(SavePath())) << "left where it is";
        EXPECT_TRUE(FilesStartingWith("save.sav.corrupt-").empty()) << "not taken for a damaged save";

        // Readable again (the disk came back): still not saved over in this scene.
        std::filesystem::remove_all(SavePath());
        WriteBytes(SavePath(), good);
        // A save made here would add this level's own records and change the bytes, so equal bytes
        // mean that none was written.
        world().SetApplicationPaused(true);
        EXPECT_EQ(Bytes(SavePath()), good);
        // The refusal to save lasts as long as the scene; a new launch reads the file afresh.
        Launch();
        EXPECT_EQ(Find<CurrencyManager>().GetCurrency(), 5000) << "the next load restores it";
    }
}

TEST_F(SaveRecoveryTest, LeftoverTemporariesGoAndAFullDiskIsLoggedOnceEachWay) {
    WriteSave({{"currency", nrbf::Map{{"Corvel.Currency.CurrencyManager", 5000}}}});
    // Both names begin like temporaries of the save and must go, while other.tmp-1 has another
    // beginning and must stay.
    for (const char* name : {"save.sav.tmp-123-1", "save.sav.tmp-123-2"}) WriteBytes(dataDir_ / name, {1, 2});
    WriteBytes(dataDir_ / "other.tmp-1", {1});
    Launch();
    EXPECT_TRUE(FilesStartingWith("save.sav.tmp-").empty());
    EXPECT_TRUE(engine::FileExists((dataDir_ / "other.tmp-1").string()));
    EXPECT_EQ(Find<CurrencyManager>().GetCurrency(), 5000);

    // Until the fault is cleared, saves fail at the Write step.
    engine::SetAtomicWriteFault(engine::AtomicWriteFault{engine::AtomicWriteStep::Write, 10, false});
    // Even passes pause and odd ones resume, which makes six failing saves in a row; only the
    // first may log a line.
    for (int i = 0; i < 6; ++i) world().SetApplicationPaused(i % 2 == 0);
    engine::SetAtomicWriteFault(std::nullopt);
    EXPECT_EQ(LinesWith("failed"), 1) << AllLines();
    std::vector<std::string> infos;
    // The fixture's sink drops Info lines, so this one takes lines of every level. It refers to a
    // local vector and is replaced before the checks.
    auto sink = engine::Log::SetSink([&](engine::Log::Level, std::string_view m) { infos.emplace_back(m); });
    world().SetApplicationPaused(true);
    world().SetApplicationPaused(false);
    engine::Log::SetSink(std::move(sink));
    // Two saves succeed, but only the first, which ends the run of failures, is reported.
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_NE(infos[0].find("works again"), std::string::npos) << infos[0];
}

// The index and the number are limited apart: -5 becomes 0, so play resumes at 1, and the number
// stays at INT_MAX.
TEST_F(SaveRecoveryTest, StoredLevelProgressOutsideTheBuildIsClampedAndSaturates) {
    auto& prefs = world().services().prefs();
    prefs.SetInt("last_completed_level_index", -5);
    prefs.SetInt("last_completed_level_number", INT_MAX);
    Launch();
    auto& levels = Find<LevelManager>();
    // The clamped index is written back to the store, not just used for this run.
    EXPECT_EQ(prefs.GetInt("last_completed_level_index"), 0);
    EXPECT_EQ(levels.GetUncompletedLevelIndex(), 1);
    EXPECT_EQ(LinesWith("last_completed_level_index -5 is not a scene of the build; clamped to 0"), 1)
        << AllLines();
    levels.SaveCompletedLevel();
    // Counting one further would overflow, so the completion leaves the number where it is.
    EXPECT_EQ(prefs.GetInt("last_completed_level_number"), INT_MAX);
}
