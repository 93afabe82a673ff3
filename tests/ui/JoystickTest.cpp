/*
 * Steers on-screen joysticks with scripted touches and checks the direction they report and where
 * their ring and knob end up. One templated fixture builds the same layout for the fixed and the
 * dynamic stick. Each test runs a Frame before its first touch so that Start has run, then passes
 * touches to input() and reads the stick after the next Frame. A direction is the finger's offset
 * from the ring's centre divided by the ring's radius, cut to length 1. The dynamic stick also
 * moves its ring to the finger and hides it on release.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/DynamicJoystick.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// Compares each component on its own. The default tolerance serves both unit directions, where
// 0.7071 stands for 1/sqrt(2), and positions in pixels.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
}

// A full-screen touch area with a 320-unit ring (radius 160) and a knob, as a level lays it out.
template <class Stick>
class StickFixture : public UiFixture {
protected:
    RectTransform& canvas = MakeCanvas();
    RectTransform& area = MakeStretched("Joystick", canvas);
    RectTransform& ring = MakeRect("Ring", area, {0, 0}, {320, 320});
    RectTransform& knob = MakeRect("Knob", ring, {0, 0}, {140, 140});
    // Has to stay the last member: AddStick uses area, ring and knob, which are initialised in the
    // order they are declared.
    Stick& stick = AddStick();

    Stick& AddStick() {
        // The area needs a graphic for touches to hit. Its clear colour makes it invisible but
        // does not stop it from taking them.
        Image& catcher = area.gameObject().AddComponent<Image>();
        catcher.color = Color::clear();
        Stick& s = area.gameObject().AddComponent<Stick>();
        s.background = &ring;
        s.handle = &knob;
        return s;
    }
    // The ring's centre on screen.
    Vector2 RingCentre() const { return ring.LocalToScreenPoint(ring.rect().center()); }
};

using JoystickTest = StickFixture<Joystick>;
using DynamicJoystickTest = StickFixture<DynamicJoystick>;

}  // namespace

TEST_F(JoystickTest, DeflectionInRingRadiiWithDeadZoneAndClamp) {
    struct Case {
        const char* what;
        Vector2 offset;  // from the ring's centre, pixels (one canvas unit each here)
        float deadZone;
        AxisOptions axes;
        Vector2 direction;
    };
    // About 113.1 on each axis, so that the diagonal offset is exactly one radius long.
    const float d = 160.0f / std::sqrt(2.0f);
    // 40 / 160 = 0.25 falls inside a dead zone of 0.3, while 80 / 160 = 0.5 passes and stays 0.5.
    // In the last row the axis filter acts first: only y = 10 / 160 = 0.0625 is left, under 0.1,
    // although the full offset is nearly a whole radius.
    const Case cases[] = {
        {"half way right", {80, 0}, 0, AxisOptions::Both, {0.5f, 0}},
        {"full deflection up", {0, 160}, 0, AxisOptions::Both, {0, 1}},
        {"full deflection on a diagonal", {d, -d}, 0, AxisOptions::Both, {0.7071f, -0.7071f}},
        {"beyond the ring: clamped to length 1", {0, -400}, 0, AxisOptions::Both, {0, -1}},
        {"beyond the ring on a diagonal", {300, 300}, 0, AxisOptions::Both, {0.7071f, 0.7071f}},
        {"inside the dead zone", {40, 0}, 0.3f, AxisOptions::Both, {0, 0}},
        {"past the dead zone: not rescaled", {80, 0}, 0.3f, AxisOptions::Both, {0.5f, 0}},
        {"horizontal only", {80, 80}, 0, AxisOptions::Horizontal, {0.5f, 0}},
        {"vertical only", {80, 80}, 0, AxisOptions::Vertical, {0, 0.5f}},
        {"vertical only ignores a sideways drag", {150, 10}, 0.1f, AxisOptions::Vertical, {0, 0}},
    };
    Frame();  // Start
    // Read once for all cases, because the fixed stick's ring does not move.
    const Vector2 centre = RingCentre();
    for (const Case& c : cases) {
        stick.deadZone = c.deadZone;
        stick.axisOptions = c.axes;
        input().Down(0, centre + c.offset);
        Frame();
        ExpectNear(stick.Direction(), c.direction, c.what);
        EXPECT_LE(stick.Direction().magnitude(), 1.0001f) << c.what;
        // Lifts the finger so that the next case begins with a fresh press.
        input().Up(0, centre + c.offset);
        Frame();
    }
}

TEST_F(JoystickTest, SnappingGivesEightWaysOfUnitLength) {
    struct Case {
        Vector2 offset;
        AxisOptions axes;
        Vector2 direction;
    };
    // (-100, 60) is 31 degrees off the horizontal, nearer to the diagonal than to the axis, so
    // both parts snap. In the last row y is dropped before snapping, and the small x of 20 still
    // becomes a full 1.
    const Case cases[] = {
        {{150, 20}, AxisOptions::Both, {1, 0}},
        {{-20, -150}, AxisOptions::Both, {0, -1}},
        {{100, 100}, AxisOptions::Both, {0.7071f, 0.7071f}},
        {{-100, 60}, AxisOptions::Both, {-0.7071f, 0.7071f}},
        {{20, 150}, AxisOptions::Horizontal, {1, 0}},
    };
    Frame();
    stick.snapX = stick.snapY = true;
    for (const Case& c : cases) {
        stick.axisOptions = c.axes;
        input().Down(0, RingCentre() + c.offset);
        Frame();
        ExpectNear(stick.Direction(), c.direction,
                   "offset " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        input().Up(0, RingCentre());
        Frame();
    }
}

TEST_F(JoystickTest, KnobFollowsWithinHandleRangeAndReleaseRecentres) {
    stick.handleRange = 0.5f;
    Frame();
    input().Down(0, RingCentre() + Vector2{0, 40});
    // 44 / 160 = 0.275. The four-pixel move is too short to count as a drag in the event system,
    // yet the stick has to follow it.
    input().Move(0, RingCentre() + Vector2{0, 44});
    Frame();
    ExpectNear(stick.Direction(), {0, 0.275f}, "a move of a few pixels steers at once");
    input().Move(0, RingCentre() + Vector2{0, 400});
    Frame();
    ExpectNear(stick.Direction(), {0, 1}, "dragged past the edge");
    // Radius 160 x handleRange 0.5 x direction length 1 = 80. The range limits the knob's travel
    // and leaves the direction at full length.
    ExpectNear(knob.anchoredPosition(), {0, 80}, "half the ring radius");
    input().Up(0, RingCentre() + Vector2{0, 400});
    Frame();
    EXPECT_EQ(stick.Direction(), Vector2::zero());
    EXPECT_EQ(knob.anchoredPosition(), Vector2::zero());
}

TEST_F(JoystickTest, DirectionAndReachScaleWithTheCanvas) {
    screen().Set(540, 960);  // half the reference: the ring's radius is 80 pixels
    // Lets the layout take up the new screen size before RingCentre is read.
    Frame();
    input().Down(0, RingCentre() + Vector2{40, 0});
    Frame();
    ExpectNear(stick.Direction(), {0.5f, 0}, "40 pixels of 80");
}

TEST_F(DynamicJoystickTest, RingIsHiddenAtStartWithItsPivotCentred) {
    // Set off centre before the first frame, so that Start has something to correct.
    ring.setPivot({0, 0});
    stick.moveThreshold = -2.0f;
    Frame();
    EXPECT_FALSE(ring.gameObject().activeSelf());
    EXPECT_EQ(ring.pivot(), Vector2(0.5f, 0.5f));
    // -2 comes back as 2: the sign is dropped, the value is not cut to zero.
    EXPECT_EQ(stick.moveThreshold, 2.0f);
    EXPECT_EQ(stick.Direction(), Vector2::zero());
}

TEST_F(DynamicJoystickTest, TouchPlacesTheRingUnderTheFingerWithZeroDirection) {
    Frame();
    // The second touch, far from the first, shows that the ring is placed anew on each press.
    for (Vector2 touch : {Vector2{300, 400}, Vector2{900, 1700}}) {
        input().Down(0, touch);
        Frame();
        ExpectNear(RingCentre(), touch, "ring under the finger");
        EXPECT_EQ(stick.Direction(), Vector2::zero()) << "a touch that has not moved";
        EXPECT_FALSE(ring.gameObject().activeSelf()) << "touch-down leaves the ring's visibility alone";
        input().Up(0, touch);
        Frame();
    }
    // The anchored position is measured from the ring's anchor, wherever that is.
    ring.setAnchorMin({0, 0});
    ring.setAnchorMax({0, 0});
    input().Down(0, {300, 400});
    Frame();
    // The origin is now the area's bottom-left corner and a unit is a pixel, so the anchored
    // position equals the touch. Measured from the centre it would be (300 - 540, 400 - 960) =
    // (-240, -560).
    ExpectNear(ring.anchoredPosition(), {300, 400}, "anchored at the area's bottom-left");
    ExpectNear(RingCentre(), {300, 400}, "ring under the finger");
}

TEST_F(DynamicJoystickTest, ReleaseHidesTheRingZeroesAndRecentres) {
    Frame();
    input().Down(0, {500, 500});
    Frame();
    ring.gameObject().SetActive(true);  // a derived control shows it
    input().Move(0, {500, 620});
    Frame();
    ExpectNear(stick.Direction(), {0, 0.75f}, "dragged 120 of 160");
    EXPECT_NE(knob.anchoredPosition(), Vector2::zero());
    input().Up(0, {500, 620});
    Frame();
    EXPECT_FALSE(ring.gameObject().activeSelf());
    EXPECT_EQ(stick.Direction(), Vector2::zero());
    EXPECT_EQ(knob.anchoredPosition(), Vector2::zero());

    // Released by code without a pointer record, as a level end does mid-drag.
    input().Down(0, {500, 500});
    input().Move(0, {650, 500});
    Frame();
    ring.gameObject().SetActive(true);
    // The finger is still down and no Frame follows, so this call alone has to hide the ring and
    // reset direction and knob.
    stick.OnPointerUp(nullptr);
    EXPECT_FALSE(ring.gameObject().activeSelf());
    EXPECT_EQ(stick.Direction(), Vector2::zero());
    EXPECT_EQ(knob.anchoredPosition(), Vector2::zero());
}

TEST_F(DynamicJoystickTest, RingFollowsTheFingerPastTheMoveThreshold) {
    Frame();
    input().Down(0, {300, 800});
    input().Move(0, {300 + 480, 800});  // three radii out: two past the threshold of one
    Frame();
    // 480 / 160 = 3 radii, less the threshold of 1, moves the ring by 2 x 160 = 320. The finger is
    // then one radius from the centre, which is full deflection.
    ExpectNear(RingCentre(), {300 + 320, 800}, "moved by the excess");
    ExpectNear(stick.Direction(), {1, 0}, "full deflection");
    input().Move(0, {300 + 320, 800 + 80});
    Frame();
    // The finger is 80 above the moved centre: 80 / 160 = 0.5 straight up. Measured from the first
    // touch it would still point mostly right.
    ExpectNear(stick.Direction(), {0, 0.5f}, "measured from the moved ring");
    ExpectNear(RingCentre(), {300 + 320, 800}, "within the threshold the ring stays");

    stick.moveThreshold = 2.0f;
    // 400 / 160 = 2.5, and 0.5 of a radius past the threshold is 80 pixels, so the ring goes from
    // 620 to 700.
    input().Move(0, {300 + 320 + 400, 800});  // 2.5 radii: half a radius past
    Frame();
    ExpectNear(RingCentre(), {300 + 320 + 80, 800}, "threshold of two radii");
}

TEST_F(DynamicJoystickTest, InactiveJoystickTakesNoTouches) {
    Frame();
    // Switched off before the press, so the move that follows has no press to belong to either.
    area.gameObject().SetActive(false);
    input().Down(0, {500, 500});
    input().Move(0, {500, 700});
    Frame();
    EXPECT_EQ(stick.Direction(), Vector2::zero());
}

TEST_F(DynamicJoystickTest, OnlyTheFingerThatPressedItSteers) {
    Frame();
    input().Down(0, {500, 500});
    Frame();
    input().Move(0, {500, 620});
    Frame();
    // Kept for comparison: none of the second finger's events below may change it.
    const Vector2 steering = stick.Direction();
    ExpectNear(steering, {0, 0.75f}, "the first finger steers");

    // A second finger lands on the area, moves and lifts: the ring stays, the first finger still steers.
    input().Down(1, {900, 1500});
    Frame();
    input().Move(1, {700, 1500});
    Frame();
    ExpectNear(stick.Direction(), steering, "while the second finger is down");
    ExpectNear(RingCentre(), {500, 500}, "the ring is not re-centred under the second finger");
    input().Up(1, {700, 1500});
    Frame();
    ExpectNear(stick.Direction(), steering, "after the second finger lifted");
    // 120 to the right of the ring still centred on (500, 500), so 120 / 160 = 0.75.
    input().Move(0, {620, 500});
    Frame();
    ExpectNear(stick.Direction(), {0.75f, 0}, "the first finger steers on");

    // Once the first finger lifts, another finger takes the control.
    input().Up(0, {620, 500});
    // The lift and this press arrive in the same frame, so the stick must be free again by the
    // time the press is handled.
    input().Down(1, {300, 300});
    input().Move(1, {300, 220});
    Frame();
    ExpectNear(RingCentre(), {300, 300}, "the next finger re-centres it");
    // 80 pixels below the new centre: -80 / 160 = -0.5.
    ExpectNear(stick.Direction(), {0, -0.5f}, "and steers");
}
