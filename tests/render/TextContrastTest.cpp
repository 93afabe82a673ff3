// Price texts and pop-ups read on whatever lies behind them, in every level on a 390 x 844 phone: the
// WCAG 2 contrast ratio between each glyph colour as drawn (the runs of the laid-out text at the
// moment it shows) and what borders it is at least 4.5 : 1. What borders a glyph is its outline
// (render/TextOutline.h, the renderer's own rule) laid over the background, or the background itself
// for a text without one. The background is the text's ancestors' images as the renderer tints them,
// laid over one another; where they let the 3D view through, each colour of the level's view it
// may cross: its sky, its grass, its field's soil and its selling shed, every surface lit as the
// scene's light lights it from above and from each side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Environment.h"
#include "engine/anim/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyDisplay.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/SellingEffect.h"
#include "game/economy/SellingStation.h"
#include "game/economy/UpgradeUI.h"
#include "game/economy/UpgradesStation.h"
#include "game/flow/GameplayManager.h"
#include "game/flow/UIManager.h"
#include "game/leaderboard/CompletionCard.h"
#include "game/player/PlayerMovement.h"
#include "game/settings/ToggleableUI.h"
#include "game/store/StoreItemUI.h"
#include "game/store/StoreUI.h"
#include "render/TextOutline.h"
#include "tests/game/LevelFixture.h"

namespace hayride::testing {
namespace {

using engine::Color;

constexpr float kMinContrast = 4.5f;

// WCAG 2: the relative luminance of an sRGB colour (the renderer draws scene colours as sRGB values)
// and the ratio of two.
float Luminance(Color c) {
    auto channel = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// `top` at its alpha over an opaque `below`.
Color Over(Color top, Color below) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

std::string Hex(Color c) {
    char s[8];
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    std::snprintf(s, sizeof s, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return s;
}

// A colour of the 3D view, named for the failure message.
struct Backdrop {
    std::string name;
    Color color;
};

// A surface's colour as the mesh shader lights it (render/Shaders.cpp): the ambient from the ground's
// to the sky's by the normal's height, and the sun's Lambert term.
Color Lit(Color albedo, engine::Vector3 normal, const engine::Environment& env) {
    const engine::Vector3 sun = env.sunDirection.normalized();
    const float diffuse = std::max(0.0f, engine::Vector3::Dot(normal, sun));
    const float up = 0.5f + 0.5f * normal.y;
    auto light = [&](float sky, float ground, float s) { return ground + (sky - ground) * up + s * diffuse; };
    return {albedo.r * light(env.skyAmbient.r, env.groundAmbient.r, env.sunColor.r),
            albedo.g * light(env.skyAmbient.g, env.groundAmbient.g, env.sunColor.g),
            albedo.b * light(env.skyAmbient.b, env.groundAmbient.b, env.sunColor.b), 1};
}

class TextContrastTest : public PhoneLevelFixture, public ::testing::WithParamInterface<int> {
protected:
    // The colours of the level's view a text over it may cross.
    void CollectView() {
        const engine::Environment& env = Find<engine::Environment>();
        view_ = {{"the sky", env.skyColor.withAlpha(1)}};
        auto surfaces = [&](const engine::GameObject& root, const std::string& name) {
            std::vector<engine::MeshRenderer*> renderers;
            root.GetComponentsInChildren<engine::MeshRenderer>(renderers, false);
            for (const engine::MeshRenderer* r : renderers)
                for (engine::Vector3 n :
                     {engine::Vector3{0, 1, 0}, engine::Vector3{1, 0, 0}, engine::Vector3{-1, 0, 0},
                      engine::Vector3{0, 0, 1}, engine::Vector3{0, 0, -1}})
                    view_.push_back(
                        {name + " (" + r->gameObject().name() + ")", Lit(r->material().color, n, env)});
        };
        int found = 0;
        manager().GetActiveScene()->ForEachObject([&](engine::GameObject& go) {
            if (go.name() == "Grass" || go.name() == "Soil") {
                surfaces(go, go.name() == "Grass" ? "the grass" : "the field's soil");
                ++found;
            }
            return true;
        });
        EXPECT_GE(found, 2) << "the level's grass and its field's soil";
        surfaces(Find<SellingStation>().gameObject(), "the shed");
    }

    // What lies behind a canvas text: its ancestors' images (a button's graphic tinted by its state),
    // nearest first, over one another down to the first opaque one, else over each colour of the view.
    std::vector<Backdrop> Behind(const engine::Text& text) const {
        std::vector<std::pair<std::string, Color>> layers;  // nearest first
        bool opaque = false;
        for (const engine::Transform* t = text.transform().parent(); t && !opaque; t = t->parent()) {
            const engine::GameObject& go = t->gameObject();
            const engine::Image* image = go.GetComponent<engine::Image>();
            if (!image || !image->isActiveAndEnabled()) continue;
            Color c = image->color;
            c.a = image->EffectiveAlpha();
            if (const engine::Button* b = go.GetComponent<engine::Button>())
                if (!b->targetGraphic || b->targetGraphic.get() == image) c = c * b->tint();
            if (c.a <= 0.002f) continue;
            layers.emplace_back(go.name(), c);
            opaque = c.a >= 0.999f;
        }
        std::vector<Backdrop> out;
        auto stack = [&](Backdrop base) {
            for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
                base.color = Over(it->second, base.color);
                base.name = it->first + " over " + base.name;
            }
            out.push_back(base);
        };
        if (opaque) {
            Backdrop base{layers.back().first, layers.back().second};
            layers.pop_back();
            stack(base);
        } else {
            for (const Backdrop& v : view_) stack(v);
        }
        return out;
    }

    // Checks every glyph colour of a shown text against what borders it; `what` names the moment.
    void Check(const engine::Text* text, const std::string& what) {
        ASSERT_NE(text, nullptr) << what;
        ++checked_;
        const float alpha = text->EffectiveAlpha() / std::max(text->color.a, 1e-4f);
        const std::vector<Backdrop> behind = Behind(*text);
        for (const engine::TextRun& run : text->runs()) {
            Color fill = run.color;
            fill.a *= alpha;
            const render::TextOutline outline = render::CanvasTextOutline(fill);
            for (const Backdrop& b : behind) {
                const Color bordered = outline.width > 0 ? Over(outline.color, b.color) : b.color;
                const Color shown = Over(fill, b.color);
                const float ratio = Contrast(shown, bordered);
                EXPECT_GE(ratio, kMinContrast)
                    << what << ": " << text->gameObject().path() << " \"" << run.text << "\" " << Hex(fill)
                    << (outline.width > 0 ? " outlined " + Hex(outline.color)
                                          : std::string(" without an outline"))
                    << " over " << b.name << " " << Hex(b.color) << ": " << ratio << " : 1";
            }
        }
    }

    std::vector<Backdrop> view_;
    int checked_ = 0;
};

TEST_P(TextContrastTest, PricesAndPopUpsReadOnEveryBackgroundTheyCross) {
    LoadLevel(GetParam());
    Frame();
    Down(195, 300);  // the first touch starts the level
    Frame();
    Up(195, 300);
    Run(0.5f);
    CollectView();
    auto& currency = Find<CurrencyManager>();
    ASSERT_EQ(currency.GetCurrency(), 0);

    // The HUD's amount, and each sale's price as it appears (at full alpha, over the view).
    for (auto* display : world().FindObjectsOfType<CurrencyDisplay>(true))
        Check(display->currencyText.get(), "in play");
    for (auto* effect : world().FindObjectsOfType<SellingEffect>(true)) {
        effect->gameObject().SetActive(true);
        effect->Activate(60);
        Check(effect->priceText.get(), "a sale's price appearing");
    }
    Run(1.0f);

    // The upgrades panel, its prices out of reach and then paid for, and the flash of a refused press.
    auto& station = Find<UpgradesStation>();
    Find<PlayerMovement>().transform().setPosition(station.transform().position());
    Run(1.0f);
    ASSERT_TRUE(station.upgradesPanel->gameObject().activeInHierarchy());
    const std::vector<UpgradeUI*> rows = world().FindObjectsOfType<UpgradeUI>();
    ASSERT_FALSE(rows.empty());
    for (UpgradeUI* row : rows) {
        ASSERT_FALSE(row->buyButton->interactable) << "a fresh level's upgrades cannot be paid";
        Check(row->costText.get(), "an upgrade's price out of reach");
        row->buyButton->onRefused.Raise();
        Frame();
        EXPECT_GT(row->refusals(), 0);
        Check(row->costText.get(), "an upgrade's price flashing at a refused press");
    }
    Run(1.0f);
    currency.AddCurrency(100000);
    Run(0.5f);
    for (UpgradeUI* row : rows) {
        EXPECT_TRUE(row->buyButton->interactable) << "paid for";
        Check(row->costText.get(), "an upgrade's price within reach");
    }
    currency.AddCurrency(-currency.GetCurrency());
    Find<PlayerMovement>().transform().setPosition({0, 0, 0});
    Run(1.0f);

    // The store's prices, within reach and out of it, and a refused press on one.
    auto& store = *Find<StoreUI>().gameObject().GetComponent<ToggleableUI>();
    for (const int money : {100000, 0}) {
        currency.AddCurrency(money - currency.GetCurrency());
        store.Toggle(true);
        Run(0.7f);
        const std::string when = money ? "a store price within reach" : "a store price out of reach";
        for (StoreItemUI* row : world().FindObjectsOfType<StoreItemUI>()) {
            std::vector<engine::Text*> texts;
            row->button->gameObject().GetComponentsInChildren<engine::Text>(texts, false);
            for (engine::Text* text : texts) Check(text, when);
            if (!money && !row->button->interactable) {
                row->button->onRefused.Raise();
                Frame();
                for (engine::Text* text : texts) Check(text, "a store price flashing at a refused press");
            }
        }
        store.Toggle(false);
        Run(0.7f);
    }

    // The completion card's sum and its best time, once they have shown.
    Find<GameplayManager>().CompleteGame();
    Run(4.0f);
    ASSERT_TRUE(Find<UIManager>().completeUI->activeInHierarchy());
    auto& card = Find<CompletionCard>();
    Check(card.earningsText.get(), "the completion card's sum");
    Check(card.bestTimeText.get(), "the completion card's best time");
    EXPECT_GE(checked_, 10);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, TextContrastTest, ::testing::Range(1, 6),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

}  // namespace
}  // namespace hayride::testing
