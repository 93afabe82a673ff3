// The first level's tutorial and the harvestable arrow, driven headless: parts in order with their
// camera shots (the joystick off meanwhile), the arrow hidden after the last, the index resumed after
// a restart, and the arrow toward the last standing crops from exactly its count.
#include <gtest/gtest.h>

#include "engine/anim/VirtualCamera.h"
#include "game/field/FieldManager.h"
#include "game/field/Harvestable.h"
#include "game/player/FreeJoystick.h"
#include "game/player/HarvestablePointer.h"
#include "game/player/PlayerMovement.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPart.h"
#include "game/tutorial/TutorialPointer.h"
#include "tests/game/LevelFixture.h"

namespace hayride::testing {
namespace {

class TutorialTest : public LevelFixture {
protected:
    TutorialTest() { keepTutorial_ = true; }
    std::vector<TutorialPart*> Parts() {
        std::vector<TutorialPart*> parts;
        Find<TutorialManager>().gameObject().GetComponentsInChildren<TutorialPart>(parts, true);
        return parts;
    }
    void DriveInto(TutorialPart& part) {
        Find<PlayerMovement>().transform().setPosition(part.transform().position());
        Run(0.1f);
    }
    bool ArrowShown() { return Find<TutorialPointer>().gameObject().activeSelf(); }
};

TEST_F(TutorialTest, PartsShowInOrderWithCameraShotsAndTheArrowHidesAfterTheLast) {
    LoadLevel();
    Run(0.1f);
    std::vector<TutorialPart*> parts = Parts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_TRUE(parts[0]->gameObject().activeSelf());
    EXPECT_FALSE(parts[1]->gameObject().activeSelf());
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(engine::VirtualCamera::live(world())->gameObject().name(),
              "Follow Camera");  // no shot at the start

    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        DriveInto(*parts[i]);
        EXPECT_FALSE(parts[i]->gameObject().activeSelf());
        EXPECT_TRUE(parts[i + 1]->gameObject().activeSelf());
        EXPECT_EQ(Find<TutorialManager>().currentTutorialIndex(), static_cast<int>(i) + 1);
        // The next part is far: its shot plays, and the joystick gives no input meanwhile.
        EXPECT_TRUE(parts[i + 1]->tutorialCamera->activeSelf());
        EXPECT_FALSE(Find<FreeJoystick>().gameObject().activeSelf());
        Run(parts[i + 1]->cameraHoldSeconds + 0.1f);
        EXPECT_FALSE(parts[i + 1]->tutorialCamera->activeSelf());
        EXPECT_TRUE(Find<FreeJoystick>().gameObject().activeSelf());
    }
    DriveInto(*parts[2]);
    EXPECT_EQ(Find<TutorialManager>().currentTutorialIndex(), 3);
    EXPECT_FALSE(ArrowShown());
}

TEST_F(TutorialTest, ARestartResumesAtThePartAndAFinishedTutorialNeverShowsAgain) {
    LoadLevel();
    Run(0.1f);
    DriveInto(*Parts()[0]);
    world().SetApplicationPaused(true);  // the app saves when it loses focus
    Restart();
    LoadLevel();
    Run(0.1f);
    EXPECT_EQ(Find<TutorialManager>().currentTutorialIndex(), 1);
    EXPECT_FALSE(Parts()[0]->gameObject().activeSelf());
    EXPECT_TRUE(Parts()[1]->gameObject().activeSelf());
    EXPECT_TRUE(ArrowShown());

    DriveInto(*Parts()[1]);
    Run(2);
    DriveInto(*Parts()[2]);
    world().SetApplicationPaused(true);
    Restart();
    LoadLevel();
    Run(0.1f);
    EXPECT_EQ(Find<TutorialManager>().currentTutorialIndex(), 3);
    for (TutorialPart* part : Parts()) EXPECT_FALSE(part->gameObject().activeSelf());
    EXPECT_FALSE(ArrowShown());
}

TEST_F(TutorialTest, TheHarvestableArrowPointsAtAStandingCropOnceFewRemain) {
    LoadLevel();
    Run(0.1f);
    auto& pointer = Find<HarvestablePointer>();
    auto& field = Find<FieldManager>();
    EXPECT_GT(field.GetRemainingCount(), pointer.remainingCountToEnable);
    EXPECT_FALSE(pointer.pointer->activeSelf());
    // Clear all but the last few crops, as if sold.
    engine::Transform& crops = *field.harvestablesParent;
    const int keep = 3;
    for (int i = 0; i < crops.childCount() - keep; ++i) {
        auto* h = crops.GetChild(i)->gameObject().GetComponent<Harvestable>();
        h->gameObject().SetActive(false);
        field.SaveHarvestable(*h);
    }
    Frame();
    ASSERT_LE(field.GetRemainingCount(), pointer.remainingCountToEnable);
    Harvestable* target = pointer.pointedHarvestable();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->gameObject().activeSelf());
    EXPECT_TRUE(pointer.pointer->activeSelf());
    // Level: the arrow's forward points at the crop across the ground.
    engine::Vector3 to = target->transform().position() - pointer.transform().position();
    to.y = 0;
    const engine::Vector3 forward = pointer.transform().rotation() * engine::Vector3::forward();
    EXPECT_NEAR(forward.y, 0, 1e-4f);
    EXPECT_GT(engine::Vector3::Dot(forward, to.normalized()), 0.999f);
    Run(0.5f);
    EXPECT_EQ(pointer.pointedHarvestable(), target);  // the same one while it stands

    // Within the threshold it hides; the crop gone, it picks another.
    Find<PlayerMovement>().transform().setPosition(target->transform().position() -
                                                   pointer.transform().localPosition());
    Frame();
    EXPECT_FALSE(pointer.pointer->activeSelf());
    target->gameObject().SetActive(false);
    Frame();
    EXPECT_NE(pointer.pointedHarvestable(), target);
    EXPECT_NE(pointer.pointedHarvestable(), nullptr);
}

// The arrow works once at most remainingCountToEnable crops remain: one more keeps it as authored
// (hidden, pointing at nothing), exactly that many shows it.
TEST_F(TutorialTest, TheHarvestableArrowStartsAtExactlyItsRemainingCount) {
    LoadLevel();
    Run(0.1f);
    auto& pointer = Find<HarvestablePointer>();
    auto& field = Find<FieldManager>();
    engine::Transform& crops = *field.harvestablesParent;
    int next = 0;
    auto sellUntil = [&](int remaining) {
        while (field.GetRemainingCount() > remaining) {
            auto* h = crops.GetChild(next++)->gameObject().GetComponent<Harvestable>();
            h->gameObject().SetActive(false);
            field.SaveHarvestable(*h);
        }
    };
    sellUntil(pointer.remainingCountToEnable + 1);
    Frame();
    ASSERT_EQ(field.GetRemainingCount(), pointer.remainingCountToEnable + 1);
    EXPECT_FALSE(pointer.pointer->activeSelf());
    EXPECT_EQ(pointer.pointedHarvestable(), nullptr);
    sellUntil(pointer.remainingCountToEnable);
    Frame();
    EXPECT_TRUE(pointer.pointer->activeSelf());
    EXPECT_NE(pointer.pointedHarvestable(), nullptr);
}

}  // namespace
}  // namespace hayride::testing
