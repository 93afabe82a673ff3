// The selling shed's roof while the vehicle stands in the shed: it fades to a quarter, so the vehicle
// and the bale thrown into the shed show from the camera above, and comes back once the vehicle has
// left.

#include <functional>

#include "engine/anim/MeshRenderer.h"
#include "game/ambient/RoofFade.h"
#include "game/economy/SaleFeedback.h"
#include "tests/economy/EconomyFixture.h"

namespace hayride::testing {
namespace {

class RoofFadeTest : public EconomyFixture {};

TEST_F(RoofFadeTest, TheShedsRoofFadesWhileTheVehicleIsInsideAndComesBackAfterItLeaves) {
    auto* fade = sellingStation().gameObject().GetComponent<RoofFade>();
    ASSERT_NE(fade, nullptr);
    ASSERT_EQ(fade->roof.size(), 1u);
    engine::MeshRenderer& roof = *fade->roof[0];
    ASSERT_EQ(roof.gameObject().name(), "Roof");
    auto alpha = [&] { return roof.material().color.a; };
    EXPECT_FLOAT_EQ(alpha(), 1.0f);

    HarvestBales(2);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "driving about leaves it whole";
    ParkIn(sellingStation());
    Frame();
    Frame();
    EXPECT_LT(alpha(), 1.0f);
    EXPECT_GT(alpha(), fade->fadedOpacity) << "it fades, not blinks";
    Run(fade->fadeSeconds);
    EXPECT_NEAR(alpha(), 0.25f, 1e-4f);

    // The sale goes on under the faded roof: its bale flies into the shed while the roof stays faded.
    auto& flying = *Find<SaleFeedback>().flyingBales.at(0);
    for (int i = 0; i < 120 && currency().GetCurrency() == 0; ++i) Frame();
    ASSERT_GT(currency().GetCurrency(), 0);
    EXPECT_TRUE(flying.gameObject().activeSelf());
    EXPECT_NEAR(alpha(), 0.25f, 1e-4f);

    ParkAway();
    Frame();
    Frame();
    EXPECT_GT(alpha(), 0.25f);
    Run(fade->fadeSeconds);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

}  // namespace
}  // namespace hayride::testing
