/*
 * Checks how anchors, pivot, offset and size become screen pixels, how the canvas factor follows
 * the screen, how points convert between screen and local space, and how UI scenes load from JSON.
 * The first three tests build rectangles through the fixture, change fields or the screen and read
 * the geometry straight back. No frame is ticked in between, so the results must already be up to
 * date when they are read. The last test needs no world: it registers the UI types, loads text and
 * compares the resulting fields.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/assets/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/DynamicJoystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// A failure is reported at the lines in this helper, whichever call made it, so the label is what
// tells one table case from another. Both axes are checked even if x is off.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
}

using LayoutTest = UiFixture;

}  // namespace

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
    // A 400 x 200 parent centred on the 1080 x 1920 screen spans (340, 860)-(740, 1060).
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vector2 screenMin, size;
    };
    // The size is the anchor span plus sizeDelta, and the pivot lands at anchoredPosition from the
    // matching point between the anchors. For the inset case, 400 x 200 less 20 each way gives 380
    // x 180, so the left edge is 540 - 190 = 350 and the bottom 960 - 90 = 870. For the top-right
    // case the pivot sits at (730, 1050), and taking off 50 each way gives (680, 1000).
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {490, 935}, {100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {350, 880}, {30, 40}},
        {"top-right corner, pivot at its own top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {50, 50},
         {680, 1000},
         {50, 50}},
        {"stretched with an inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {350, 870}, {380, 180}},
        {"stretched along the bottom edge", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {0, 30}, {340, 865}, {400, 30}},
        {"stretched, pivot bottom-left, shifted",
         {0, 0},
         {1, 1},
         {0, 0},
         {10, 0},
         {0, 0},
         {350, 860},
         {400, 200}},
    };
    RectTransform& canvas = MakeCanvas();
    RectTransform& parent = MakeRect("parent", canvas, {0, 0}, {400, 200});
    RectTransform& child = MakeRect("child", parent, {0, 0}, {0, 0});
    // One child is reused, so each case has to set all five fields or it would inherit values from
    // the case before.
    for (const Case& c : cases) {
        child.setAnchorMin(c.anchorMin);
        child.setAnchorMax(c.anchorMax);
        child.setPivot(c.pivot);
        child.setAnchoredPosition(c.position);
        child.setSizeDelta(c.sizeDelta);
        Vector2 corners[4];
        child.GetScreenCorners(corners);
        // Corner 0 is the bottom-left and corner 2 the top-right, so their difference is the size
        // on screen. It equals the local size here because the canvas factor is 1.
        ExpectNear(corners[0], c.screenMin, c.what);
        ExpectNear(corners[2] - corners[0], c.size, c.what);
        ExpectNear(child.rect().size(), c.size, c.what);
    }
}

TEST_F(LayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float factor;
    };
    // Match 0 takes the width ratio and match 1 the height ratio: 1440 / 1080 = 1.3333, 2532 /
    // 1920 = 1.31875. Halfway is the geometric mean, not the average: for 1920 x 1080 the ratios
    // 1.7778 and 0.5625 multiply to 1, so the factor is 1.0, where an average would give about
    // 1.17.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},     {540, 960, 0.5f, 0.5f},      {1440, 2560, 0.0f, 1.3333f},
        {1920, 1080, 0.0f, 1.7778f},  {1920, 1080, 1.0f, 0.5625f}, {1920, 1080, 0.5f, 1.0f},
        {1170, 2532, 1.0f, 1.31875f},
    };
    RectTransform& canvas = MakeCanvas();
    auto* scaler = canvas.gameObject().GetComponent<CanvasScaler>();
    // A corner widget stays in the screen's top-right corner whatever the size.
    RectTransform& corner = MakeRect("corner", canvas, {0, 0}, {100, 100}, {1, 1});
    corner.setPivot({1, 1});
    for (const Case& c : cases) {
        screen().Set(c.width, c.height);
        scaler->matchWidthOrHeight = c.match;
        std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        float factor = canvas.gameObject().GetComponent<Canvas>()->scaleFactor();
        EXPECT_NEAR(factor, c.factor, 1e-4f) << what;
        // The canvas is measured in its own units and must still cover the screen. At 1920 x 1080
        // with match 0 it is 1080 x 607.5 units, which times 1.7778 gives the pixels back. The
        // tolerance is wider because these values run into the thousands.
        ExpectNear(canvas.rect().size() * factor, screen().size(), what.c_str(), 0.01f);
        Vector2 corners[4];
        corner.GetScreenCorners(corners);
        ExpectNear(corners[2], screen().size(), what.c_str(), 0.01f);
        ExpectNear(corners[2] - corners[0], Vector2{100, 100} * factor, what.c_str(), 0.01f);
    }
    // In this mode the factor is the given number alone; the screen is still 1170 x 2532 and match
    // still 1 from the last case.
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(canvas.gameObject().GetComponent<Canvas>()->scaleFactor(), 2.0f);
}

TEST_F(LayoutTest, ScreenAndLocalPointsConvertBothWaysThroughScaleAndRotation) {
    screen().Set(540, 960);  // half the reference: one canvas unit is half a pixel
    RectTransform& canvas = MakeCanvas();
    RectTransform& panel = MakeRect("panel", canvas, {100, -50}, {200, 100});
    panel.setLocalScale({2, 2, 1});
    panel.setLocalEulerAngles({0, 0, 90});
    RectTransform& inner = MakeRect("inner", panel, {20, 10}, {10, 10});
    // The points go through the inner offset, the panel's turn and doubling, and the canvas
    // factor, then back through the inverse of them all.
    for (Vector2 p : {Vector2{0, 0}, Vector2{3, -4}, Vector2{-5, 5}}) {
        Vector2 back;
        ASSERT_TRUE(inner.ScreenToLocalPoint(inner.LocalToScreenPoint(p), back));
        ExpectNear(back, p, "round trip");
    }
    // The panel's pivot: canvas centre (540, 960 units) + (100, -50), at half a pixel per unit.
    ExpectNear(panel.LocalToScreenPoint({0, 0}), {320, 455}, "panel pivot");
    // Turned 90 degrees and doubled: local +x points up the screen, 2 units a unit, 1 pixel a unit.
    ExpectNear(panel.LocalToScreenPoint({10, 0}), {320, 465}, "panel +x");

    // The flat scale is on the panel, yet converting for its child must fail too, since the
    // child's mapping runs through its parent. On failure the output keeps its old value, which is
    // why it starts at a recognisable (7, 7).
    panel.setLocalScale({0, 0, 1});
    Vector2 local{7, 7};
    EXPECT_FALSE(inner.ScreenToLocalPoint({320, 455}, local)) << "a rectangle scaled flat has no inverse";
    EXPECT_EQ(local, Vector2(7, 7));
    EXPECT_FALSE(panel.ContainsScreenPoint({320, 455}));
}

TEST(UiSceneData, RectFieldsAndUiComponentsLoadFromJson) {
    TypeRegistry registry;
    RegisterUiTypes(registry);
    const char* json = R"({ "name": "ui", "objects": [
      { "name": "Canvas", "rect": {}, "components": [ { "type": "Canvas", "sortingOrder": 3 },
          { "type": "CanvasScaler", "matchWidthOrHeight": 0.5 } ],
        "children": [
          { "name": "Bar", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                     "anchoredPosition": [0, -40], "sizeDelta": [-80, 30] },
            "components": [ { "type": "Image", "sprite": "bar", "imageType": "Filled", "fillMethod": "Horizontal",
                              "fillAmount": 1.5, "color": "#FF000080" } ] },
          { "name": "Label", "id": "label", "rect": {},
            "components": [ { "type": "Text", "text": "<b>Level</b> 7", "alignment": "MiddleCenter", "fontSize": 60 } ] },
          { "name": "Go", "rect": {}, "components": [ { "type": "Button", "interactable": false,
              "colors": { "pressedColor": "#808080" }, "onClick": [ { "target": "label", "method": "SetActive", "arg": false } ] } ] },
          { "name": "Stick", "rect": {}, "components": [ { "type": "DynamicJoystick", "background": "ring",
              "handle": "knob", "moveThreshold": 2, "axisOptions": "Horizontal" } ],
            "children": [ { "name": "Ring", "id": "ring", "rect": {},
                            "children": [ { "name": "Knob", "id": "knob", "rect": {} } ] } ] }
        ] } ] })";
    // The types have to be registered before this call, as the loader gets them from the registry.
    SceneLoadResult r = SceneLoader(registry).LoadText(json, "ui.json");
    ASSERT_TRUE(r.ok()) << r.error().message;
    Transform* canvas = r.value()->roots().front();
    EXPECT_EQ(canvas->gameObject().GetComponent<Canvas>()->sortingOrder, 3);
    // An object with a "rect" key must get a RectTransform as its transform; Find returns the base
    // type, so the cast proves it.
    auto* bar = dynamic_cast<RectTransform*>(canvas->Find("Bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->anchorMin(), Vector2(0, 1));
    EXPECT_EQ(bar->anchoredPosition(), Vector2(0, -40));
    EXPECT_EQ(bar->sizeDelta(), Vector2(-80, 30));
    auto* image = bar->gameObject().GetComponent<Image>();
    EXPECT_EQ(image->imageType, ImageType::Filled);
    EXPECT_EQ(image->fillAmount(), 1.0f) << "clamped";
    // The last colour byte is alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(image->color.a, 0.5f, 0.01f);
    EXPECT_EQ(canvas->Find("Label")->gameObject().GetComponent<Text>()->alignment, TextAnchor::MiddleCenter);
    auto* button = canvas->Find("Go")->gameObject().GetComponent<Button>();
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->onClick.bindings().size(), 1u);
    auto* stick = canvas->Find("Stick")->gameObject().GetComponent<DynamicJoystick>();
    EXPECT_EQ(stick->moveThreshold, 2.0f);
    EXPECT_EQ(stick->axisOptions, AxisOptions::Horizontal);
    // The joystick names its parts by id, and those objects come later in the text than the
    // component, so forward references must resolve.
    EXPECT_EQ(stick->background.get(), canvas->Find("Stick/Ring"));
    EXPECT_EQ(stick->handle.get(), canvas->Find("Stick/Ring/Knob"));

    SceneLoadResult bad = SceneLoader(registry).LoadText(
        R"({ "name": "ui", "objects": [ { "name": "Canvas", "rect": { "pivot": "middle" },
             "components": [ { "type": "Image", "fillMethod": "Diagonal" } ] } ] })",
        "bad.json");
    ASSERT_FALSE(bad.ok());
    // Both mistakes must be reported from one load, one line each with type and field, the rect
    // before the component.
    ASSERT_EQ(bad.error().Lines().size(), 2u);
    EXPECT_NE(bad.error().Lines()[0].find("RectTransform.pivot"), std::string::npos)
        << bad.error().Lines()[0];
    EXPECT_NE(bad.error().Lines()[1].find("Image.fillMethod"), std::string::npos) << bad.error().Lines()[1];
}
