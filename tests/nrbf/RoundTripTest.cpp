// Writing and reading back: every record kind, stable bytes, determinism, and the writer's refusals.
#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Text.h"
#include "engine/nrbf/Writer.h"
#include "tests/nrbf/SampleGraph.h"
#include "tests/nrbf/TestFiles.h"

using namespace engine::nrbf;
using namespace nrbftest;

namespace {

const Schema& Game() {
    return hayride::SaveSchema();
}

// A refused write marks the test failed but does not end it: the caller gets an empty vector.
// EXPECT is used because gtest's ASSERT macros return without a value and so do not fit a function
// that returns bytes.
std::vector<std::uint8_t> WriteOrDie(const Value& v) {
    auto written = Write(v, Game());
    EXPECT_TRUE(written.ok()) << written.error().ToString();
    return written.ok() ? written.value() : std::vector<std::uint8_t>{};
}

// Builds root["entity"][key] = record. FloatsComeBackBitForBit looks the record up by the name
// "entity" and NamesThePathOfTheFault expects it in the error's path, so the three change
// together.
Value Entity(std::string key, Value record) {
    Map entity;
    Set(entity, std::move(key), std::move(record));
    Map root;
    Set(root, "entity", std::move(entity));
    return root;
}

struct RoundTripCase {
    const char* name;
    Value graph;
};

// Two tests walk this list. In the one that reuses its buffers the order matters too, because each
// case is written over what the previous one left.
std::vector<RoundTripCase> RoundTripCases() {
    std::vector<RoundTripCase> cases;
    cases.push_back({"EmptyRoot", Map{}});
    cases.push_back({"EmptyEntity", Entity("x", Map{})});
    cases.push_back({"BoxedInt", Entity("TutorialManager", 7)});
    cases.push_back({"BoxedIntExtremes", Entity("a", std::numeric_limits<std::int32_t>::min())});
    cases.push_back({"Null", Entity("PlayerMovement", Value())});
    // The list holds both ends of int32. The minimum is written as a subtraction because
    // 2147483648 alone does not fit an int.
    cases.push_back({"IntList", Entity("FieldManager", IntList{0, -1, 2147483647, -2147483647 - 1, 5})});
    cases.push_back({"EmptyIntList", Entity("FieldManager", IntList{})});
    cases.push_back(
        {"StringList", Entity("Corvel.Store.StoreUI", StringList{"hat", "", "\xe2\x98\x83", "hat"})});
    cases.push_back({"EmptyStringList", Entity("Corvel.Store.StoreUI", StringList{})});
    cases.push_back({"CapacityRecord", Entity("CapacityUpgradeManager", Capacity(1, 2, 3))});
    cases.push_back(
        {"MovementRecord", Entity("PlayerMovement", Movement(Vector3(1.5f, -2, 3e-39f), Vector3(0, 90, 0)))});
    cases.push_back(
        {"MovementWithNullMembers", Entity("PlayerMovement", Movement(RecordRef(), RecordRef()))});
    // Two NaNs with their own payload bits, a negative zero, both infinities and the smallest
    // subnormal. Since a NaN is unequal to itself under ==, this case passes only if comparing two
    // Values does not fall back on plain float comparison.
    cases.push_back(
        {"SpecialFloats",
         Entity("PlayerMovement",
                Movement(Vector3(FloatBits(0x7fc00001), FloatBits(0xffbfffff), -0.0f),
                         Vector3(std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), FloatBits(0x00000001))))});
    cases.push_back({"PeerSample", PeerSample()});
    cases.push_back({"Harvest", HarvestSave(1000)});
    Map many;
    for (int i = 0; i < 300; ++i) Set(many, "entity " + std::to_string(i), Entity("TutorialManager", i));
    cases.push_back({"ManyEntities", std::move(many)});
    return cases;
}

}  // namespace

TEST(NrbfRoundTrip, EveryRecordKindComesBackEqualAndRewritesToTheSameBytes) {
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = WriteOrDie(c.graph);
        auto read = Read(bytes, Game());
        ASSERT_TRUE(read.ok()) << read.error().ToString();
        EXPECT_EQ(read.value(), c.graph);
        EXPECT_EQ(ToText(read.value()), ToText(c.graph));
        // Equality could overlook a detail such as the sign of a zero; writing the result again
        // and comparing bytes would show it.
        EXPECT_EQ(WriteOrDie(read.value()), bytes);
    }
}

// One buffer, and one set of pieces, carried through every case, larger and smaller streams in turn,
// as a saver reuses them: both stand for Write's bytes, and the pieces leave the int arrays where the
// graph holds them.
TEST(NrbfRoundTrip, WritingIntoAReusedBufferOrPiecesGivesTheSameBytes) {
    // Starts with unrelated bytes, so a writer that appended instead of replacing would fail on
    // the first case.
    std::vector<std::uint8_t> reused = {1, 2, 3};
    StreamPieces pieces;
    std::vector<RoundTripCase> cases = RoundTripCases();
    cases.push_back({"LargeHarvest", HarvestSave(100000)});
    // A small stream straight after one with 100,000 indices: any tail left from the larger one
    // would show up in the comparison.
    cases.push_back({"AfterTheLarge", PeerSample()});
    // Two filled lists and an empty one in the same graph. The empty list has no bytes to point at
    // and must not yield a piece, which the check inside ForEach enforces.
    cases.push_back({"TwoLists", [] {
                         Map root;
                         Set(root, "a", Map{{"FieldManager", IntList{1, 2, 3}}, {"Other", IntList{}}});
                         Set(root, "b", Map{{"FieldManager", IntList{4}}});
                         return Value(std::move(root));
                     }()});
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = WriteOrDie(c.graph);
        const auto error = WriteInto(c.graph, Game(), reused);
        ASSERT_FALSE(error.has_value()) << error->ToString();
        EXPECT_EQ(reused, bytes);
        const auto piecesError = WritePieces(c.graph, Game(), pieces);
        ASSERT_FALSE(piecesError.has_value()) << piecesError->ToString();
        std::vector<std::uint8_t> joined;
        pieces.ForEach([&](std::span<const std::uint8_t> piece) {
            EXPECT_FALSE(piece.empty());
            joined.insert(joined.end(), piece.begin(), piece.end());
        });
        EXPECT_EQ(joined, bytes);
        EXPECT_EQ(pieces.size(), bytes.size());
        // The stale 9 must be gone afterwards: CopyTo replaces the vector's contents.
        std::vector<std::uint8_t> copied = {9};
        pieces.CopyTo(copied);
        EXPECT_EQ(copied, bytes);
    }
    // The 100,000 indices are one piece, the list's own storage.
    const Value large = HarvestSave(100000);
    // The pieces point into large's own list, so large has to stay alive and unchanged while they
    // are read; a temporary passed here would leave them dangling.
    ASSERT_FALSE(WritePieces(large, Game(), pieces).has_value());
    const IntList* list = nullptr;
    for (const MapEntry& entity : *large.AsMap())
        for (const MapEntry& entry : *entity.value.AsMap())
            if (entry.value.AsIntList()) list = entry.value.AsIntList();
    ASSERT_NE(list, nullptr);
    int views = 0;
    pieces.ForEach([&](std::span<const std::uint8_t> piece) {
        // Counts a piece only if it starts at the list's first element and spans it all: 100,000
        // elements of 4 bytes, 400,000 bytes. A copied or split list would leave views at 0.
        views += piece.data() == reinterpret_cast<const std::uint8_t*>(list->data()) &&
                 piece.size() == list->size() * sizeof(std::int32_t);
    });
    EXPECT_EQ(views, 1);
    EXPECT_EQ(pieces.count(), 3u);  // the records before it, the list, the records after

    const Value process = Entity("x", Record{"System.Diagnostics.Process", {}});
    const auto refused = WriteInto(process, Game(), reused);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->message.find("is not in the schema"), std::string::npos);
    // The buffer held the last case's stream before this call, so a refused write has to clear it;
    // otherwise a caller could take the old bytes for the new save.
    EXPECT_TRUE(reused.empty());
    ASSERT_TRUE(WritePieces(process, Game(), pieces).has_value());
    EXPECT_EQ(pieces.size(), 0u);
    EXPECT_EQ(pieces.count(), 0u);
}

TEST(NrbfRoundTrip, TheSameGraphAlwaysGivesTheSameBytes) {
    EXPECT_EQ(WriteOrDie(PeerSample()), WriteOrDie(PeerSample()));
    EXPECT_EQ(WriteOrDie(HarvestSave(5000)), WriteOrDie(HarvestSave(5000)));
}

TEST(NrbfRoundTrip, FloatsComeBackBitForBit) {
    // In order: both zeros, the smallest and largest subnormal, the largest finite float, both
    // infinities, three NaNs (quiet, signaling, all bits set) and 0.1f.
    for (std::uint32_t bits : {0x00000000u, 0x80000000u, 0x00000001u, 0x007fffffu, 0x7f7fffffu, 0x7f800000u,
                               0xff800000u, 0x7fc00000u, 0x7f800001u, 0xffffffffu, 0x3dcccccdu}) {
        const Value graph = Entity("p", Movement(Vector3(FloatBits(bits), 0, 0), RecordRef()));
        auto read = Read(WriteOrDie(graph), Game());
        ASSERT_TRUE(read.ok());
        const Record& movement = *Find(*Find(*read.value().AsMap(), "entity")->AsMap(), "p")->AsRecord();
        // Compared as integers because a NaN never equals itself and -0.0 equals 0.0 as floats.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*(*movement.FindRecord("position"))->FindSingle("x")), bits);
    }
}

// The exact bytes of a small save (data/small-save.sav, read by the reference serializer in
// tests/interop). A change here changes every save file the game writes: it must stay readable by
// the reference serializer and by older versions of the game.
TEST(NrbfRoundTrip, BytesOfASmallSaveAreStable) {
    EXPECT_EQ(WriteOrDie(SmallSave()), ReadTestFile("small-save.sav"));
}

// The pairs sit at the steps of the table: 3 entries still fit a size of 3, the fourth moves it to
// 7, and the eighth to 17. An empty table has size 0.
TEST(NrbfRoundTrip, HashSizeFollowsDotNetBucketGrowth) {
    // Measured with Mono 6.8 (tests/interop checks 0..300 against the live peer).
    const std::vector<std::pair<std::size_t, std::int32_t>> expected = {
        {0, 0}, {1, 3}, {3, 3}, {4, 7}, {7, 7}, {8, 17}, {17, 17}, {18, 37}, {38, 89}, {90, 197}, {198, 431}};
    for (auto [count, size] : expected) EXPECT_EQ(DotNetHashSize(count), size) << count;
}

struct WriteErrorCase {
    const char* name;
    Value graph;
    const char* message;
};

TEST(NrbfWriter, RefusesGraphsThatTheSchemaDoesNotDescribe) {
    Value deep = Map{};
    // Starting from one empty map, each pass wraps it in another. With the limit of 64 that the
    // message below names, 65 passes give 66 nested maps. The moves hand the chain over instead of
    // copying it.
    for (int i = 0; i < kMaxWriteDepth + 1; ++i) {
        Map m;
        Set(m, "d", std::move(deep));
        deep = std::move(m);
    }
    // Right member count, one wrong name: the fault must be found by comparing names, not by
    // counting.
    Record renamed = Capacity(1, 2, 3);
    renamed.members[1].name = "carts";
    Record retyped = Capacity(1, 2, 3);
    retyped.members[0].value = 1.0f;
    const std::vector<WriteErrorCase> cases = {
        {"RootNotAMap", Value(5), "the root must be a map, not int"},
        {"UnknownType", Entity("x", Record{"System.Diagnostics.Process", {}}),
         "'System.Diagnostics.Process' is not in the schema"},
        {"MissingMember", Entity("x", Record{std::string(hayride::kSerializableVector3Type), {{"x", 1.0f}}}),
         "has 1 members, the schema 3"},
        {"RenamedMember", Entity("x", renamed), "should be 'unlockedCarts'"},
        {"MemberOfAnotherKind", Entity("x", retyped), "the schema declares it int32"},
        {"NestedRecordOfAnotherType", Entity("x", Movement(Capacity(1, 2, 3), RecordRef())),
         "where the schema expects 'Corvel.Utilities.SerializableVector3'"},
        {"InvalidUtf8", Entity("bad \xff key", 1), "not valid UTF-8"},
        {"TooDeep", deep, "nesting deeper than 64"},
    };
    for (const WriteErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto written = Write(c.graph, Game());
        ASSERT_FALSE(written.ok());
        EXPECT_NE(written.error().message.find(c.message), std::string::npos) << written.error().message;
    }
}

TEST(NrbfWriter, NamesThePathOfTheFault) {
    auto written = Write(Entity("PlayerMovement", Movement(Vector3(1, 2, 3), Capacity(1, 2, 3))), Game());
    ASSERT_FALSE(written.ok());
    // rfind with start 0 can match only at the very beginning, so this tests for a prefix.
    // position is valid, so the path has to name rotation, the member holding the wrong record
    // type.
    EXPECT_EQ(written.error().message.rfind("root[\"entity\"][\"PlayerMovement\"].rotation: ", 0), 0u)
        << written.error().message;
}

// The writer makes nothing its reader's callers refuse: a stream of exactly kMaxStreamBytes reads
// back, one byte more is refused.
TEST(NrbfWriter, RefusesAStreamLargerThanTheReadersCap) {
    auto stream = [](std::size_t length) { return Entity("x", StringList{std::string(length, 'a')}); };
    // Past 2 MiB a string's length prefix stays four bytes long up to the cap: the rest is fixed.
    const std::size_t probe = std::size_t{4} << 20;
    // Bytes the stream takes besides the string's characters. The prefix stores 7 bits per byte:
    // three bytes reach lengths up to 2,097,151 and four up to 268,435,455, so a 4 MiB probe
    // already has the prefix size of the large strings below.
    const std::size_t overhead = WriteOrDie(stream(probe)).size() - probe;

    const std::vector<std::uint8_t> atCap = WriteOrDie(stream(kMaxStreamBytes - overhead));
    ASSERT_EQ(atCap.size(), kMaxStreamBytes);
    auto read = Read(atCap, Game());
    EXPECT_TRUE(read.ok()) << read.error().ToString();

    auto over = Write(stream(kMaxStreamBytes - overhead + 1), Game());
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().message, "the stream would take " + std::to_string(kMaxStreamBytes + 1) +
                                        " bytes, more than the " + std::to_string(kMaxStreamBytes) +
                                        " bytes a save may hold");
}
