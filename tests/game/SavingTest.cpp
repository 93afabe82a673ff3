// The save file through the real level: first launch, restore across restarts, merging with other
// levels' entries, version wipes, damaged files and interrupted writes.

#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/AppVersion.h"
#include "engine/io/AtomicFile.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/GameTypes.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerTypes.h"
#include "game/saving/SaveRecords.h"
#include "game/saving/SavingSystem.h"
#include "game/saving/SavingWrapper.h"
#include "tests/game/LevelFixture.h"

using namespace hayride;
using engine::Vector3;

namespace {

// Gives the raw content for comparing byte for byte; a missing file reads as empty.
std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the content directly, without the game's saving, so the backup beside the file stays as
// it was.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Returns a copy of the root map, which a test can change and write back. A file that does not
// parse fails the test and gives an empty map, so the caller still has something to search.
engine::nrbf::Map ReadRoot(const std::string& path) {
    auto result = engine::nrbf::Read(Bytes(path), SaveSchema());
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().ToString());
    return result.ok() && result.value().AsMap() ? *result.value().AsMap() : engine::nrbf::Map{};
}

}  // namespace

// Fixture for tests that save and come back. MoveVehicleAndPause puts the vehicle in a known place
// and has the game save it; the next Launch builds the level again, and the vehicle's place tells
// what was restored.
class SavingTest : public hayride::testing::LevelFixture {
protected:
    // Launches the first level: wake (load), then the first frame (starts, storing the version).
    PlayerMovement& Launch() {
        Restart();
        LoadLevel(1);
        // Without this frame the version would not be stored, and the next launch would find none.
        Frame();
        return Find<PlayerMovement>();
    }
    // The pause is what saves. It is not lifted, and a second call on a paused world saves again,
    // which the test of interrupted writes depends on.
    void MoveVehicleAndPause(Vector3 position, Vector3 euler) {
        auto& vehicle = Find<PlayerMovement>().transform();
        vehicle.setPosition(position);
        vehicle.setEulerAngles(euler);
        world().SetApplicationPaused(true);
    }
};

TEST_F(SavingTest, FirstLaunchRestoresNothingAndTheNextRestoresTheVehicle) {
    // A stray file from before: the first launch (no stored version) deletes it.
    WriteBytes(SavePath(), {1, 2, 3});
    PlayerMovement& first = Launch();
    EXPECT_FALSE(engine::FileExists(SavePath()));
    EXPECT_EQ(first.transform().position(), (Vector3{0, 0, 0}));

    MoveVehicleAndPause({3.5f, 0, -2.25f}, {0, 30, 0});
    ASSERT_TRUE(engine::FileExists(SavePath()));

    PlayerMovement& second = Launch();
    EXPECT_EQ(second.transform().position(), (Vector3{3.5f, 0, -2.25f}));
    // The position must come back exactly; the angle may differ by a rounding error.
    EXPECT_NEAR(second.transform().eulerAngles().y, 30.0f, 1e-3);
}

TEST_F(SavingTest, SavingKeepsOtherLevelsEntriesAndIsStable) {
    Launch();
    world().SetApplicationPaused(true);
    // No object of this level owns the entry added below, so it stays only if saving merges into
    // what the file holds.
    engine::nrbf::Map root = ReadRoot(SavePath());
    engine::nrbf::Set(root, "level-9-field",
                      engine::nrbf::Map{{"FieldManager", engine::nrbf::IntList{4, 8, 15}}});
    // Written while the level runs: the entry reaches the next save only if that save reads the
    // file again.
    WriteBytes(SavePath(), engine::nrbf::Write(engine::nrbf::Value(root), SaveSchema()).value());

    world().SetApplicationPaused(false);  // resume saves too
    std::vector<uint8_t> once = Bytes(SavePath());
    world().SetApplicationPaused(true);
    EXPECT_EQ(Bytes(SavePath()), once) << "saving twice without changes writes the same bytes";
    engine::nrbf::Map after = ReadRoot(SavePath());
    // The other level's entry and this level's own must stand side by side.
    ASSERT_NE(engine::nrbf::Find(after, "level-9-field"), nullptr);
    ASSERT_NE(engine::nrbf::Find(after, "vehicle-level-1"), nullptr);
}

TEST_F(SavingTest, ChangedVersionWipesOnlyWhenAsked) {
    Launch();
    MoveVehicleAndPause({1, 0, 1}, {0, 0, 0});
    // The stored version now differs from the running one, and the save is still restored, since
    // the wipe has to be asked for.
    engine::SetAppVersionOverride("9.9-test");
    EXPECT_EQ(Launch().transform().position(), (Vector3{1, 0, 1})) << "kept without wipeOnNewVersion";

    engine::SetAppVersionOverride("10.0-test");
    Restart();
    // The flag is scene data: set it before the scene wakes.
    auto scene = manager().ReadScene(1);
    ASSERT_TRUE(scene.ok());
    scene.value()->ForEachObject([](engine::GameObject& go) {
        if (auto* s = go.GetComponent<SavingSystem>()) s->wipeOnNewVersion = true;
        return true;
    });
    // Adding the scene wakes it, and the wipe happens then: the file is gone before any frame has
    // run.
    world().AddScene(std::move(scene).value());
    EXPECT_FALSE(engine::FileExists(SavePath()));
    EXPECT_EQ(Find<PlayerMovement>().transform().position(), (Vector3{0, 0, 0}));
    // Had the copy been left, this launch would restore (1, 0, 1) from it.
    EXPECT_EQ(Launch().transform().position(), (Vector3{0, 0, 0})) << "the copy went with the file";
    engine::SetAppVersionOverride(std::nullopt);
}

// Every save leaves a copy beside the file; a file lost (an entry gone from the browser's storage)
// or damaged is restored from it, other levels' records included.
TEST_F(SavingTest, AMissingOrDamagedFileIsRestoredFromItsCopy) {
    const std::string copy = SavePath() + SavingSystem::kBackupSuffix;
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        // The second round must start without the copy that the first one left.
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        Launch();
        engine::nrbf::Map root;
        engine::nrbf::Set(root, "level-9-field",
                          engine::nrbf::Map{{"FieldManager", engine::nrbf::IntList{4, 8}}});
        // The file now holds nothing but the other level's entry; the save on pause adds this
        // level's records to it and leaves the copy.
        WriteBytes(SavePath(), engine::nrbf::Write(engine::nrbf::Value(root), SaveSchema()).value());
        MoveVehicleAndPause({2, 0, 3}, {0, 0, 0});
        ASSERT_EQ(Bytes(copy), Bytes(SavePath()));

        if (damaged)
            WriteBytes(SavePath(), {0, 1, 0, 0, 0, 0xff});
        else
            std::filesystem::remove(SavePath());
        EXPECT_EQ(Launch().transform().position(), (Vector3{2, 0, 3}));
        world().SetApplicationPaused(true);
        EXPECT_NE(engine::nrbf::Find(ReadRoot(SavePath()), "level-9-field"), nullptr)
            << "the next save keeps what the copy held";
    }
}

TEST_F(SavingTest, DamagedFileIsKeptAsideAndPlayIsSavedFromThenOn) {
    // Damage is found at launch here, when the file can be moved aside before play goes on.
    Launch();
    world().SetApplicationPaused(true);
    std::vector<uint8_t> good = Bytes(SavePath());
    // The first half of a good file, as a write that broke off would leave it.
    std::vector<uint8_t> damaged(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    WriteBytes(SavePath(), damaged);

    std::vector<std::string> errors;
    auto previous = engine::Log::SetSink([&](engine::Log::Level level, std::string_view m) {
        if (level == engine::Log::Level::Error) errors.emplace_back(m);
    });
    Launch();
    // The sink refers to the local vector, so it is replaced as soon as the launch is over.
    engine::Log::SetSink(std::move(previous));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("save.sav.corrupt-"), std::string::npos) << errors[0];
    // The damaged file is moved and not just copied, which leaves its name free for the next save.
    EXPECT_FALSE(engine::FileExists(SavePath()));
    bool kept = false;
    for (auto& entry : std::filesystem::directory_iterator(dataDir_))
        if (entry.path().filename().string().starts_with("save.sav.corrupt-"))
            kept = Bytes(entry.path()) == damaged;
    EXPECT_TRUE(kept) << "the damaged file is kept byte for byte";

    MoveVehicleAndPause({2, 0, 2}, {0, 0, 0});
    EXPECT_EQ(Launch().transform().position(), (Vector3{2, 0, 2}));
}

// The file goes bad after the launch. A save has to merge with what is there, and as it cannot
// read it, it leaves the bytes alone.
TEST_F(SavingTest, UnreadableFileIsNeverOverwrittenByASave) {
    Launch();
    WriteBytes(SavePath(), {0, 1, 0, 0, 0, 0xFF});
    world().SetApplicationPaused(true);
    EXPECT_EQ(Bytes(SavePath()), (std::vector<uint8_t>{0, 1, 0, 0, 0, 0xFF}));
}

TEST_F(SavingTest, AnInterruptedSaveLeavesTheOldOrTheNewFile) {
    Launch();
    MoveVehicleAndPause({1, 0, 0}, {0, 0, 0});
    std::vector<uint8_t> old = Bytes(SavePath());
    // The fault strikes at each step of the write in turn, and each time the file with (1, 0, 0)
    // must still be whole and readable.
    for (auto step : {engine::AtomicWriteStep::Open, engine::AtomicWriteStep::Write,
                      engine::AtomicWriteStep::Flush, engine::AtomicWriteStep::Rename}) {
        engine::SetAtomicWriteFault(engine::AtomicWriteFault{step, 10, true});
        MoveVehicleAndPause({5, 0, 5}, {0, 0, 0});
        engine::SetAtomicWriteFault(std::nullopt);
        EXPECT_EQ(Bytes(SavePath()), old) << "step " << static_cast<int>(step);
        EXPECT_TRUE(engine::nrbf::Read(Bytes(SavePath()), SaveSchema()).ok());
    }
    // The same move without a fault goes through, so the failed attempts left nothing that blocks
    // a later save.
    MoveVehicleAndPause({5, 0, 5}, {0, 0, 0});
    EXPECT_EQ(Launch().transform().position(), (Vector3{5, 0, 5}));
}

// A name with a slash, a name of dots and an empty one all give an empty path, and Save then
// reports false.
TEST_F(SavingTest, SaveFileNamesCannotLeaveTheDataFolder) {
    Launch();
    auto& saving = Find<SavingSystem>();
    for (const char* name : {"../escape", "a/b", "..", ""}) {
        EXPECT_EQ(saving.GetPathFromSaveFile(name), "") << name;
        EXPECT_FALSE(saving.Save(name)) << name;
    }
    EXPECT_EQ(saving.GetPathFromSaveFile("save"), SavePath());
}

// The game reads and writes its save with the schema of the registry its world holds; the one
// registry stands in for a world that names none, and a registry with no record types is a fault of
// the caller.
TEST(SaveSchema, ComesFromTheRegistryTheWorldHolds) {
    // This test has no fixture, so it fills the shared registry itself; SaveSchema without
    // arguments reads from there.
    RegisterAllTypes();
    engine::TypeRegistry players;
    // Only the player's types are registered, so the schema knows the movement record and not the
    // capacity record.
    RegisterPlayerTypes(players);
    engine::WorldServices services;
    services.types = &players;
    const engine::nrbf::Schema own = SaveSchema(services);
    EXPECT_NE(own.Find(kMovementSaveDataType), nullptr);
    EXPECT_EQ(own.Find(kCapacitySaveDataType), nullptr);
    EXPECT_NE(SaveSchema().Find(kCapacitySaveDataType), nullptr);

    services.types = nullptr;
    // A null registry falls back to the shared one, so both schemas have the same number of types.
    EXPECT_EQ(SaveSchema(services).types.size(), SaveSchema().types.size());

    const engine::TypeRegistry empty;
    EXPECT_THROW((void)SaveSchema(empty), std::logic_error);
}
