/*
 * Checks the Base64, CRC-32 and preferences decoding functions on buffers held in memory, without
 * touching a file. Known inputs are compared with fixed results, and malformed ones must be
 * refused. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Base64.h"
#include "engine/io/Crc32.h"
#include "engine/io/FilePreferences.h"

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

}  // namespace

// RFC 4648's test vectors, both ways, and every byte value through a round trip.
TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(engine::Base64Encode(Bytes(plain)), encoded);
        EXPECT_EQ(engine::Base64Decode(encoded), Bytes(plain)) << encoded;
    }
    std::vector<std::uint8_t> all;
    // 256 is 85 groups of three plus one byte, so this round trip also ends in a padded group.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(255 - i));
    EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(all)), all);
}

TEST(Base64, RefusesTextThatIsNotCanonical) {
    // "Zh==" and "Zm9=" have the right shape but carry set bits beyond the last whole byte: 'h' is
    // 33, binary 100001, and its low four bits must be zero, as in 'g'.
    for (const char* text : {"Zg", "Zg=", "Zm9", "Z===", "Zg==Zg==", "Zh==", "Zm9=", "Zm9v\n", " Zm9v",
                             "Zm-v", "Zm_v", "=Zm9", "Zm=v"})
        EXPECT_FALSE(engine::Base64Decode(text)) << text;
}

TEST(Crc32, MatchesTheStandardCheckValue) {
    EXPECT_EQ(engine::Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(engine::Crc32(Bytes("")), 0u);
    // '8' and '9' differ in a single bit, a change that a CRC always detects.
    EXPECT_NE(engine::Crc32(Bytes("123456788")), 0xCBF43926u);
}

// The check tools run before putting a preferences file in place is the store's own decoder.
TEST(PreferencesFileValues, NamesWhatTheLoadWouldRefuse) {
    const auto good =
        engine::PreferencesFileValues(Bytes(R"({"format": 1, "ints": {"a": 1}, "strings": {"b": "x"}})"));
    // Stops here on failure, because the next check dereferences the result.
    ASSERT_TRUE(good) << good.error().message;
    EXPECT_EQ(good->size(), 2u);
    const std::pair<const char*, const char*> bad[] = {
        {"[]", "the top level is not an object"},
        {R"({"format": 2})", "unknown format"},
        {R"({"format": 1, "ints": {"a": 1.5}})", "bad value for \"a\" in \"ints\""},
        {R"({"format": 1, "ints": {"a": 1}, "strings": {"a": "x"}})", "appears twice"},
        {R"({"format": 1, "ints": )", "parse error"}};
    for (const auto& [text, why] : bad) {
        const auto values = engine::PreferencesFileValues(Bytes(text));
        ASSERT_FALSE(values) << text;
        // Looks for a fragment, so the wording around it can change freely.
        EXPECT_NE(values.error().message.find(why), std::string::npos) << text;
    }
}
