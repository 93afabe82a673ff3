// The short number format of the currency label and the prices, and the upgrade price curve.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "game/GameTypes.h"
#include "game/economy/NumberExtensions.h"
#include "game/economy/RangeUpgradeManager.h"

using hayride::NumberExtensions::AddSuffix;

namespace {

// Checks two number rules of the economy without a scene: the text of an amount, and an upgrade's
// price at a given level. The first compares a table of amounts with exact strings. The second
// puts a level into a fresh track through its save record and reads the price back.
struct SuffixCase {
    std::int64_t number;
    const char* text;
};

// The suffix is picked before rounding, so 999,999 reads 1000k and not 1M. Two decimals are kept
// below 100 of a unit and one from there on: 12.34k, but 123.5k. Negative amounts are written in
// full.
TEST(EconomyNumberFormat, ShortFormsRoundOnTheFifteenDigitFormAndCarry) {
    const SuffixCase cases[] = {
        {0, "0"},
        {150, "150"},
        {999, "999"},
        {1'000, "1k"},
        {1'234, "1.23k"},
        {1'500, "1.5k"},
        {9'999, "10k"},
        {12'340, "12.34k"},
        {99'999, "100k"},
        {123'456, "123.5k"},
        {999'999, "1000k"},
        {1'000'000, "1M"},
        {1'234'567, "1.23M"},
        {99'999'999, "100M"},
        {123'456'789, "123.5M"},
        {2'147'483'647, "2147.5M"},
        {-1'234, "-1,234"},
        // 1.005 and 1.015 are stored just below the half; their 15-digit forms round up.
        {1'005, "1.01k"},
        {1'015, "1.02k"},
        {1'004, "1k"},
        {100'050, "100.1k"},
        {1'000'500, "1M"},
        {-1, "-1"},
        {-999'999, "-999,999"},
        {-1'234'567'890, "-1,234,567,890"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const SuffixCase& c : cases) EXPECT_EQ(AddSuffix(c.number), c.text) << c.number;
}

int PriceAt(int level, int basePrice = 100, float multiplier = 1.5f) {
    hayride::RangeUpgradeManager track;
    track.basePrice = basePrice;
    track.priceMultiplier = multiplier;
    // The level as the save front restores it, through the track's declared record.
    static const engine::TypeRegistry registry = [] {
        engine::TypeRegistry r;
        hayride::RegisterGameTypes(r);
        return r;
    }();
    EXPECT_EQ(registry.Find("RangeUpgradeManager")->saved->Restore(track, engine::nrbf::Value(level)), "");
    return track.GetPrice();
}

TEST(EconomyUpgradePrice, GrowsGeometricallyFromTheFirstPurchaseAndSaturates) {
    // The fraction is cut once, after the whole power: level 4 is 100 * 1.5^4 = 506.25, so 506.
    // Growing the already cut 337 of level 3 would give 505.
    const int expected[] = {150, 225, 337, 506, 759, 1139, 1708, 2562, 3844, 5766};
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(PriceAt(level), expected[level - 1]) << "level " << level;

    // 100 * 1.5^41 is about 1.66 billion and fits an int; level 42 would be about 2.49 billion and
    // is held at the limit.
    EXPECT_LT(PriceAt(41), INT_MAX);
    EXPECT_GT(PriceAt(41), 1'000'000'000);
    EXPECT_EQ(PriceAt(42), INT_MAX);
    EXPECT_EQ(PriceAt(400), INT_MAX);
    EXPECT_EQ(PriceAt(42, -100), INT_MIN);
    EXPECT_EQ(PriceAt(3, 7, 2.0f), 56);
}

}  // namespace
