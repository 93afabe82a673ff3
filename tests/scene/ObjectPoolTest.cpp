// Pooled object storage: blocks of every size class (and the large ones past them) are aligned, never
// overlap while alive, and a freed block serves the next object of its class.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/scene/ObjectPool.h"

using namespace engine;

TEST(ObjectPool, LiveBlocksAreAlignedAndDisjointAndFreedOnesAreReused) {
    std::vector<std::pair<unsigned char*, size_t>> live;
    for (size_t size : {1, 8, 16, 17, 24, 48, 56, 96, 104, 128, 144, 500, 512, 513, 4000})
        for (int i = 0; i < 300; ++i) {
            auto* b = static_cast<unsigned char*>(object_pool::Allocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % (size % 16 == 0 ? 16 : 8), 0u) << size;
            std::memset(b, static_cast<int>(live.size() & 0xFF), size);
            live.push_back({b, size});
        }
    std::vector<std::pair<unsigned char*, size_t>> sorted(live);
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(sorted[i - 1].first + sorted[i - 1].second, sorted[i].first) << "blocks overlap";
    for (size_t i = 0; i < live.size(); ++i)  // no block was written through another
        EXPECT_EQ(live[i].first[live[i].second - 1], static_cast<unsigned char>(i & 0xFF));

    const bool pooled = object_pool::ReservedBytes() > 0;  // not under the address sanitizer
    auto [block, size] = live[5];                          // a 1-byte block
    object_pool::Free(block, size);
    void* again = object_pool::Allocate(7);  // the same 8-byte class
    if (pooled) {
        EXPECT_EQ(again, block);
    }
    const size_t reserved = object_pool::ReservedBytes();
    object_pool::Free(again, 7);
    for (size_t i = 0; i < live.size(); ++i)
        if (i != 5) object_pool::Free(live[i].first, live[i].second);
    for (auto& [b, s] : live) b = static_cast<unsigned char*>(object_pool::Allocate(s));
    EXPECT_EQ(object_pool::ReservedBytes(), reserved) << "freed blocks should serve the same sizes again";
    for (auto& [b, s] : live) object_pool::Free(b, s);
}
