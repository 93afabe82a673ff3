// The hayride-save tool's JSON form: every record survives a trip through JSON text exactly.
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <random>

#include "apps/hayride-save/SaveJson.h"
#include "tests/nrbf/SampleGraph.h"

using namespace engine::nrbf;
using namespace nrbftest;
namespace savejson = hayride::savejson;

namespace {

// Through JSON text and back.
Value ThroughJsonText(const Value& save) {
    // Going through printed text, not just the Json tree, puts the number formatting and the
    // parser under test too.
    const std::string text = savejson::ToJson(save).dump(2);
    auto back = savejson::FromJson(savejson::Json::parse(text), hayride::SaveSchema());
    EXPECT_TRUE(back.ok()) << back.error().message << "\n" << text;
    return back.ok() ? back.value() : Value();
}

// XOf below reads back the same place, e, p, position, x, so the two keep their keys in step.
Value OneVector(float x) {
    return Map{{"e", Map{{"p", Movement(Vector3(x, 0, 0), RecordRef())}}}};
}

float XOf(const Value& save) {
    const Record& movement = *Find(*Find(*save.AsMap(), "e")->AsMap(), "p")->AsRecord();
    return *(*movement.FindRecord("position"))->FindSingle("x");
}

}  // namespace

TEST(SaveJson, SavesComeBackEqual) {
    // Each pair is a run of nulls: the index of the string it stands before, and its length. {0,
    // 1} puts one null before "a", {1, 2} two before "", and {2, 1} one after the last string,
    // which gives the six items expected below.
    const Value withNulls = Map{{"store", Map{{"s", Value(StringList{"a", ""}, {{0, 1}, {1, 2}, {2, 1}})}}}};
    for (const Value& save : {PeerSample(), HarvestSave(300), Value(Map{}), withNulls}) {
        EXPECT_TRUE(savejson::CheckShape(save).empty());
        EXPECT_EQ(savejson::CheckShown(save), "");
        EXPECT_EQ(ThroughJsonText(save), save);
    }
    EXPECT_EQ(savejson::ToJson(withNulls)["entities"]["store"]["s"]["items"].dump(),
              R"([null,"a",null,null,"",null])");
}

// A file holds a run of nulls in five bytes; its JSON form, a value per null, is bounded.
TEST(SaveJson, ALongRunOfNullsHasNoJsonForm) {
    const auto save = [](std::uint32_t nulls) {
        return Value(Map{{"store", Map{{"s", Value(StringList{"a"}, {{1, nulls}})}}}});
    };
    // The bound is inclusive, and only nulls count toward it: the string "a" beside them does not.
    EXPECT_EQ(savejson::CheckShown(save(savejson::kMaxSaveJsonNulls)), "");
    EXPECT_EQ(savejson::CheckShown(save(2'000'000'000)),
              "its lists hold 2000000000 null elements, more than the JSON form shows (1048576)");
}

TEST(SaveJson, FloatsComeBackBitForBit) {
    std::vector<std::uint32_t> bits = {
        0x00000000, 0x80000000, 0x00000001, 0x80000001, 0x007fffff, 0x00800000, 0x7f7fffff,
        0xff7fffff, 0x7f800000, 0xff800000, 0x7fc00000, 0x7fc00001, 0xffbfffff, 0x7f800001,
        0x3dcccccd, 0x3f800000, 0x15ae43fd, 0x95ae43fd};  // the two whose shortest text double-rounds
    // A fixed seed gives the same patterns on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Raw 32-bit patterns spread over all exponents; about 1 in 256 has every exponent bit set, so
    // roughly 78 of these are NaNs or infinities.
    for (int i = 0; i < 20000; ++i) bits.push_back(static_cast<std::uint32_t>(random()));
    for (std::uint32_t b : bits) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(XOf(ThroughJsonText(OneVector(FloatBits(b))))), b)
            << std::hex << b;
    }
}

TEST(SaveJson, FloatsAreWrittenInTheirShortestForm) {
    const auto text = [](float x) {
        return savejson::ToJson(OneVector(x))["entities"]["e"]["p"]["position"]["x"].dump();
    };
    // The shortest text that reads back as the same float. Widened to double first, 1.1f would
    // print as 1.100000023841858.
    EXPECT_EQ(text(1.1f), "1.1");
    EXPECT_EQ(text(90.0f), "90.0");
    EXPECT_EQ(text(-0.0f), "-0.0");
    // The value is nearer 1.4e-45, but one digit already picks out the smallest subnormal.
    EXPECT_EQ(text(FloatBits(1)), "1e-45");
    // JSON has no number for infinity or NaN, so these become strings, and the NaN carries its
    // bits to keep its payload.
    EXPECT_EQ(text(std::numeric_limits<float>::infinity()), "\"Infinity\"");
    EXPECT_EQ(text(FloatBits(0x7fc00001)), "\"NaN:0x7fc00001\"");
}

TEST(SaveJson, RefusesJsonThatIsNoSave) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Twenty nested arrays, past the limit of 16. The string is a named variable because the table
    // keeps its c_str() pointer.
    const std::string deep =
        R"({"entities": {"e": {"c": )" + std::string(20, '[') + std::string(20, ']') + "}}}";
    // Two of the numbers are chosen by range: 2147483648 is one above the int32 maximum, and 1e39
    // exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {R"([])", "$: the document must be an object"},
        {R"({})", "$: missing \"entities\""},
        {R"({"entities": {"e": {})", "not valid JSON"},
        {R"({"entities": {"e": {}, "e": {}}})", "$.entities: the entity \"e\" appears twice"},
        {R"({"entities": {"e": {"c": 1, "c": 2}}})", "the component \"c\" appears twice"},
        {R"({"entities": {"e": {"c": {"type": "List<int>", "type": "List<int>", "items": []}}}})",
         "the field \"type\" appears twice"},
        {deep.c_str(), "$.entities[\"e\"][\"c\"]: nests deeper than 16 levels"},
        {R"({"entities": {}, "extra": 1})", "unknown field \"extra\""},
        {R"({"entities": {"e": 5}})", "an entity must be an object"},
        {R"({"entities": {"e": {"c": 2147483648}}})", "int32 range"},
        {R"({"entities": {"e": {"c": "text"}}})", "a record must be null, an integer, or an object"},
        {R"({"entities": {"e": {"c": {"type": "System.Object"}}}})", "unknown record type \"System.Object\""},
        {R"({"entities": {"e": {"c": {"type": "List<int>", "items": [1, "2"]}}}})",
         "$.entities[\"e\"][\"c\"].items[1]: not an int32"},
        {R"({"entities": {"e": {"c": {"type": "CapacityUpgradeManager+SaveData", "currentLevel": 1, "unlockedCarts": 2}}}})",
         ".currentCartHayCount: missing"},
        {R"({"entities": {"e": {"c": {"type": "Corvel.Utilities.SerializableVector3", "x": 1, "y": 2, "z": 1e39}}}})",
         ".z: not a single"},
        {R"({"entities": {"e": {"c": {"type": "Corvel.Utilities.SerializableVector3", "x": 1, "y": 2, "z": 3, "w": 4}}}})",
         "has no member \"w\""},
        {R"({"entities": {"e": {"c": {"type": "PlayerMovement+MovementSaveData", "position": {"type": "CapacityUpgradeManager+SaveData"}, "rotation": null}}}})",
         "where \"Corvel.Utilities.SerializableVector3\" belongs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Parse takes text, unlike FromJson, so malformed JSON also comes back as an error result
        // here.
        auto result = savejson::Parse(c.json, hayride::SaveSchema());
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().message.find(c.message), std::string::npos) << result.error().message;
    }
}

TEST(SaveJson, CheckShapeNamesWhatIsNotASave) {
    EXPECT_EQ(savejson::CheckShape(Value(IntList{1})),
              std::vector<std::string>{"the root is a List<int>, not a map of entities"});
    // Two faults in two entities: both must be listed, so the check cannot stop at the first.
    const Value nested = Map{{"e", Map{{"c", Map{}}}}, {"f", 3}};
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(savejson::CheckShape(nested),
              (std::vector<std::string>{"entity \"e\", component \"c\": a map is not a component record",
                                        "entity \"f\" holds a int, not a map of component records"}));
}
