/*
 * Sends scripted touches into a UI world and checks which object they hit, which handlers hear of
 * them and in what order. The fixture builds one fixed layout for each test, and tests add
 * handlers or change flags on it before touching. Recorder components append to one global log,
 * which is emptied before each test, so comparing the whole log also proves that no other recorder
 * was called. Touches are handed to input() and their effects are checked after Frame; Tap needs
 * no Frame after it. HitAt bypasses events and asks the raycast alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// One log for all recorders keeps the order of events across objects. As a global it outlives a
// test, hence the clear in SetUp.
std::vector<std::string> gLog;

// Logs every pointer event it takes as "object:event".
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    ENGINE_COMPONENT_TYPE(Recorder, Component);
    void Log(const char* what) { gLog.push_back(gameObject().name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    // Unlike the other events, a release comes by pointer, because code may release a control with
    // no pointer record; an override has to expect null before reading it.
    void OnPointerUp(PointerEventData*) override { Log("up"); }
    void OnPointerClick(PointerEventData&) override { Log("click"); }
    void OnBeginDrag(PointerEventData&) override { Log("begin"); }
    void OnDrag(PointerEventData&) override { Log("drag"); }
    void OnEndDrag(PointerEventData&) override { Log("end"); }
};

// A backdrop that closes only when the tap's topmost hit is the backdrop itself.
struct ClosingBackdrop : Component, IPointerClickHandler {
    ENGINE_COMPONENT_TYPE(ClosingBackdrop, Component);
    int closes = 0;
    int ignored = 0;
    void OnPointerClick(PointerEventData& e) override {
        // currentRaycast is what the pointer hit, which differs from this object when the click
        // bubbled up from a child.
        if (e.currentRaycast.get() == &gameObject())
            ++closes;
        else
            ++ignored;
    }
};

class EventSystemTest : public UiFixture {
protected:
    void SetUp() override { gLog.clear(); }

    // Screen centre is (540, 960): back fills the canvas; panel 400 x 400 in the middle with a
    // 100 x 100 button at its centre; later overlaps panel's right edge and comes after it.
    RectTransform& canvas = MakeCanvas();
    // Declaration order is build order: a parent has to come before its children, and back, panel,
    // later in this order decide which sibling draws on top.
    Image& back = MakeImageStretched("back", canvas);
    Image& panel = MakeImage("panel", canvas, {0, 0}, {400, 400});
    Image& button = MakeImage("button", panel.transform(), {0, 0}, {100, 100});
    // On screen the panel spans x 340 to 740 and y 760 to 1160, the button x 490 to 590 and this
    // one x 690 to 790, both y 910 to 1010. The test points are picked from these ranges.
    Image& later = MakeImage("later", canvas, {200, 0}, {100, 100});

    Image& MakeImageStretched(const char* name, Transform& parent) {
        return MakeStretched(name, parent).gameObject().AddComponent<Image>();
    }
    // Null from the raycast means that nothing was hit, reported here as "nothing".
    std::string HitAt(Vector2 p) {
        Graphic* g = world.system<EventSystem>().Raycast(p);
        return g ? g->gameObject().name() : "nothing";
    }
};

}  // namespace

TEST_F(EventSystemTest, RaycastFindsTheTopmostTarget) {
    EXPECT_EQ(HitAt({540, 960}), "button") << "a child draws over its parent";
    EXPECT_EQ(HitAt({600, 960}), "panel");
    EXPECT_EQ(HitAt({740, 960}), "later") << "a later sibling draws over an earlier one";
    EXPECT_EQ(HitAt({100, 100}), "back");

    RectTransform& overlayCanvas = MakeCanvas("Overlay", 5);
    MakeImage("overlay", overlayCanvas, {0, 0}, {50, 50});
    // Made last and large enough to cover (100, 100), so only its sorting order of -1 keeps it
    // below the first canvas.
    RectTransform& underCanvas = MakeCanvas("Under", -1);
    MakeImage("under", underCanvas, {0, 0}, {2000, 2000});
    EXPECT_EQ(HitAt({540, 960}), "overlay") << "a higher sorting order wins over hierarchy order";
    EXPECT_EQ(HitAt({100, 100}), "back") << "a lower sorting order loses even when later";
    // Takes the overlay out of the way, so the centre point falls on the button again for the
    // steps below.
    overlayCanvas.gameObject().SetActive(false);

    button.raycastTarget = false;
    EXPECT_EQ(HitAt({540, 960}), "panel") << "not a raycast target";
    // Each change is undone before the next one, so that a single cause explains each hit.
    button.raycastTarget = true;
    button.setEnabled(false);
    EXPECT_EQ(HitAt({540, 960}), "panel") << "a disabled graphic";
    button.setEnabled(true);
    panel.gameObject().SetActive(false);
    EXPECT_EQ(HitAt({540, 960}), "back") << "an inactive subtree";
    panel.gameObject().SetActive(true);
    CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
    // Set on the panel, this also lets touches through the button beneath it in the hierarchy, so
    // the hit falls to back.
    group.blocksRaycasts = false;
    EXPECT_EQ(HitAt({540, 960}), "back") << "a group that lets touches through";
    group.ignoreParentGroups = true;
    // The button's own group blocks as usual and stops the look upwards, so the panel's
    // let-through no longer reaches it.
    button.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
    EXPECT_EQ(HitAt({540, 960}), "button") << "a group that ignores its parents";
    // Hides back, panel, button and later together. With the overlay inactive too, the low canvas
    // is all that remains to hit.
    canvas.gameObject().GetComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(HitAt({540, 960}), "under") << "a disabled canvas hides its graphics";
}

TEST_F(EventSystemTest, EventsGoToTheNearestActiveHandlerAbove) {
    panel.gameObject().AddComponent<Recorder>();
    Recorder& onCanvas = canvas.gameObject().AddComponent<Recorder>();
    Tap({540, 960});
    EXPECT_EQ(gLog, (std::vector<std::string>{"panel:down", "panel:up", "panel:click"}))
        << "the button has no handler: its parent takes the tap";
    gLog.clear();
    // Only the component is off. The button is still what the tap hits, but the search for a
    // handler now passes the panel and goes on to the canvas.
    panel.gameObject().GetComponent<Recorder>()->setEnabled(false);
    Tap({540, 960});
    EXPECT_EQ(gLog, (std::vector<std::string>{"Canvas:down", "Canvas:up", "Canvas:click"}));
    gLog.clear();
    onCanvas.setEnabled(false);
    Tap({540, 960});
    EXPECT_TRUE(gLog.empty());
}

TEST_F(EventSystemTest, DragAndReleaseGoToThePressedObjectWherePointerGoes) {
    panel.gameObject().AddComponent<Recorder>();
    back.gameObject().AddComponent<Recorder>();
    input().Down(0, {600, 960});
    input().Move(0, {605, 960});  // under the drag threshold
    Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"panel:down"}));
    // The first move past the threshold gives both begin and drag, the second one only another
    // drag. On release, up comes before end.
    input().Move(0, {100, 100});  // far off the panel, over the backdrop
    input().Move(0, {120, 100});
    input().Up(0, {120, 100});
    Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"panel:down", "panel:begin", "panel:drag", "panel:drag",
                                              "panel:up", "panel:end"}))
        << "no click: released elsewhere; the backdrop hears nothing";
}

TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverThePressedObject) {
    struct Case {
        const char* what;
        Vector2 release;
        bool click;
    };
    // The release point is resolved to a handler in the same way as the press: over the button,
    // which has none, it climbs to the panel and still counts as a click. (400, 1100) is near the
    // panel's upper left corner but inside it.
    const Case cases[] = {
        {"released where pressed", {600, 960}, true},
        {"released elsewhere on the same object", {400, 1100}, true},
        {"released over a child without its own handler", {540, 960}, true},
        {"released over another object", {100, 100}, false},
        {"released over nothing", {-50, -50}, false},
    };
    panel.gameObject().AddComponent<Recorder>();
    back.gameObject().AddComponent<Recorder>();
    for (const Case& c : cases) {
        gLog.clear();
        input().Down(0, {600, 960});
        input().Up(0, c.release);  // no move: the release alone does not drag
        Frame();
        // Down and up reach the panel wherever the finger lifts; only the click depends on the
        // release point.
        std::vector<std::string> expected{"panel:down", "panel:up"};
        if (c.click) expected.push_back("panel:click");
        EXPECT_EQ(gLog, expected) << c.what;
    }
}

TEST_F(EventSystemTest, DeactivatedOrDisabledPressTargetGetsNoRelease) {
    Recorder& r = panel.gameObject().AddComponent<Recorder>();
    input().Down(0, {600, 960});
    Frame();
    // Goes inactive between press and release, so the stored press target must be checked again
    // when the finger lifts.
    panel.gameObject().SetActive(false);
    input().Up(0, {600, 960});
    Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"panel:down"}));

    panel.gameObject().SetActive(true);
    gLog.clear();
    input().Down(0, {600, 960});
    Frame();
    r.setEnabled(false);
    // The move is far past the drag threshold, so begin, drag and up would all be due if the
    // disabled recorder were still served.
    input().Move(0, {700, 700});
    input().Up(0, {600, 960});
    Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"panel:down"}));
}

TEST_F(EventSystemTest, BackdropTapAndPanelContentTapDiffer) {
    ClosingBackdrop& backdrop = back.gameObject().AddComponent<ClosingBackdrop>();
    // The panel sits inside its backdrop, so the panel's taps bubble up to the backdrop's handler.
    panel.transform().SetParent(&back.transform(), false);
    // The panel keeps its place on screen under the full-size back, so this point still hits the
    // panel, right of the button.
    Tap({600, 960});
    EXPECT_EQ(backdrop.ignored, 1) << "the click reaches the backdrop with the panel as the hit";
    EXPECT_EQ(backdrop.closes, 0);
    Tap({100, 100});
    EXPECT_EQ(backdrop.closes, 1);
}

TEST_F(EventSystemTest, ADragTakenByAnotherObjectCancelsTheButtonsClick) {
    Button& b = button.gameObject().AddComponent<Button>();
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    panel.gameObject().AddComponent<Recorder>();  // the draggable parent, like a scroll view

    input().Down(0, {540, 960});
    Frame();
    EXPECT_EQ(b.state(), ButtonState::Pressed);
    // A move of 30 pixels stays on the button, whose top edge is at 1010, so the click is lost to
    // the panel's drag and not to a release elsewhere.
    input().Move(0, {540, 990});
    input().Up(0, {540, 990});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b.state(), ButtonState::Normal) << "the drag released the press";
    // No panel:down or panel:up: the button took the press, and the panel came in only as the
    // drag's target.
    EXPECT_EQ(gLog, (std::vector<std::string>{"panel:begin", "panel:drag", "panel:end"}));

    // The cancelled click must not stick; the next tap works as usual.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhileInteractable) {
    Button& b = button.gameObject().AddComponent<Button>();
    int clicks = 0, refused = 0;
    b.onClick.AddListener([&] { ++clicks; });
    b.onRefused.Subscribe([&] { ++refused; });
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    b.interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(refused, 1) << "a click on a button that is there but not interactable";
    EXPECT_EQ(b.state(), ButtonState::Disabled);
    EXPECT_EQ(b.tint(), b.colors.disabledColor);

    b.interactable = true;
    CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
    // The group is on the button's parent. The button's own flag stays true, which is why nothing
    // is refused.
    group.interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1) << "a group above forbids interaction";
    EXPECT_EQ(refused, 1) << "which is not the button refusing";
    group.interactable = true;
    // Press clicks from code, with no pointer involved.
    b.Press();
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ALiveBackdropTakesEveryTouchOutsideItsOwnSubtree) {
    RectTransform& overlayCanvas = MakeCanvas("Overlay", 5);
    MakeImage("hud button", overlayCanvas, {300, 0}, {100, 100});
    back.gameObject().AddComponent<engine::Backdrop>();
    // Covers the same square as the panel's button. That button lies outside the backdrop's
    // subtree, so content wins although the panel comes later.
    Image& content = MakeImage("content", back.transform(), {0, 0}, {100, 100});
    EXPECT_EQ(HitAt({840, 960}), "back") << "over a canvas drawn above it";
    EXPECT_EQ(HitAt({740, 960}), "back") << "over a later sibling";
    EXPECT_EQ(HitAt({540, 960}), "content") << "its own children still take theirs";

    // With its image off the backdrop has nothing to catch touches with. Below, the image is back
    // on but the Backdrop is off, which leaves a plain image under the usual drawing order.
    back.setEnabled(false);  // a closed panel's catcher
    EXPECT_EQ(HitAt({840, 960}), "hud button");
    back.setEnabled(true);
    back.gameObject().GetComponent<engine::Backdrop>()->setEnabled(false);
    EXPECT_EQ(HitAt({840, 960}), "hud button");
    (void)content;
}

TEST_F(EventSystemTest, PointersAreTrackedApart) {
    panel.gameObject().AddComponent<Recorder>();
    back.gameObject().AddComponent<Recorder>();
    input().Down(1, {600, 960});
    input().Down(2, {100, 100});
    input().Up(2, {100, 100});
    Frame();
    // The second pointer completes its whole tap while the first is still held, so panel:up is
    // missing here.
    EXPECT_EQ(gLog, (std::vector<std::string>{"panel:down", "back:down", "back:up", "back:click"}));
    // A pointer that is not down has no record and gives null, so the test stops here before the
    // next line reads through it.
    ASSERT_NE(world.system<EventSystem>().pressedPointer(1), nullptr);
    EXPECT_EQ(world.system<EventSystem>().pressedPointer(1)->pointerPress.get(), &panel.gameObject());
    // Cancelled right over the pressed panel, where an ordinary lift would have clicked.
    input().Cancel(1, {600, 960});
    Frame();
    EXPECT_EQ(gLog.back(), "panel:up") << "a cancelled touch releases without a click";
    EXPECT_EQ(world.system<EventSystem>().pressedPointer(1), nullptr);
}
