// The first level's drag hint: shown from the first frame of a fresh level 1 over the lower half of
// the screen, still there after a tap that does not move the vehicle, gone at the first drag, and
// gone for good after a restart.

#include <string>
#include <vector>

#include "engine/io/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerMovement.h"
#include "game/tutorial/DragHint.h"
#include "tests/game/LevelFixture.h"

namespace hayride::testing {
namespace {

class DragHintTest : public PhoneLevelFixture {
protected:
    DragHint* Hint() { return world().FindObjectOfType<DragHint>(true); }
    bool Shown() { return Hint() && Hint()->gameObject().activeInHierarchy(); }
};

TEST_F(DragHintTest, AFreshFirstLevelShowsItUntilTheFirstDragAndNeverAgain) {
    LoadLevel(1);
    Frame();
    ASSERT_TRUE(Shown()) << "from the first frame";
    std::vector<engine::Text*> texts;
    Hint()->gameObject().GetComponentsInChildren<engine::Text>(texts, false);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "Drag to steer");
    // The hand sweeps, low on the screen where the thumb is.
    engine::RectTransform& hand = *Hint()->hand;
    const engine::Vector2 before = hand.LocalToScreenPoint({0, 0});
    Run(0.3f);
    const engine::Vector2 after = hand.LocalToScreenPoint({0, 0});
    EXPECT_GT(std::abs(after.x - before.x), 10.0f);
    for (engine::Vector2 tip : {before, after}) EXPECT_LT(tip.y, world().screen().height() * 0.5f);

    // A touch starts the level but does not move the vehicle: the hint stays.
    const engine::Vector3 start = Find<PlayerMovement>().transform().position();
    Down(195, 300);
    Run(0.2f);
    Up(195, 300);
    Frame();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(world().services().prefs().HasKey(DragHint::pref_key));

    Down(195, 300);
    Frame();
    Move(195, 420);
    Run(0.3f);
    Up(195, 420);
    Frame();
    EXPECT_GT((Find<PlayerMovement>().transform().position() - start).magnitude(), 0.1f);
    EXPECT_FALSE(Shown()) << "gone after the first drag";
    EXPECT_EQ(world().services().prefs().GetInt(DragHint::pref_key), 1);
    Run(1.0f);
    EXPECT_FALSE(Shown());

    world().SetApplicationPaused(true);
    Restart();
    LoadLevel(1);
    Frame();
    ASSERT_NE(Hint(), nullptr);
    EXPECT_FALSE(Shown()) << "a restart does not bring it back";
}

}  // namespace
}  // namespace hayride::testing
