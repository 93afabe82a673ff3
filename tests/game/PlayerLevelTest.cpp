// The first level driven by touches: the level waits for the first touch, the vehicle drives and
// turns under the joystick, stops at the walls, and the arrow follows.

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/StandardSystems.h"
#include "game/economy/UpgradeUI.h"
#include "game/economy/UpgradesStation.h"
#include "game/flow/ActionToStart.h"
#include "game/flow/GameplayManager.h"
#include "game/player/FreeJoystick.h"
#include "game/player/MovementDirectionPointer.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/LevelFixture.h"

using namespace hayride;
using engine::Vector3;

namespace {

class PlayerLevelTest : public hayride::testing::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        LoadLevel();
        Frame();
    }
    Vector3 VehiclePosition() { return Find<PlayerMovement>().transform().position(); }
    float VehicleYaw() { return Find<PlayerMovement>().transform().eulerAngles().y; }
    // The vehicle's speed with the speed track's first level, in units per second.
    float Speed() { return Find<PlayerMovement>().GetMovementSpeed(); }
    // Input reaches the vehicle in the frame it is read (input comes before the frame's physics), so
    // distances are exact but for a rounding.
    float Step() { return 1e-3f; }
};

constexpr float kCentreX = 540, kCentreY = 700;

}  // namespace

TEST_F(PlayerLevelTest, FirstTouchStartsTheLevelOnce) {
    auto& game = Find<GameplayManager>();
    int started = 0;
    game.onGameStarted.Subscribe([&] {
        EXPECT_TRUE(game.IsGameRunning()) << "raised after the flag is set";
        ++started;
    });
    Run(0.5f);
    EXPECT_FALSE(game.IsGameRunning());
    EXPECT_TRUE(Find<ActionToStart>().gameObject().activeSelf());

    Down(kCentreX, kCentreY);
    Frame();
    Up(kCentreX, kCentreY);
    Frame();
    EXPECT_TRUE(game.IsGameRunning());
    EXPECT_FALSE(Find<ActionToStart>().gameObject().activeSelf()) << "the overlay is removed";

    Down(kCentreX, kCentreY);
    Frame();
    Up(kCentreX, kCentreY);
    Frame();
    EXPECT_EQ(started, 1);
}

TEST_F(PlayerLevelTest, FullUpwardDragForOneSecondDrivesOneSecondsTravelAlongX) {
    auto& vehicle = Find<PlayerMovement>().transform();
    vehicle.setEulerAngles({0, 0, 0});  // facing +Z, so the turn toward +X shows
    Vector3 start = VehiclePosition();
    Down(kCentreX, kCentreY);
    Move(kCentreX, kCentreY + 400);
    Run(1.0f);
    Vector3 moved = VehiclePosition() - start;
    EXPECT_NEAR(moved.x, Speed(), Step());
    EXPECT_NEAR(moved.z, 0.0f, 1e-3);
    EXPECT_NEAR(moved.y, 0.0f, 1e-3);
    EXPECT_GT(VehicleYaw(), 80.0f) << "turned toward +X";
    EXPECT_LE(VehicleYaw(), 90.001f);
}

// A touch read in a frame steers that frame's fixed steps: the first frame of a drag already moves the
// vehicle by its steps' travel, and the first frame after the release moves it no more.
TEST_F(PlayerLevelTest, ADragsFirstFrameAlreadyMovesTheVehicle) {
    Find<PlayerMovement>().transform().setEulerAngles({0, 90, 0});  // facing +X, the drag's way
    const Vector3 start = VehiclePosition();
    Down(kCentreX, kCentreY);
    Move(kCentreX, kCentreY + 400);
    world().Tick(0.04f);  // two fixed steps
    EXPECT_NEAR((VehiclePosition() - start).x, Speed() * 0.04f, 1e-3f);
    const Vector3 held = VehiclePosition();
    Up(kCentreX, kCentreY + 400);
    world().Tick(0.04f);
    EXPECT_NEAR((VehiclePosition() - held).magnitude(), 0.0f, 1e-4f);
}

TEST_F(PlayerLevelTest, FullRightDragDrivesAlongMinusZ) {
    Vector3 start = VehiclePosition();
    Down(kCentreX, kCentreY);
    Move(kCentreX + 400, kCentreY);
    Run(1.0f);
    Vector3 moved = VehiclePosition() - start;
    EXPECT_NEAR(moved.z, -Speed(), Step());
    EXPECT_NEAR(moved.x, 0.0f, 1e-3);
}

TEST_F(PlayerLevelTest, SmallDragNeitherMovesNorTurns) {
    auto& joystick = Find<FreeJoystick>();
    auto& vehicle = Find<PlayerMovement>().transform();
    vehicle.setEulerAngles({0, 0, 0});
    Vector3 start = VehiclePosition();
    // The ring's radius is 160 canvas units (one pixel each here): 16 pixels is a deflection of 0.1.
    Down(kCentreX, kCentreY);
    Move(kCentreX, kCentreY + 16);
    Run(1.0f);
    EXPECT_NEAR(joystick.Direction().magnitude(), 0.1f, 1e-4);
    EXPECT_EQ(VehiclePosition(), start);
    EXPECT_NEAR(VehicleYaw(), 0.0f, 1e-4);

    Move(kCentreX, kCentreY + 32);  // 0.2: moves at a fifth of the speed
    Run(1.0f);
    EXPECT_NEAR((VehiclePosition() - start).x, Speed() / 5, Step());
}

TEST_F(PlayerLevelTest, VehicleStopsAtTheWall) {
    Down(kCentreX, kCentreY);
    Move(kCentreX, kCentreY + 400);
    Run(8.0f);
    float x = VehiclePosition().x;
    Run(2.0f);
    EXPECT_NEAR(VehiclePosition().x, x, 1e-3) << "no further progress into the wall";
    // The north wall's inner face is at x = 25; the capsule's radius is 0.8.
    EXPECT_LT(x, 25.0f - 0.8f + 0.05f);
    EXPECT_GT(x, 23.0f);
}

TEST_F(PlayerLevelTest, ReleasingStopsAtOnceAndTheArrowShowsOnlyWhilePressed) {
    auto& arrow = Find<MovementDirectionPointer>();
    ASSERT_TRUE(arrow.pointer);
    EXPECT_FALSE(arrow.pointer->activeSelf());
    Down(kCentreX, kCentreY);
    Move(kCentreX + 400, kCentreY);
    Run(0.5f);
    EXPECT_TRUE(arrow.pointer->activeSelf());
    // The arrow is aimed before the vehicle turns in the same step, and turns with it: it lags by the
    // last step's turn (under a degree here).
    EXPECT_NEAR(arrow.transform().eulerAngles().y, 180.0f, 1.0f) << "looks along world -Z";
    Up(kCentreX + 400, kCentreY);
    Frame();
    Vector3 stopped = VehiclePosition();
    Run(0.5f);
    EXPECT_EQ(VehiclePosition(), stopped);
    EXPECT_FALSE(arrow.pointer->activeSelf());
    EXPECT_NEAR(arrow.transform().eulerAngles().y, 180.0f, 1.0f) << "keeps its last rotation";
}

TEST_F(PlayerLevelTest, JoystickSettingOffHidesTheRingButSteers) {
    auto& joystick = Find<FreeJoystick>();
    int touches = 0;
    joystick.onJoystick.Subscribe([&] { ++touches; });
    joystick.ToggleJoystick(false);
    Down(kCentreX, kCentreY);
    Move(kCentreX, kCentreY + 400);
    Frame();
    EXPECT_EQ(touches, 1);
    EXPECT_FALSE(joystick.IsPressed()) << "the ring stays hidden";
    EXPECT_GT(joystick.Direction().magnitude(), 0.99f);
    joystick.Deactivate();
    EXPECT_EQ(joystick.Direction().magnitude(), 0.0f) << "released at once";
    EXPECT_FALSE(joystick.gameObject().activeSelf());
}

TEST(PlayerMovementRules, AddSpeedIsNotCumulativeAndTurningKeepsItsRatio) {
    app::RegisterAllTypes();
    engine::World world{engine::StandardSystems()};
    engine::Scene& scene = world.AddScene(std::make_unique<engine::Scene>("s"));
    auto& vehicle = scene.CreateObject("vehicle", nullptr, engine::ObjectBirth::Deferred);
    vehicle.AddComponent<engine::CharacterController>();
    auto& movement = vehicle.AddComponent<PlayerMovement>();
    movement.rotationSpeed = 10;  // twice the speed: the ratio is taken on wake
    scene.Spawn(vehicle);
    movement.AddSpeed(1.5f);
    movement.AddSpeed(1.5f);
    EXPECT_FLOAT_EQ(movement.GetMovementSpeed(), 6.5f);
    EXPECT_FLOAT_EQ(movement.rotationSpeed, 13.0f);

    movement.savePosition = false;
    const engine::SavedRecord& saved = *engine::TypeRegistry::Global().Find("PlayerMovement")->saved;
    EXPECT_TRUE(saved.Capture(movement).isNull());
    vehicle.transform().setPosition({1, 2, 3});
    EXPECT_EQ(saved.Restore(movement, engine::nrbf::Null{}), "");
    EXPECT_EQ(vehicle.transform().position(), (Vector3{1, 2, 3}));
}

// The open upgrades panel leaves the thumb free: only its buy buttons take a touch, so a drag that
// starts on its background, a row, an icon or anywhere else on the screen steers the vehicle.
TEST_F(PlayerLevelTest, DragsOutsideTheOpenUpgradesPanelsButtonsSteer) {
    auto& station = Find<UpgradesStation>();
    auto& vehicle = Find<PlayerMovement>().transform();
    engine::Vector3 inStation = station.transform().position();
    Down(kCentreX, kCentreY);  // the first touch starts the level
    Frame();
    Up(kCentreX, kCentreY);
    vehicle.setPosition(inStation);
    Run(1.0f);
    engine::RectTransform& panel = *station.upgradesPanel;
    ASSERT_TRUE(panel.gameObject().activeInHierarchy()) << "the vehicle stands in the station";
    ASSERT_NEAR(panel.anchoredPosition().y, station.panelOpenY, 1.0f);

    engine::Vector2 corners[4];
    panel.GetScreenCorners(corners);
    engine::Vector2 title{(corners[0].x + corners[2].x) * 0.5f, corners[1].y - 20};
    engine::Vector2 buyButton;
    for (auto* row : world().FindObjectsOfType<UpgradeUI>()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(&row->buyButton->transform());
        engine::Vector2 c[4];
        rect->GetScreenCorners(c);
        buyButton = (c[0] + c[2]) * 0.5f;
    }
    auto& events = world().system<engine::EventSystem>();
    engine::Graphic* hit = events.Raycast(buyButton);
    ASSERT_TRUE(hit && &hit->gameObject() != &Find<FreeJoystick>().gameObject())
        << "a button takes its touch";

    const struct {
        const char* where;
        engine::Vector2 at;
    } cases[] = {
        {"the panel's title", title},
        {"a row's icon", {corners[0].x + 160, corners[1].y - 110}},
        {"between the rows", {(corners[0].x + corners[2].x) * 0.5f + 155, corners[1].y - 200}},
        {"the panel's left edge", {corners[0].x + 6, (corners[0].y + corners[1].y) * 0.5f}},
        {"the lower screen", {540, 500}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(panel.gameObject().activeInHierarchy());
        vehicle.setPosition(inStation);
        Frame();
        Down(c.at.x, c.at.y);
        Move(c.at.x, c.at.y + 300);
        Run(0.25f);
        Up(c.at.x, c.at.y + 300);
        Frame();
        EXPECT_GT((vehicle.position() - inStation).magnitude(), 0.5f) << "a drag from " << c.where;
    }
}
