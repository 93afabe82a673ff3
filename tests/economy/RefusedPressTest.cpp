// A press on a price the player cannot pay, through real taps on level 1: the upgrade row's buy
// button and a store row's button. Nothing is bought and the currency stays; the price flashes red,
// the row (the store's button) shakes and settles back, the low sound plays unless the sound is off
// and a light haptic fires unless vibration is off. A "Using" row refuses without any of it.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/RefusalFeedback.h"
#include "game/economy/UpgradeUI.h"
#include "game/settings/SoundManager.h"
#include "game/settings/ToggleableUI.h"
#include "game/settings/VibrationsManager.h"
#include "game/store/StoreItemUI.h"
#include "game/store/StoreUI.h"
#include "tests/economy/EconomyFixture.h"
#include "tests/settings/UiTaps.h"

using namespace hayride;

namespace {

class RefusedPressTest : public hayride::testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        Run(0.6f);  // past the haptic's first delay
    }

    long RefuseSounds() const {
        const auto& plays = audio_->plays();
        return std::count_if(plays.begin(), plays.end(),
                             [](const engine::PlayedSound& p) { return p.clip == "refuse" && p.oneShot; });
    }
    size_t Haptics() const { return haptics_->impacts().size(); }

    void OpenUpgrades() {
        ParkIn(upgradesStation());
        Run(upgradesStation().panelDuration + 0.1f);
    }
    StoreItemUI& StoreRow(const std::string& name) {
        engine::Transform& holder = *Find<StoreUI>().storeItemsHolder;
        for (int i = 0; i < holder.childCount(); ++i)
            if (auto* row = holder.GetChild(i)->gameObject().GetComponent<StoreItemUI>())
                if (row->nameText->text == name) return *row;
        ADD_FAILURE() << "no row " << name;
        return *holder.GetChild(0)->gameObject().GetComponent<StoreItemUI>();
    }
    void OpenStore() {
        Find<StoreUI>().gameObject().GetComponent<ToggleableUI>()->Toggle(true);
        Run(0.6f);
    }
};

TEST_F(RefusedPressTest, AnUnaffordableUpgradeAnswersTheTapAndBuysNothing) {
    OpenUpgrades();
    UpgradeUI& row = *capacity().upgradeUI;
    engine::Button& buy = *row.buyButton;
    ASSERT_TRUE(buy.gameObject().activeInHierarchy());
    ASSERT_FALSE(buy.interactable) << "nothing to pay with";
    auto& rect = static_cast<engine::RectTransform&>(row.transform());
    const engine::Vector2 rest = rect.anchoredPosition();
    const engine::Color priceColor = row.costText->color;
    const int money = currency().GetCurrency();
    const size_t taps = Haptics();

    hayride::testing::Tap(world(), hayride::testing::ScreenCentre(buy.gameObject()));
    EXPECT_EQ(currency().GetCurrency(), money);
    EXPECT_EQ(capacity().currentLevel(), 1);
    EXPECT_EQ(row.refusals(), 1);
    EXPECT_EQ(RefuseSounds(), 1);
    EXPECT_EQ(Haptics(), taps + 1);
    EXPECT_EQ(haptics_->impacts().back().impact, engine::HapticImpact::Light);
    const engine::Color flash = row.costText->color;
    EXPECT_GT(flash.r - std::max(flash.g, flash.b), 0.4f) << "the price flashes red";
    float widest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        widest = std::max(widest, std::abs(rect.anchoredPosition().x - rest.x));
    }
    EXPECT_GT(widest, 5.0f) << "the row shakes";

    EXPECT_EQ(rect.anchoredPosition().x, rest.x) << "and settles where it rests";
    EXPECT_EQ(rect.anchoredPosition().y, rest.y);
    EXPECT_EQ(row.costText->color, priceColor);

    // Sound off and vibration off mute their parts; the press still buys nothing.
    Find<SoundManager>().ToggleSound(false);
    Find<VibrationsManager>().ToggleVibration(false);
    hayride::testing::Tap(world(), hayride::testing::ScreenCentre(buy.gameObject()));
    EXPECT_EQ(row.refusals(), 2);
    EXPECT_EQ(RefuseSounds(), 1);
    EXPECT_EQ(Haptics(), taps + 1);
    EXPECT_EQ(currency().GetCurrency(), money);

    // Once it can be paid the same tap buys, unanswered.
    currency().AddCurrency(capacity().GetPrice());
    hayride::testing::Tap(world(), hayride::testing::ScreenCentre(buy.gameObject()));
    EXPECT_EQ(capacity().currentLevel(), 2);
    EXPECT_EQ(row.refusals(), 2);
}

TEST_F(RefusedPressTest, AnUnaffordableStoreRowAnswersAndTheLookInUseDoesNot) {
    OpenStore();
    StoreItemUI& row = StoreRow("Meadow Green");
    ASSERT_FALSE(row.GetButton()->interactable);
    const int money = currency().GetCurrency();
    hayride::testing::Tap(world(), hayride::testing::ScreenCentre(row.GetButton()->gameObject()));
    EXPECT_EQ(currency().GetCurrency(), money);
    EXPECT_EQ(Find<StoreUI>().purchasedItems, std::vector<std::string>{"Harvest Red"});
    EXPECT_EQ(row.refusals(), 1);
    EXPECT_EQ(RefuseSounds(), 1);

    StoreItemUI& using_ = StoreRow("Harvest Red");
    ASSERT_EQ(using_.buttonText->text, "Using");
    Run(0.2f);
    hayride::testing::Tap(world(), hayride::testing::ScreenCentre(using_.GetButton()->gameObject()));
    EXPECT_EQ(using_.refusals(), 0);
    EXPECT_EQ(RefuseSounds(), 1);
}

}  // namespace
