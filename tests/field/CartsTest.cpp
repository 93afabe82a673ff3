// The carts of the first level's vehicle: which cart takes the next bale, which bale leaves first,
// capacity growth, and the pop-in of bales and carts.

#include "engine/world/StandardSystems.h"
#include "tests/field/FieldFixture.h"

using namespace hayride;
using engine::Vector3;

namespace {

// Exercises the cart chain directly through CartsManager, without harvesting or selling stations.
// CollectHay fills slots from the front of the chain, SellHay empties them from the back, and
// currentUsedCart follows the cart in use. Tests shrink the authored capacities first, so that a
// few bales are enough to reach a full cart, and then read the result from which bale objects are
// active. The last test builds a single cart by hand to check the capacity limits on their own.
class CartsTest : public hayride::testing::FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        LoadFirstLevel();
    }
    // Sets the capacities of the first carts, whatever the level authors, so a rule shows on a
    // small chain.
    void Capacities(const std::vector<int>& capacities) {
        // Writes the field itself, so no growth step or limit check runs. Carts beyond the list
        // keep their authored capacity, and no cart is enabled by this.
        for (size_t i = 0; i < capacities.size(); ++i)
            cart(static_cast<int>(i)).currentCapacity = capacities[i];
    }
    // Which slots of each of the first `count` carts show a bale, as "11.." per cart.
    std::vector<std::string> Shown(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            std::string slots;
            for (auto& hay : cart(i).hayArray) slots += hay->gameObject().activeSelf() ? '1' : '.';
            out.push_back(slots);
        }
        return out;
    }
};

TEST_F(CartsTest, AuthoredChainStartsWithOneOpenCartAndHiddenBales) {
    CartsManager& c = carts();
    EXPECT_EQ(c.GetMaxCartAmount(), 6);
    EXPECT_EQ(c.GetEnabledCartAmount(), 1);
    EXPECT_EQ(c.GetMaxCapacityPerCart(), 4);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cart(i).gameObject().activeSelf(), i == 0) << "cart " << i;
    // The first cart opens every slot; later carts arrive part-open, so capacity can grow in them.
    EXPECT_TRUE(c.IsCartCapacityMaxed(0));
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(c.IsCartCapacityMaxed(i)) << "cart " << i;
    EXPECT_EQ(Shown(6), (std::vector<std::string>(6, "....")));
    EXPECT_FALSE(c.HasHay());
    EXPECT_FALSE(c.IsFull());
}

// Three enabled carts of two slots, five bales: carts 0 and 1 full, cart 2 holds one. Sales take
// the last-stored bale first, over the whole chain.
TEST_F(CartsTest, BalesLeaveLastInFirstOutOverTheChain) {
    CartsManager& c = carts();
    Capacities({2, 2, 2});
    c.AddCart(false);
    c.AddCart(false);
    // Each bale is stored with its own number as the item count, so the value SellHay returns
    // tells which bale left.
    for (int bale = 1; bale <= 5; ++bale) c.CollectHay(bale);
    EXPECT_EQ(Shown(3), (std::vector<std::string>{"11..", "11..", "1..."}));
    EXPECT_EQ(c.currentUsedCart(), 2);
    EXPECT_FALSE(c.IsFull()) << "cart 2 has a free slot";

    struct Sale {
        int items;  // the count the bale was stored with
        std::vector<std::string> shown;
        int usedCart;
    };
    // Bale 5 was alone in cart 2, so selling it moves the index back to 1 at once. Bale 4 leaves
    // bale 3 behind in cart 1, so the index stays; selling bale 3 empties that cart and moves it
    // to 0.
    for (const Sale& sale : {Sale{5, {"11..", "11..", "...."}, 1}, Sale{4, {"11..", "1...", "...."}, 1},
                             Sale{3, {"11..", "....", "...."}, 0}}) {
        EXPECT_EQ(c.SellHay(), sale.items);
        EXPECT_EQ(Shown(3), sale.shown);
        EXPECT_EQ(c.currentUsedCart(), sale.usedCart);
    }
    EXPECT_TRUE(c.HasHay());
    EXPECT_EQ(c.SellHay(), 2);
    EXPECT_EQ(c.SellHay(), 1);
    EXPECT_FALSE(c.HasHay());
    EXPECT_EQ(c.SellHay(), 0) << "an empty chain sells nothing";
    EXPECT_EQ(c.currentUsedCart(), 0);
}

TEST_F(CartsTest, CapacityGrowsInTheLastCartAndFullnessLooksAtTheLastEnabledCart) {
    CartsManager& c = carts();
    // Cart 1 gets its capacity now but is not enabled until AddCart, so until then cart 0 is the
    // last enabled cart and alone decides IsFull.
    Capacities({1, 1});
    c.CollectHay();
    EXPECT_TRUE(c.IsFull());
    EXPECT_TRUE(c.HasHay());
    c.AddLastCartCapacity();
    EXPECT_FALSE(c.IsFull());
    c.CollectHay();
    EXPECT_EQ(Shown(1), (std::vector<std::string>{"11.."}))
        << "the next bale goes into slot 1 of the same cart";

    c.AddCart(false);
    EXPECT_FALSE(c.IsFull()) << "cart 0 full, cart 1 still empty";
    c.CollectHay();
    EXPECT_EQ(c.currentUsedCart(), 1);
    EXPECT_EQ(Shown(2), (std::vector<std::string>{"11..", "1..."}));
    EXPECT_TRUE(c.IsFull());
    c.CollectHay();
    EXPECT_EQ(Shown(2), (std::vector<std::string>{"11..", "1..."})) << "stored nowhere: cart 1 is full";

    // Cart 1 grows from 1 to its 4 slots. Cart 0 stays at 2 of 4, because growth goes only to the
    // last enabled cart.
    for (int i = 0; i < 3; ++i) c.AddLastCartCapacity();
    EXPECT_TRUE(c.IsCartCapacityMaxed(1));
    EXPECT_EQ(cart(1).GetCurrentCapacity(), 4);
    EXPECT_FALSE(c.IsCartCapacityMaxed(0));
}

TEST_F(CartsTest, AddingCartsStopsAtTheChainsLength) {
    CartsManager& c = carts();
    // One cart is already enabled, so five of the eight calls add a cart and the other three do
    // nothing.
    for (int i = 0; i < 8; ++i) c.AddCart(false);
    EXPECT_EQ(c.GetEnabledCartAmount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(cart(i).gameObject().activeSelf());
    // A pop-in would set the scale to 0.1 at once, so an unchanged scale right after the call
    // shows that none began.
    Vector3 scale = cart(5).transform().localScale();
    c.AddCart(true);
    EXPECT_EQ(cart(5).transform().localScale(), scale) << "no pop-in when nothing is added";
}

TEST_F(CartsTest, BalesAndCartsPopIn) {
    CartsManager& c = carts();
    Hay& bale = *cart(0).hayArray[0];
    // A starting scale other than 1 separates the two rules: a bale always grows to 1, while the
    // cart below returns to its own 1.5.
    bale.transform().setLocalScale({2, 2, 2});
    c.CollectHay();
    EXPECT_EQ(bale.transform().localScale(), (Vector3{0.1f, 0.1f, 0.1f}));
    // Partway through the pop-in; after 0.55 s in total the bale is at its final scale.
    Run(0.25f);
    EXPECT_GT(bale.transform().localScale().x, 0.1f);
    EXPECT_LT(bale.transform().localScale().x, 1.0f);
    Run(0.3f);
    EXPECT_EQ(bale.transform().localScale(), Vector3::one()) << "a shown bale ends at 1, whatever it had";

    Cart& next = cart(1);
    next.transform().setLocalScale({1.5f, 1.5f, 1.5f});
    c.AddCart(true);
    EXPECT_TRUE(next.gameObject().activeSelf());
    EXPECT_EQ(next.transform().localScale(), (Vector3{0.1f, 0.1f, 0.1f})) << "from a uniform 0.1";
    Run(0.3f);
    EXPECT_EQ(next.transform().localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
}

TEST(CartRules, AuthoredCapacityIsHeldWithinTheSlots) {
    engine::World world{engine::StandardSystems()};
    engine::Scene& scene = world.AddScene(std::make_unique<engine::Scene>("s"));
    // Created deferred, so the slots can be attached and filled into hayArray before Spawn brings
    // the finished cart into the scene.
    auto& go = scene.CreateObject("cart", nullptr, engine::ObjectBirth::Deferred);
    Cart& c = go.AddComponent<Cart>();
    for (int i = 0; i < 3; ++i) {
        auto& slot = scene.CreateObject("hay", &go.transform(), engine::ObjectBirth::Deferred);
        slot.SetActive(false);
        c.hayArray.emplace_back(&slot.AddComponent<Hay>());
    }
    scene.Spawn(go);
    // With three slots the capacity is held between 1 and 3: 0 and -3 become 1, 9 becomes 3, and
    // values inside the range stay.
    for (auto [authored, held] : {std::pair{0, 1}, {-3, 1}, {2, 2}, {3, 3}, {9, 3}}) {
        c.currentCapacity = authored;
        c.OnValidate();
        EXPECT_EQ(c.currentCapacity, held) << "authored " << authored;
    }
    c.currentCapacity = 3;
    c.IncreaseCapacity();
    EXPECT_EQ(c.currentCapacity, 3) << "already at the slot count";
}

}  // namespace
