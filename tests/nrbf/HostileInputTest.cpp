// Corrupt and hostile streams: each gives a clear error at the right byte, and never a crash, a hang
// or an allocation beyond a small multiple of the input's size.
//
// Sections: hand-made hostile streams (a table) · damaged real files (truncation, bit flips, noise).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tests/nrbf/AllocationCounter.h"
#include "tests/nrbf/SampleGraph.h"
#include "tests/nrbf/StreamBuilder.h"
#include "tests/nrbf/TestFiles.h"

using namespace engine::nrbf;
using namespace nrbftest;

namespace {

constexpr std::int32_t kTwoBillion = 2'000'000'000;
constexpr const char* kLibrary = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// What reading may allocate: at most a small multiple of the input, plus a constant.
std::size_t AllocationBound(std::size_t inputSize) {
    // Tiny inputs live off the constant and large ones off the factor: 17 bytes may allocate 680 +
    // 65536 = 66216 bytes.
    return 40 * inputSize + 64 * 1024;
}

// Reads `bytes`, checking the allocation bound; returns the result.
Result<Value> ReadBounded(const std::vector<std::uint8_t>& bytes,
                          const Schema& schema = hayride::SaveSchema()) {
    // A placeholder error until the lambda assigns the real result. The schema argument is
    // evaluated before this body starts, so building it is not charged to the read.
    Result<Value> result = Error{};
    const std::size_t peak = AllocationCounter::PeakDuring([&] { result = Read(bytes, schema); });
    if (AllocationCounter::Supported()) {
        EXPECT_LE(peak, AllocationBound(bytes.size())) << "input of " << bytes.size() << " bytes";
    }
    return result;
}

// A schema with a self-referencing type, to nest inline records without end.
const Schema& NodeSchema() {
    // Static because HostileCase keeps a pointer to its schema. The member `next` names its own
    // type, so the schema itself sets no limit to the nesting.
    static const Schema schema{"Test", {{"Node", {{"next", MemberKind::Record, "Node"}}}}};
    return schema;
}

// The root dictionary with one pair {"k": <value>}: ids 1 (root), 2 (comparer), 3 (pairs), 5 ("k").
StreamBuilder OneEntry(const std::function<void(StreamBuilder&)>& value) {
    // `value` must write exactly one value, the second member of the pair, because the array is
    // declared with one pair. No End is written here: the caller first appends the records that
    // the value refers to, then closes the stream or leaves it cut off.
    StreamBuilder s;
    s.Header().Dictionary(1, 0, 2, 3, 3).Comparer(2).PairArray(3, 1).Pair(-4, 0).String(5, "k");
    value(s);
    return s;
}

struct HostileCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;  // a part of the error message
    std::int64_t offset;  // the error's offset, or -1 when any
    const Schema* schema = &hayride::SaveSchema();
};

std::vector<HostileCase> HostileCases() {
    std::vector<HostileCase> cases;
    // Cases added here are read with the default schema; one that needs another schema is pushed
    // directly.
    const auto add = [&](const char* name, StreamBuilder s, const char* message, std::int64_t offset = -1) {
        cases.push_back({name, std::move(s.bytes), message, offset});
    };

    add("ZeroLength", StreamBuilder(), "the stream is empty", 0);
    add("NotAStream", StreamBuilder().U8('h').U8('i'), "not an MS-NRBF stream", 0);
    add("OtherFormatVersion", StreamBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0),
        "unsupported format version 2.0");
    // The header takes 17 bytes, a kind byte and four Int32 values, so a fault in the kind of the
    // next record is reported at 17. Here that is also the stream's length: an error may point one
    // past the last byte.
    add("HeaderOnly", StreamBuilder().Header(), "the stream ends in the middle of a record kind", 17);
    add("NoMessageEnd", StreamBuilder().Header().Dictionary(1, 0, 2, 0, 0),
        "the stream ends in the middle of a record kind");

    // Counts of two billion, each cheap to state and impossible to honour.
    add("IntArrayOfTwoBillion",
        OneEntry([](StreamBuilder& s) { s.Ref(6); })
            .IntList(6, 0, 7, 0)
            .Kind(fmt::RecordKind::ArraySinglePrimitive)
            .I32(7)
            .I32(kTwoBillion)
            .U8(8),
        "an Int32 array of 2000000000 elements runs past the end");
    // Nothing follows the count, so it must be refused by itself, before room for two billion
    // names is reserved.
    add("MemberCountOfTwoBillion",
        StreamBuilder()
            .Header()
            .Kind(fmt::RecordKind::SystemClassWithMembersAndTypes)
            .I32(1)
            .Str(fmt::DictionaryTypeName())
            .I32(kTwoBillion),
        "member count 2000000000");
    // The array length and the null run agree, so neither count is wrong. The read has to fail on
    // element 0, since a pair may not be null, without making room for the others.
    add("PairArrayOfTwoBillionNulls",
        StreamBuilder()
            .Header()
            .Dictionary(1, 0, 2, 3, 3)
            .Comparer(2)
            .PairArray(3, kTwoBillion)
            .NullRun(kTwoBillion)
            .End(),
        "KeyValuePair 0 of the Dictionary is null");
    add("ListSizeOfTwoBillion",
        OneEntry([](StreamBuilder& s) { s.Ref(6); })
            .StringList(6, 7, kTwoBillion)
            .StringArray(7, 1)
            .String(8, "a")
            .End(),
        "_size 2000000000 is outside its _items");
    // The length prefix holds seven bits per byte, lowest first, with the top bit set on all but
    // the last: (0x28 << 7) + (0x56 << 14) + (0x39 << 21) + (0x07 << 28) = 2000000000.
    add("StringLengthOfTwoBillion",
        StreamBuilder()
            .Header()
            .Kind(fmt::RecordKind::BinaryObjectString)
            .I32(1)
            .U8(0x80)
            .U8(0xA8)
            .U8(0xD6)
            .U8(0xB9)
            .U8(0x07),
        "string length 2000000000 runs past the end");

    // The error points to the length prefix: 17 header bytes, a kind byte and a four-byte id put
    // it at 22. Behind it only 'a' and 'b' are left.
    StreamBuilder pastEnd = StreamBuilder().Header();
    pastEnd.Kind(fmt::RecordKind::BinaryObjectString).I32(1).U8(100).U8('a').U8('b');
    add("StringLengthPastTheEnd", pastEnd, "string length 100 runs past the end of the stream (2 bytes left)",
        22);
    add("NullRunPastTheArrayEnd",
        OneEntry([](StreamBuilder& s) { s.Ref(6); })
            .StringList(6, 7, 0)
            .StringArray(7, 3)
            .NullRun256(4)
            .End(),
        "a run of 4 nulls passes the end of the array (3 elements left)");
    add("NegativeArrayLength", StreamBuilder().Header().StringArray(1, -1), "negative array length -1");

    add("UnknownRecordKind", StreamBuilder().Header().U8(48), "unknown record kind 48", 17);
    add("MethodCall", StreamBuilder().Header().U8(21), "unexpected record kind 21 (MethodCall)", 17);
    add("ArraySingleObject", StreamBuilder().Header().Kind(fmt::RecordKind::ArraySingleObject).I32(1).I32(0),
        "(ArraySingleObject)", 17);
    add("ClassWithoutTypes", StreamBuilder().Header().Kind(fmt::RecordKind::SystemClassWithMembers),
        "(SystemClassWithMembers)", 17);
    add("StringAsObjectValue", OneEntry([](StreamBuilder& s) { s.String(6, "text"); }),
        "(BinaryObjectString) in an Object member");
    add("NullRunInAMember", OneEntry([](StreamBuilder& s) { s.NullRun256(2); }),
        "(ObjectNullMultiple256) in an Object member");

    add("UnexpectedType",
        StreamBuilder()
            .Header()
            .Kind(fmt::RecordKind::SystemClassWithMembersAndTypes)
            .I32(1)
            .Str("System.Diagnostics.Process")
            .I32(0),
        "unexpected type 'System.Diagnostics.Process'", 22);
    add("DictionaryOfOtherTypes",
        StreamBuilder()
            .Header()
            .Kind(fmt::RecordKind::SystemClassWithMembersAndTypes)
            .I32(1)
            .Str(
                "System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Int32, mscorlib]]")
            .I32(0),
        "unexpected type 'System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Int32");
    add("BoxedInt64",
        OneEntry([](StreamBuilder& s) { s.Kind(fmt::RecordKind::MemberPrimitiveTyped).U8(9).I32(0).I32(0); }),
        "a boxed primitive of type 9");
    // Three members are declared but only two names follow. Each name has to be compared as it is
    // read; going on to the third would report the end of the stream instead.
    StreamBuilder renamed =
        StreamBuilder().Header().Library(9, kLibrary).Kind(fmt::RecordKind::ClassWithMembersAndTypes).I32(1);
    renamed.Str("CapacityUpgradeManager+SaveData").I32(3).Str("currentLevel").Str("carts");
    add("RenamedMember", renamed, "member 2 is 'carts', expected 'unlockedCarts'");
    // The same one step later: three members marked primitive, then the primitive type of x alone.
    // It must be refused before the types of y and z are read.
    StreamBuilder retyped =
        StreamBuilder().Header().Library(9, kLibrary).Kind(fmt::RecordKind::ClassWithMembersAndTypes).I32(1);
    retyped.Str("Corvel.Utilities.SerializableVector3")
        .I32(3)
        .Str("x")
        .Str("y")
        .Str("z")
        .U8(0)
        .U8(0)
        .U8(0)
        .U8(6);
    add("MemberOfAnotherType", retyped, "member 'x' is primitive type 6, expected Single");
    add("RecordMemberOfAnotherType",
        OneEntry([](StreamBuilder& s) { s.Ref(6); })
            .Library(9, kLibrary)
            .MovementRecord(6, 9)
            .Ref(7)
            .Null()
            .CapacityRecord(7, 9, 1, 2, 3)
            .End(),
        "member 'position' of 'PlayerMovement+MovementSaveData' refers to 'CapacityUpgradeManager+SaveData'");
    add("RootIsAList", StreamBuilder().Header().IntArray(2, {}).IntList(1, 0, 2, 0).End(),
        "the root object is a class record of type 'System.Collections.Generic.List`1[[System.Int32]]'");
    add("UndefinedLibrary", OneEntry([](StreamBuilder& s) { s.Ref(6); }).CapacityRecord(6, 9, 1, 2, 3),
        "library id 9 is used before");
    add("UndefinedMetadata", StreamBuilder().Header().ClassWithId(1, 77),
        "metadata id 77, which no earlier class record defines", 17);
    // 0xC3 opens a two-byte sequence and 0x28 cannot continue it. Nothing refers to string 9, so a
    // string is checked even when it does not reach the graph.
    add("InvalidUtf8", OneEntry([](StreamBuilder& s) { s.BoxedInt(1); }).String(9, "\xc3\x28").End(),
        "string is not valid UTF-8");

    add("DanglingReference", OneEntry([](StreamBuilder& s) { s.Ref(42); }).End(),
        "refers to object 42, which the stream never defines");
    add("DuplicateId", OneEntry([](StreamBuilder& s) { s.BoxedInt(1); }).String(5, "again").End(),
        "object id 5 is defined twice");
    add("ObjectIdZero", StreamBuilder().Header().String(0, "x"), "object id 0 is not allowed", 17);
    add("DuplicateKey",
        StreamBuilder()
            .Header()
            .Dictionary(1, 0, 2, 3, 3)
            .Comparer(2)
            .PairArray(3, 2)
            .Pair(-4, 0)
            .String(5, "k")
            .BoxedInt(1)
            .Pair(-6, -4)
            .Ref(5)
            .BoxedInt(2)
            .End(),
        "holds the key \"k\" twice");
    // A dictionary without a pairs array must state HashSize 0, as NoMessageEnd does; a size of 3
    // needs an array, though that may be empty.
    add("HashSizeWithoutPairs", StreamBuilder().Header().Dictionary(1, 0, 2, 3, 0).Comparer(2).End(),
        "HashSize 3 but no KeyValuePairs");
    add("ReferenceCycle", OneEntry([](StreamBuilder& s) { s.Ref(1); }).End(),
        "object 1 contains itself (a reference cycle)");
    add("TrailingBytes", StreamBuilder().Header().Dictionary(1, 0, 2, 0, 0).Comparer(2).End().U8(0).U8(0),
        "2 bytes follow the end of the stream");

    // Deep nesting, by references (maps in maps) and inline (records in records).
    StreamBuilder deepMaps = StreamBuilder().Header().Comparer(2).String(3, "d");
    // Each level takes three ids: map 10 + 3i, pair array 11 + 3i, pair -(12 + 3i). Level 0 gets
    // 10, 11 and -12 and defines both classes; later levels reuse their metadata through 10 and
    // -12. Each map's value refers to the next map, 10 to 13 and so on, until the last holds null.
    const int depth = 10000;
    for (int i = 0; i < depth; ++i) {
        const std::int32_t id = 10 + 3 * i;
        deepMaps.Dictionary(id, i == 0 ? 0 : 10, 2, 3, id + 1)
            .PairArray(id + 1, 1)
            .Pair(-(id + 2), i == 0 ? 0 : -12)
            .Ref(3);
        if (i + 1 < depth)
            deepMaps.Ref(id + 3);
        else
            deepMaps.Null();
    }
    // Byte 0 is the header's kind and byte 1 the lowest byte of the little-endian root id, so one
    // write turns 1 into 10.
    deepMaps.bytes[1] = 10;  // the root id: the outermost map
    add("MapsNestedTenThousandDeep", deepMaps.End(), "values nest deeper than 64 levels");

    StreamBuilder deepRecords = StreamBuilder().Header().Library(9, "Test");
    deepRecords.Kind(fmt::RecordKind::ClassWithMembersAndTypes)
        .I32(1)
        .Str("Node")
        .I32(1)
        .Str("next")
        .U8(4)
        .Str("Node")
        .I32(9)
        .I32(9);
    // Each record is the `next` member of the one before it, so none is complete until those
    // inside it are. No End is needed, because the limit of 64 stops the read long before the last
    // record.
    for (int i = 0; i < 100000; ++i) deepRecords.ClassWithId(-(i + 2), 1);
    cases.push_back({"RecordsNestedInline", std::move(deepRecords.bytes),
                     "records nest deeper than 64 levels", -1, &NodeSchema()});

    // One list shared by many references would multiply a small file into a huge graph.
    StreamBuilder shared = StreamBuilder().Header().Dictionary(1, 0, 2, 3, 3).Comparer(2);
    // The list of 20000 ints takes 80000 bytes once, but a copy for each of the 2000 entries would
    // take 160 MB. The keys are distinct, so the duplicate-key check cannot end the read first.
    // Pairs use ids -100 to -2099 and strings 10000 to 11999, which keeps them apart.
    const int pairs = 2000;
    shared.PairArray(3, pairs);
    for (int i = 0; i < pairs; ++i)
        shared.Pair(-(100 + i), i == 0 ? 0 : -100).String(10000 + i, std::to_string(i)).Ref(5);
    shared.IntArray(6, std::vector<std::int32_t>(20000, 7)).IntList(5, 0, 6, 20000).End();
    add("OneListSharedByManyReferences", shared, "the graph grows past 16 times the stream's size");
    return cases;
}

}  // namespace

TEST(NrbfHostileInput, EachGivesAClearErrorAtTheRightByte) {
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        auto read = ReadBounded(c.bytes, *c.schema);
        // Catches work that follows a stated count instead of the input's size, which can stay
        // within the allocation bound.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        // ASSERT leaves the whole test here, because the checks below need an error to look at; a
        // failed EXPECT lets the later cases run.
        ASSERT_FALSE(read.ok()) << "read without error";
        EXPECT_NE(read.error().message.find(c.message), std::string::npos) << read.error().ToString();
        EXPECT_LE(read.error().offset, c.bytes.size());
        if (c.offset >= 0) {
            EXPECT_EQ(read.error().offset, static_cast<std::size_t>(c.offset)) << read.error().ToString();
        }
    }
}

// ---- damaged real files ------------------------------------------------------------------------

namespace {

// One file from the reference serializer and two from our writer. Two of the tests below read a
// file at least once per byte, so their cost grows with the square of its size.
std::vector<std::vector<std::uint8_t>> RealFiles() {
    return {ReadTestFile("mono-sample.sav"), Write(PeerSample(), hayride::SaveSchema()).value(),
            Write(HarvestSave(50), hayride::SaveSchema()).value()};
}

}  // namespace

TEST(NrbfHostileInput, EveryTruncationIsAnError) {
    for (const auto& file : RealFiles()) {
        // An empty file would skip the loop and pass without testing anything.
        ASSERT_FALSE(file.empty());
        for (std::size_t length = 0; length < file.size(); ++length) {
            const std::vector<std::uint8_t> cut(file.begin(),
                                                file.begin() + static_cast<std::ptrdiff_t>(length));
            auto read = ReadBounded(cut);
            ASSERT_FALSE(read.ok()) << "truncated to " << length;
            EXPECT_LE(read.error().offset, length);
        }
    }
}

// Every byte damaged twice: one bit flipped (a different bit from byte to byte) and all bits set.
TEST(NrbfHostileInput, EveryDamagedByteReadsOrFailsCleanly) {
    for (const auto& file : RealFiles()) {
        for (std::size_t i = 0; i < file.size(); ++i) {
            // The flipped bit follows the index: byte 10 gets bit 2, mask 0x04. A byte that
            // already is 0xFF stays unchanged in the second pass.
            for (const std::uint8_t damage :
                 {static_cast<std::uint8_t>(file[i] ^ (1u << (i % 8))), std::uint8_t{0xFF}}) {
                std::vector<std::uint8_t> damaged = file;
                damaged[i] = damage;
                auto read = ReadBounded(damaged);
                // Success is allowed, since damage to a plain number can leave a valid save.
                // ReadBounded checks the allocation either way.
                if (!read.ok()) {
                    EXPECT_LE(read.error().offset, damaged.size());
                }
            }
        }
    }
}

TEST(NrbfHostileInput, RandomDamageReadsOrFailsCleanly) {
    // The seed is fixed, and remainders replace the library's distributions, whose results differ
    // between implementations, so a failing round can be repeated.
    std::mt19937 random(20261223);
    const auto files = RealFiles();
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> damaged = files[static_cast<std::size_t>(round) % files.size()];
        const int writes = 1 + static_cast<int>(random() % 8);
        for (int w = 0; w < writes; ++w) {
            // Drawn anew for each write because an erase shortens the data. At most seven bytes
            // are gone by the last draw, so a longer file never leads to a remainder by zero.
            const std::size_t at = random() % damaged.size();
            switch (random() % 3) {
                case 0:
                    damaged[at] = static_cast<std::uint8_t>(random());
                    break;
                case 1:
                    damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                default:
                    // Four 0xFF bytes turn an Int32 that starts here, such as a count or an id,
                    // into -1. Near the end fewer are set.
                    for (int k = 0; k < 4 && at + static_cast<std::size_t>(k) < damaged.size(); ++k)
                        damaged[at + static_cast<std::size_t>(k)] = 0xFF;
            }
        }
        auto read = ReadBounded(damaged);
        if (!read.ok()) {
            EXPECT_LE(read.error().offset, damaged.size());
        }
    }
}
