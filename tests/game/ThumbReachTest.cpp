// The playing UI as laid out on a phone's screen, in every level: each button the player presses
// while playing (the upgrades panel's, the store's, the settings panel's, the completion card's) lies
// in the lower 60 % of a 390 x 844 screen and is at least 44 pixels each way, and one hidden by a
// scroll view's edge would count as out of reach; the HUD's top row stays at the top but is as
// large. At both phone sizes the first tutorial marker, the field bar and the HUD's top row keep
// clear of one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Camera.h"
#include "engine/anim/MeshRenderer.h"
#include "engine/assets/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/UpgradeUI.h"
#include "game/economy/UpgradesStation.h"
#include "game/flow/GameplayManager.h"
#include "game/flow/UIManager.h"
#include "game/player/PlayerMovement.h"
#include "game/settings/SettingsUI.h"
#include "game/store/StoreData.h"
#include "game/store/StoreUI.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPart.h"
#include "tests/game/LevelFixture.h"

namespace hayride::testing {
namespace {

// An axis-aligned rectangle on screen, pixels from the bottom-left.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(engine::Vector2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    void Add(const Box& b) {
        Add(engine::Vector2{b.x0, b.y0});
        Add(engine::Vector2{b.x1, b.y1});
    }
    bool Overlaps(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
    bool Contains(const Box& b, float slack = 0.5f) const {
        return b.x0 >= x0 - slack && b.x1 <= x1 + slack && b.y0 >= y0 - slack && b.y1 <= y1 + slack;
    }
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << ", " << b.y0 << ") - (" << b.x1 << ", " << b.y1 << ")";
}

Box ScreenBox(const engine::Transform& t) {
    Box box;
    engine::Vector2 corners[4];
    static_cast<const engine::RectTransform&>(t).GetScreenCorners(corners);
    for (engine::Vector2 c : corners) box.Add(c);
    return box;
}

// The rectangle of an object and everything drawn below it.
Box ScreenBoxWithChildren(const engine::Transform& t) {
    Box box = ScreenBox(t);
    for (const engine::Transform* child : t.children())
        if (child->gameObject().activeSelf()) box.Add(ScreenBoxWithChildren(*child));
    return box;
}

engine::GameObject* FindNamed(const engine::Scene& scene, std::string_view name) {
    engine::GameObject* found = nullptr;
    scene.ForEachObject([&](engine::GameObject& go) {
        if (go.name() == name) found = &go;
        return found == nullptr;
    });
    return found;
}

// The HUD's top row: read at a glance, pressed now and then, and allowed to stay at the top.
bool InTopRow(const engine::GameObject& go) {
    return go.name() == "Settings Button" || go.name() == "Store Button";
}

constexpr float kMinPixels = 44;     // the smallest comfortable target at 390 x 844 (CSS pixels)
constexpr float kReachShare = 0.6f;  // of the screen's height, from the bottom

class ThumbReachTest : public PhoneLevelFixture, public ::testing::WithParamInterface<int> {
protected:
    // Checks every button shown now; returns how many lie in the reach rule (the top row aside).
    int CheckShownButtons(const char* state) {
        SCOPED_TRACE(state);
        const Box screen{0, 0, static_cast<float>(world().screen().width()),
                         static_cast<float>(world().screen().height())};
        int checked = 0;
        for (engine::Button* button : world().FindObjectsOfType<engine::Button>()) {
            const engine::GameObject& go = button->gameObject();
            const Box box = ScreenBox(go.transform());
            SCOPED_TRACE(go.path());
            EXPECT_GE(box.width(), kMinPixels) << box;
            EXPECT_GE(box.height(), kMinPixels) << box;
            EXPECT_TRUE(screen.Contains(box)) << box;
            if (InTopRow(go)) continue;
            EXPECT_LE(box.y1, screen.height() * kReachShare + 0.5f) << "out of the thumb's reach: " << box;
            for (const engine::Transform* t = go.transform().parent(); t; t = t->parent()) {
                if (t->gameObject().GetComponent<engine::RectMask>()) {
                    EXPECT_TRUE(ScreenBox(*t).Contains(box)) << "cut by " << t->gameObject().path();
                }
            }
            ++checked;
        }
        return checked;
    }
};

TEST_P(ThumbReachTest, EveryButtonPressedInPlayIsInTheLowerPartOfThePhoneAndLargeEnough) {
    LoadLevel(GetParam());
    Frame();
    Down(195, 300);  // the first touch starts the level
    Frame();
    Up(195, 300);
    Frame();
    EXPECT_EQ(CheckShownButtons("in play"), 0) << "only the top row's buttons show while driving";

    auto& station = Find<UpgradesStation>();
    Find<PlayerMovement>().transform().setPosition(station.transform().position());
    Run(1.0f);
    ASSERT_TRUE(station.upgradesPanel->gameObject().activeInHierarchy());
    EXPECT_EQ(CheckShownButtons("the upgrades panel open"),
              static_cast<int>(world().FindObjectsOfType<UpgradeUI>().size()));
    Find<PlayerMovement>().transform().setPosition({0, 0, 0});
    Run(1.0f);
    ASSERT_FALSE(station.upgradesPanel->gameObject().activeInHierarchy());

    auto& store = *Find<StoreUI>().gameObject().GetComponent<ToggleableUI>();
    store.Toggle(true);
    Run(0.7f);
    EXPECT_EQ(CheckShownButtons("the store open"),
              static_cast<int>(Find<StoreUI>().storeData->storeItems.size()) + 1)
        << "a button a row, and the close button";
    store.Toggle(false);
    Run(0.7f);

    auto& settings = Find<SettingsUI>();
    settings.Toggle(true);
    Run(0.7f);
    EXPECT_EQ(CheckShownButtons("the settings open"), 6)
        << "three switches, the Progress row's two buttons and the close button";
    settings.Toggle(false);
    Run(0.7f);

    Find<GameplayManager>().CompleteGame();
    Run(2.5f);
    ASSERT_TRUE(Find<UIManager>().completeUI->activeInHierarchy());
    EXPECT_EQ(CheckShownButtons("the completion card"), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ThumbReachTest, ::testing::Range(1, 6),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

// The first marker bobs over the crops, seen by the follow camera from the first frame; the field
// bar with its label and the HUD's top row sit above it.
class TopOfScreenTest : public LevelFixture, public ::testing::WithParamInterface<engine::Vector2> {
protected:
    TopOfScreenTest() { keepTutorial_ = true; }
};

TEST_P(TopOfScreenTest, TheFirstMarkerTheFieldBarAndTheHudNeverOverlap) {
    const engine::Vector2 size = GetParam();
    world().screen().Set(static_cast<int>(size.x), static_cast<int>(size.y));
    LoadLevel(1);
    Frame();
    std::vector<TutorialPart*> parts;
    Find<TutorialManager>().gameObject().GetComponentsInChildren<TutorialPart>(parts, true);
    ASSERT_FALSE(parts.empty());
    ASSERT_TRUE(parts[0]->gameObject().activeInHierarchy());

    // The marker's shapes over one whole bob, down and up.
    Box marker;
    for (int frame = 0; frame < 62; ++frame) {
        std::vector<engine::MeshRenderer*> shapes;
        parts[0]->tutorialPanel->gameObject().GetComponentsInChildren<engine::MeshRenderer>(shapes, false);
        ASSERT_FALSE(shapes.empty());
        for (engine::MeshRenderer* shape : shapes) {
            const engine::Matrix4x4 m = shape->transform().localToWorldMatrix() * shape->meshMatrix();
            for (int corner = 0; corner < 8; ++corner) {
                const engine::Vector3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                            corner & 4 ? 0.5f : -0.5f};
                const engine::Vector3 p =
                    engine::Camera::main(world())->WorldToScreenPoint(m.MultiplyPoint3x4(local), size);
                marker.Add(engine::Vector2{p.x, p.y});
            }
        }
        Frame();
    }

    struct Named {
        std::string name;
        Box box;
    };
    std::vector<Named> shown = {{"the first marker", marker}};
    for (const char* name :
         {"Level Progress Bar", "Level Badge", "Currency Badge", "Settings Button", "Store Button"}) {
        engine::GameObject* go = FindNamed(*manager().GetActiveScene(), name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->activeInHierarchy()) << name;
        shown.push_back({name, ScreenBoxWithChildren(go->transform())});
    }
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b)
            EXPECT_FALSE(shown[a].box.Overlaps(shown[b].box))
                << shown[a].name << " " << shown[a].box << " and " << shown[b].name << " " << shown[b].box;
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, TopOfScreenTest,
                         ::testing::Values(engine::Vector2{390, 844}, engine::Vector2{1080, 1920}),
                         [](const auto& param) {
                             return std::to_string(static_cast<int>(param.param.x)) + "x" +
                                    std::to_string(static_cast<int>(param.param.y));
                         });

}  // namespace
}  // namespace hayride::testing
