// The save graph's map: insertion order, unique keys and look-ups that stay right as it grows.
#include <gtest/gtest.h>

#include <string>

#include "engine/nrbf/Value.h"

using namespace engine::nrbf;

TEST(NrbfMap, KeepsOrderAndUniqueKeysThroughGrowthAndCopies) {
    Map map;
    constexpr int kCount = 5000;  // well past the size at which the hash index starts
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(map.Insert("key-" + std::to_string(i), i));
    EXPECT_FALSE(map.Insert("key-17", -1));
    map.Set("key-3", 300);
    map.Set("new", 9);

    const Map copy = map;  // the copy's index must refer to its own entries
    for (const Map* m : {static_cast<const Map*>(&map), &copy}) {
        ASSERT_EQ(m->size(), static_cast<std::size_t>(kCount + 1));
        EXPECT_EQ(*m->Find("key-17")->AsInt32(), 17);
        EXPECT_EQ(*m->Find("key-3")->AsInt32(), 300);
        EXPECT_EQ(m->Find("key-"), nullptr);
        EXPECT_EQ(m->Find("key-5000"), nullptr);
        int expected = 0;
        for (const MapEntry& entry : *m) {
            if (expected < kCount) {
                EXPECT_EQ(entry.key, "key-" + std::to_string(expected));
            }
            ++expected;
        }
        EXPECT_EQ((m->begin() + kCount)->key, "new");
    }
    EXPECT_EQ(copy, map);
    Map reordered{{"a", 1}, {"b", 2}};
    EXPECT_NE(reordered, (Map{{"b", 2}, {"a", 1}}));
    EXPECT_EQ((Map{{"a", 1}, {"a", 2}}), (Map{{"a", 2}}));  // a repeated key keeps the later value
}
