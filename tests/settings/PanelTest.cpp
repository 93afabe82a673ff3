// Pop-up panels: opening, closing, one open at a time, backdrop taps, and calls that overlap a
// running tween.

#include <memory>

#include "apps/common/AppSetup.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/world/StandardSystems.h"
#include "game/settings/SettingsUI.h"
#include "game/settings/Toggle.h"
#include "game/settings/ToggleableUI.h"
#include "game/store/StoreUI.h"
#include "tests/game/LevelFixture.h"
#include "tests/settings/UiTaps.h"

using namespace hayride;

namespace {

// Run turns seconds into frames with the same 60, so the two figures have to change together.
constexpr float kFrame = 1.0f / 60.0f;

// Two full-screen backdrops, each with a 400 x 400 panel at the screen's centre, both closed.
const char* kPanels = R"({"name": "panels", "objects": [
  {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": [{"type": "Canvas"}],
   "children": [
     {"name": "A", "id": "a", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Image", "color": "#00000080"}, {"type": "ToggleableUI", "panel": "panelA"}],
      "children": [{"name": "Panel A", "id": "panelA", "active": false, "scale": [0.1, 0.1, 0.1],
                    "rect": {"sizeDelta": [400, 400]}, "components": [{"type": "Image"}]}]},
     {"name": "B", "id": "b", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Image", "color": "#00000080"}, {"type": "ToggleableUI", "panel": "panelB"}],
      "children": [{"name": "Panel B", "id": "panelB", "active": false, "scale": [0.1, 0.1, 0.1],
                    "rect": {"sizeDelta": [400, 400]}, "components": [{"type": "Image"}]}]}
   ]}]})";

// The world owns the scene, while a and b only point at the components inside it. Time moves only
// when a test calls Run, Tap or Tick, so a check written straight after Toggle sees what that call
// did by itself.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene text names its components by type, so the types are registered before the text
        // is loaded.
        app::RegisterAllTypes();
        engine::SceneLoadResult loaded = engine::SceneLoader().LoadText(kPanels, "panels.json");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        world.AddScene(std::move(loaded).value());
        auto panels = world.FindObjectsOfType<ToggleableUI>();
        // The next two lines index the result. A fatal failure in SetUp also keeps the test body
        // from running with null pointers. Which panel comes first does not matter, as both halves
        // of the scene are alike.
        ASSERT_EQ(panels.size(), 2u);
        a = panels[0];
        b = panels[1];
        a->onClosed.Subscribe([this] { ++closedA; });
        // The scene text does not switch the backdrop images off. The first test expects them off
        // before any call to Toggle, so that has to have happened by the end of this frame.
        world.Tick(kFrame);
    }
    void Run(float seconds) {
        // Rounds to the nearest whole frame: 0.25 s gives 15.5, cut to 15 frames, and 0.55 s gives
        // 33. Without the added half, a product landing just under a whole number would lose a
        // frame.
        for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) world.Tick(kFrame);
    }
    static bool Shown(const ToggleableUI& p) { return p.panel->gameObject().activeSelf(); }
    static float Scale(const ToggleableUI& p) { return p.panel->localScale().x; }
    // The backdrop is the object that carries the ToggleableUI, with the panel as its child. Its
    // image being enabled stands for catching taps, separately from whether the panel shows.
    static bool Catches(const ToggleableUI& p) {
        return p.gameObject().GetComponent<engine::Image>()->enabled();
    }

    engine::World world{engine::StandardSystems()};
    ToggleableUI* a = nullptr;
    ToggleableUI* b = nullptr;
    int closedA = 0;
};

TEST_F(PanelTest, OpensWithItsTapCatcherAndClosesAgain) {
    EXPECT_FALSE(Catches(*a)) << "the backdrop catches no taps while closed";
    a->Toggle(true);
    EXPECT_TRUE(Shown(*a));
    EXPECT_TRUE(Catches(*a));
    Run(0.25f);
    EXPECT_FALSE(a->IsOpen()) << "open only once the tween has completed";
    // With the 15 frames before it this makes 33 frames, or 0.55 s, so the tween has to end
    // between 0.25 s and 0.55 s.
    Run(0.3f);
    EXPECT_TRUE(a->IsOpen());
    EXPECT_FLOAT_EQ(Scale(*a), a->fullScale);

    a->Toggle(false);
    // Closing has two stages: the backdrop lets go of taps within the call, while the panel stays
    // active and open until its tween has ended.
    EXPECT_FALSE(Catches(*a));
    EXPECT_TRUE(a->IsOpen()) << "still open while shrinking";
    Run(0.55f);
    EXPECT_FALSE(a->IsOpen());
    EXPECT_FALSE(Shown(*a));
    EXPECT_FLOAT_EQ(Scale(*a), ToggleableUI::closedScale);
    EXPECT_EQ(closedA, 0) << "closing from code is not the player closing it";
}

TEST_F(PanelTest, OpeningOnePanelClosesTheOther) {
    a->Toggle(true);
    Run(0.6f);
    b->Toggle(true);
    // No frame has run since b was opened, so a starts to close within that call and two backdrops
    // never catch taps together.
    EXPECT_FALSE(Catches(*a));
    Run(0.6f);
    EXPECT_FALSE(Shown(*a));
    EXPECT_FALSE(a->IsOpen());
    EXPECT_TRUE(Shown(*b));
    EXPECT_TRUE(b->IsOpen());
}

TEST_F(PanelTest, OnlyATapOnTheBackdropOfAnOpenPanelClosesIt) {
    // Measured while the panel is still inactive and shrunken, so the test relies on its centre
    // staying put as it grows.
    const engine::Vector2 centre = hayride::testing::ScreenCentre(a->panel->gameObject());
    const engine::Vector2 corner{40.0f, 40.0f};
    a->Toggle(true);
    // Tap runs just two frames, which leaves the opening tween far from done and IsOpen still
    // false.
    hayride::testing::Tap(world, corner);
    EXPECT_TRUE(Catches(*a)) << "a tap while opening does nothing";
    Run(0.6f);
    ASSERT_TRUE(a->IsOpen());

    hayride::testing::Tap(world, centre);
    EXPECT_TRUE(Catches(*a)) << "a tap on the panel itself does not close it";
    EXPECT_EQ(closedA, 0);

    hayride::testing::Tap(world, corner);
    EXPECT_FALSE(Catches(*a));
    // Here onClosed is raised, unlike after Toggle(false), and it is raised at the tap, before the
    // shrinking has ended.
    EXPECT_EQ(closedA, 1);
    hayride::testing::Tap(world, corner);
    EXPECT_EQ(closedA, 1) << "a second tap while closing falls through";
    Run(0.6f);
    EXPECT_FALSE(Shown(*a));
}

// A call made while the previous call's tween still runs decides where the panel ends up.
TEST_F(PanelTest, TheLastCallWinsOverARunningTween) {
    struct Case {
        const char* name;
        bool first, second;
    };
    for (const Case& c : {Case{"closed and reopened", false, true}, Case{"opened and closed", true, false}}) {
        SCOPED_TRACE(c.name);
        // Brings the panel to the opposite of the first call, so that this call really starts a
        // tween. The second case begins with the panel left open by the first, and this line
        // closes it.
        a->Toggle(!c.first);
        Run(0.6f);
        a->Toggle(c.first);
        // 12 frames, well inside the tween. If a closing tween were left to finish, its end could
        // hide the panel that the second call had reopened.
        Run(0.2f);
        a->Toggle(c.second);
        Run(0.8f);  // past the end of both tweens
        EXPECT_EQ(Shown(*a), c.second);
        EXPECT_EQ(a->IsOpen(), c.second);
        EXPECT_EQ(Catches(*a), c.second);
        EXPECT_FLOAT_EQ(Scale(*a), c.second ? a->fullScale : ToggleableUI::closedScale);
    }
}

// The world is never ticked here, so whatever is checked has to happen inside the calls to
// SetState and ToggleState.
TEST(ToggleSwitch, SetStateRewritesTheLooksAndReportsEvenWithoutAChange) {
    engine::World world{engine::StandardSystems()};
    engine::Scene& scene = world.AddScene(std::make_unique<engine::Scene>("switch"));
    engine::GameObject& root = scene.CreateObject("switch");
    engine::GameObject& on = scene.CreateObject("on", &root.transform());
    engine::GameObject& off = scene.CreateObject("off", &root.transform());
    auto& toggle = root.AddComponent<Toggle>();
    toggle.onParent = &on;
    toggle.offParent = &off;
    std::vector<bool> reported;
    toggle.onToggle.Subscribe([&](bool state) { reported.push_back(state); });

    toggle.SetState(true);
    // Puts the look out of step behind the switch's back. The repeated SetState(true) must repair
    // it, so it cannot return early because the state is already on.
    on.SetActive(false);
    toggle.SetState(true);
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
    toggle.ToggleState();
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
    // One report for each call: the first SetState, its repeat without a change, and ToggleState.
    EXPECT_EQ(reported, (std::vector<bool>{true, true, false}));
}

// The level's own settings panel, reopened right after closing it.
class SettingsPanelInLevelTest : public hayride::testing::LevelFixture {
protected:
    const engine::GameObject& ButtonNamed(const std::string& name) {
        for (engine::Button* b : world().FindObjectsOfType<engine::Button>())
            if (b->gameObject().name() == name) return b->gameObject();
        ADD_FAILURE() << "no button " << name;
        // A reference has to be returned even after the failure is recorded, so another button
        // stands in and the test goes on, already marked as failed.
        return world().FindObjectsOfType<engine::Button>().front()->gameObject();
    }
};

TEST_F(SettingsPanelInLevelTest, ReopeningWhileClosingLeavesThePanelOpen) {
    LoadLevel(1);
    Frame();
    auto& settings = Find<SettingsUI>();
    settings.Toggle(true);
    Run(0.6f);
    settings.Toggle(false);
    Run(0.25f);
    settings.Toggle(true);
    // Long enough for both tweens to run out, so a late end of the closing one would show in the
    // checks below.
    Run(1.0f);
    EXPECT_TRUE(settings.panel->gameObject().activeInHierarchy());
    EXPECT_TRUE(settings.IsOpen());
    EXPECT_FLOAT_EQ(settings.panel->localScale().x, 1.0f);
}

// The HUD's buttons around an open panel, in every level: the Store button (on a canvas above the
// settings') does not act through the settings backdrop, nor the settings button through the
// store's; the tap lands on the backdrop and closes its panel, as a tap beside the panel does.
TEST_F(SettingsPanelInLevelTest, AnOpenPanelsBackdropTakesTheTapsOnTheHudButtons) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Restart();
        LoadLevel(level);
        Frame();
        // Restart and LoadLevel replace the objects, so these references are fetched again for
        // each level.
        auto& settings = Find<SettingsUI>();
        auto& store = *Find<StoreUI>().gameObject().GetComponent<ToggleableUI>();
        // Both points are taken before a panel opens and serve for the whole round.
        const engine::Vector2 storeButton = hayride::testing::ScreenCentre(ButtonNamed("Store Button"));
        const engine::Vector2 settingsButton = hayride::testing::ScreenCentre(ButtonNamed("Settings Button"));

        settings.Toggle(true);
        Run(0.6f);
        hayride::testing::Tap(world(), storeButton);
        Run(0.6f);
        EXPECT_FALSE(store.panel->gameObject().activeSelf()) << "the store did not open";
        EXPECT_FALSE(settings.IsOpen()) << "the backdrop took the tap";

        store.Toggle(true);
        Run(0.6f);
        hayride::testing::Tap(world(), settingsButton);
        Run(0.6f);
        EXPECT_FALSE(settings.panel->gameObject().activeSelf());
        EXPECT_FALSE(store.IsOpen());

        // The same point as in the first tap, now with both panels closed. Without this check the
        // earlier ones would also pass if the tap had simply missed the button.
        hayride::testing::Tap(world(), storeButton);
        Run(0.6f);
        EXPECT_TRUE(store.IsOpen()) << "with no panel open the button works";
    }
}

}  // namespace
