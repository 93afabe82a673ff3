/*
 * Checks that a backup document survives a round trip and that a bad one is refused with a message
 * saying why. Bad documents are mostly made by encoding a small valid backup and replacing one
 * piece of its text, so each case departs from a good document in a single place. The expected
 * messages are matched as substrings, which leaves the rest of the wording free.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/saving/ProgressBackup.h"

namespace backup = hayride::backup;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A backup of two small parts as Encode writes it, with `from` replaced by `to` in its text.
std::string Edited(std::string_view from, std::string_view to) {
    backup::Contents contents{Bytes("save"), Bytes("{\"format\": 1}"), "0.1.0"};
    std::string text = backup::Encode(contents);
    // Only the first match is replaced. An empty `from` matches at 0 and swaps nothing for
    // nothing, which gives the untouched document.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << text;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace

TEST(Backup, EncodeThenDecodeGivesThePartsBack) {
    std::vector<std::uint8_t> binary;
    // 7 shares no factor with 256, so the low bytes run through all 256 values before repeating;
    // 300 bytes include zeros and others that are not text.
    for (int i = 0; i < 300; ++i) binary.push_back(static_cast<std::uint8_t>(i * 7));
    for (const backup::Contents& contents :
         {backup::Contents{binary, Bytes("{}"), "0.1.0"}, backup::Contents{std::nullopt, Bytes("{}"), "2.0"},
          backup::Contents{Bytes(""), std::nullopt, ""}}) {
        const auto decoded = backup::Decode(backup::Encode(contents));
        ASSERT_TRUE(decoded) << decoded.error().message;
        // An empty save and an absent one are different: the first must come back as zero bytes,
        // the second as no value.
        EXPECT_EQ(decoded->save, contents.save);
        EXPECT_EQ(decoded->prefs, contents.prefs);
        EXPECT_EQ(decoded->appVersion, contents.appVersion);
    }
}

// Damaged, foreign and newer documents are refused, saying what is wrong ("save" is c2F2ZQ== in
// base64, 4 bytes).
TEST(Backup, RefusesDamagedForeignAndNewerDocuments) {
    const std::string good = Edited("", "");
    // Changing ZQ== to Zg== turns "save" into "savf": still valid base64 and still 4 bytes, so
    // only the checksum can notice.
    const std::pair<std::string, std::string> cases[] = {
        {"", "not a hayride backup (not JSON"},
        {good.substr(0, good.size() / 2), "not a hayride backup (not JSON, or cut short)"},
        {"{\"entities\": {}}", "not a hayride backup (no \"format\""},
        {"[\"hayride-backup\"]", "not a hayride backup"},
        {Edited("\"version\":1", "\"version\":2"),
         "a backup of version 2, newer than this program reads (1)"},
        {Edited("\"version\":1", "\"version\":\"1\""), "damaged: no version number"},
        {Edited("\"version\":1", "\"version\":1,\"version\":1"),
         "damaged: the key \"version\" appears twice"},
        {Edited("c2F2ZQ==", "c2F2Zg=="), "damaged: the part \"save.sav\" does not match its CRC-32"},
        {Edited("c2F2ZQ==", "c2F2ZQ"), "damaged: the part \"save.sav\" is not base64"},
        {Edited("\"size\":4", "\"size\":5"), "damaged: the part \"save.sav\" holds 4 bytes, not 5"},
        {Edited("\"size\":4", "\"size\":4000000000"), "larger than such a file can be"},
        {Edited("\"size\":4,", ""),
         "damaged: the part \"save.sav\" is not {\"size\", \"crc32\", \"base64\"}"},
        {Edited("\"save.sav\":", "\"other.sav\":"), "holds a file this program does not know: \"other.sav\""},
        {Edited("\"files\":", "\"folder\":"), "damaged: no \"files\""}};
    for (const auto& [text, why] : cases) {
        const auto decoded = backup::Decode(text);
        ASSERT_FALSE(decoded) << text;
        const std::string& error = decoded.error().message;
        EXPECT_NE(error.find(why), std::string::npos) << "expected '" << why << "', got '" << error << "'";
    }
    // Encode accepts contents without either part; it is Decode that refuses the result.
    const auto empty = backup::Decode(backup::Encode({std::nullopt, std::nullopt, "0.1.0"}));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message, "holds neither a save nor preferences");
}
