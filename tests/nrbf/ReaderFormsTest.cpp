// Layouts that a conforming writer may choose and ours does not, all of which the reader accepts:
// the reference serializer's own file, both Dictionary forms, any id order, metadata reuse, library
// records anywhere, null runs, inline member records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Text.h"
#include "tests/nrbf/SampleGraph.h"
#include "tests/nrbf/StreamBuilder.h"
#include "tests/nrbf/TestFiles.h"

using namespace engine::nrbf;
using namespace nrbftest;

TEST(NrbfReaderForms, ReadsTheReferenceSerializersSampleExactly) {
    // Written by Mono 6.8's BinaryFormatter (tests/interop/Peer.cs write-sample); tests/interop
    // regenerates it with the live peer.
    auto read = Read(ReadTestFile("mono-sample.sav"), hayride::SaveSchema());
    ASSERT_TRUE(read.ok()) << read.error().ToString();
    // The text forms are compared first because a mismatch there is readable; the values are then
    // compared directly as well.
    EXPECT_EQ(ToText(read.value()), ToText(PeerSample()));
    EXPECT_EQ(read.value(), PeerSample());
}

namespace {

struct FormCase {
    const char* name;
    std::function<void(StreamBuilder&)> build;  // after the header
    // Goes into the header, which is written before `build` runs, so it has to be known up front
    // even when the root record comes last.
    std::int32_t rootId;
    const char* text;  // ToText of the graph
};

// Records that name this assembly are still expected to read as the known classes.
constexpr const char* kLibrary = "Some.Other.Assembly, Version=9.9.9.9, Culture=neutral, PublicKeyToken=null";

// One entry {"k": <value>} whose value is written by `value`; ids 1 (root), 2 (comparer), 3 (pairs).
void OneEntry(StreamBuilder& s, const std::function<void(StreamBuilder&)>& value) {
    s.Dictionary(1, 0, 2, 3, 3).Comparer(2).PairArray(3, 1).Pair(-4, 0).String(5, "k");
    value(s);
}

}  // namespace

// Each case writes the same kinds of graph in a different layout, and the text form shows whether
// the layout left any trace in the result.
TEST(NrbfReaderForms, AcceptsEveryLayoutOfTheGraph) {
    const std::vector<FormCase> cases = {
        {"DictionaryThatNeverAllocatedStorage",
         [](StreamBuilder& s) { s.Dictionary(1, 0, 2, 0, 0).Comparer(2); }, 1, "map {\n}\n"},
        {"ClearedDictionaryWithEmptyPairs",
         [](StreamBuilder& s) { s.Dictionary(1, 0, 2, 3, 3).Comparer(2).PairArray(3, 0); }, 1, "map {\n}\n"},
        {"IdsInAnyOrderAndRootLast",
         [](StreamBuilder& s) {
             // The pairs refer to list 20 before it is written, while array 30 is already there
             // when the list names it: references must work both ways.
             s.Comparer(7).PairArray(9, 1).Pair(-3, 0).String(11, "k").Ref(20);
             s.IntArray(30, {1, 2}).IntList(20, 0, 30, 2).Dictionary(50, 0, 7, 3, 9);
         },
         50, "map {\n  \"k\" = List<int> [1, 2]\n}\n"},
        {"IdsAtTheEndsOfTheirRange",
         [](StreamBuilder& s) {
             // The distance between the lowest and highest id here does not fit in 32 bits, so ids
             // cannot be used as offsets from one another.
             s.Dictionary(2'147'483'647, 0, 7, 3, 9).Comparer(7).PairArray(9, 1);
             s.Pair(-2'147'483'647, 0).String(11, "k").Ref(-2'147'483'646).IntArray(30, {4});
             s.IntList(-2'147'483'646, 0, 30, 1);
         },
         2'147'483'647, "map {\n  \"k\" = List<int> [4]\n}\n"},
        {"MetadataReuseAndSharedStrings",
         [](StreamBuilder& s) {
             s.Dictionary(1, 0, 2, 3, 3).Comparer(2).PairArray(3, 2);
             s.Pair(-4, 0).String(5, "a").Ref(6);
             s.Pair(-7, -4).String(8, "b").Ref(9);
             // The second argument names an earlier object whose class description is used again:
             // dictionaries 6 and 9 take it from 1, as the later pairs take theirs from -4.
             s.Dictionary(6, 1, 2, 3, 10).Dictionary(9, 1, 2, 3, 11);
             // The inner key is a reference to string 5, the outer key "a". Further down, lists 13
             // and 15 share array 16, so both read as [7].
             s.PairArray(10, 1).Pair(-12, -4).Ref(5).Ref(13);
             s.PairArray(11, 1).Pair(-14, -4).Ref(8).Ref(15);
             s.IntArray(16, {7}).IntList(13, 0, 16, 1).IntList(15, 13, 16, 1);
         },
         1,
         "map {\n  \"a\" = map {\n    \"a\" = List<int> [7]\n  }\n  \"b\" = map {\n    \"b\" = List<int> "
         "[7]\n  }\n}\n"},
        {"LibraryBetweenArrayElements",
         [](StreamBuilder& s) {
             s.Dictionary(1, 0, 2, 3, 3).Comparer(2).PairArray(3, 2);
             s.Pair(-4, 0).String(5, "n").BoxedInt(1);
             // The library record stands between two elements but is not one: the array of 2 is
             // still filled by the two pairs. It has to come before record 8, which names library
             // 99.
             s.Library(99, kLibrary);
             s.Pair(-6, -4).String(7, "c").Ref(8);
             s.CapacityRecord(8, 99, 1, 2, 3);
         },
         1,
         "map {\n  \"n\" = int 1\n  \"c\" = record CapacityUpgradeManager+SaveData {\n    currentLevel = "
         "int32 1\n"
         "    unlockedCarts = int32 2\n    currentCartHayCount = int32 3\n  }\n}\n"},
        // A null element names nothing: the strings are the list, the nulls are kept beside them as
        // runs, also two billion of them at no cost.
        {"NullElementsOfAStringList",
         [](StreamBuilder& s) {
             OneEntry(s, [](StreamBuilder& v) { v.Ref(6); });
             // The list holds 5 of the array's 8 slots: one null, "a", two nulls and "b". The
             // closing run of 3 is spare capacity and does not appear in the text.
             s.StringList(6, 7, 5)
                 .StringArray(7, 8)
                 .Null()
                 .String(8, "a")
                 .NullRun256(2)
                 .String(9, "b")
                 .NullRun(3);
         },
         1, "map {\n  \"k\" = List<string> [null, \"a\", null x2, \"b\"]\n}\n"},
        {"StringListOfTwoBillionNulls",
         [](StreamBuilder& s) {
             OneEntry(s, [](StreamBuilder& v) { v.Ref(6); });
             // One run covers the whole array, so the reader must keep it as a run rather than
             // make an element for each null.
             s.StringList(6, 7, 2'000'000'000).StringArray(7, 2'000'000'000).NullRun(2'000'000'000);
         },
         1, "map {\n  \"k\" = List<string> [null x2000000000]\n}\n"},
        {"NullRunsInSpareCapacity",
         [](StreamBuilder& s) {
             OneEntry(s, [](StreamBuilder& v) { v.Ref(6); });
             // Two strings, then 200 + 1 + 400 nulls, fill the 603 slots. The list's size is 2, so
             // none of the nulls belong to it, unlike those in the cases above.
             s.StringList(6, 7, 2).StringArray(7, 603).String(8, "x").Ref(8).NullRun256(200).Null().NullRun(
                 400);
         },
         1, "map {\n  \"k\" = List<string> [\"x\", \"x\"]\n}\n"},
        {"IntItemsAsBinaryArrayWithSpareCapacity",
         [](StreamBuilder& s) {
             OneEntry(s, [](StreamBuilder& v) { v.Ref(6); });
             s.IntList(6, 0, 7, 2);
             // Written field by field: array 7 with one dimension, length 4 and int32 elements.
             // The list's size is 2, so 5 and 6 are its items and the two zeros are spare.
             s.Kind(fmt::RecordKind::BinaryArray)
                 .I32(7)
                 .U8(0)
                 .I32(1)
                 .I32(4)
                 .U8(0)
                 .U8(8)
                 .I32(5)
                 .I32(6)
                 .I32(0)
                 .I32(0);
         },
         1, "map {\n  \"k\" = List<int> [5, 6]\n}\n"},
        {"InlineMemberRecordAndNullMember",
         [](StreamBuilder& s) {
             s.Library(40, kLibrary);
             OneEntry(s, [](StreamBuilder& v) { v.Ref(6); });
             // The position is written in place as a full record where a reference could stand,
             // and the rotation is null. Both must fill their member slots in order.
             s.MovementRecord(6, 40).Vector3Record(-7, 40, 1, 2, 3).Null();
         },
         1,
         "map {\n  \"k\" = record PlayerMovement+MovementSaveData {\n    position = record "
         "Corvel.Utilities.SerializableVector3 {\n      x = single 0x3f800000\n      y = single 0x40000000\n"
         "      z = single 0x40400000\n    }\n    rotation = null\n  }\n}\n"},
        {"ObjectMemberDescribedByTheClassOfItsFirstValue",
         [](StreamBuilder& s) {
             s.Dictionary(1, 0, 2, 3, 3).Comparer(2).PairArray(3, 2);
             // The pair's class is spelled out here so that its value member is declared as a list
             // of ints, after the first value. The second pair reuses that description but holds a
             // boxed -5, so the declared type must not be enforced on it.
             s.Kind(fmt::RecordKind::SystemClassWithMembersAndTypes).I32(-4).Str(fmt::PairTypeName()).I32(2);
             s.Str("key").Str("value").U8(1).U8(3).Str(fmt::IntListTypeName());
             s.String(5, "list").Ref(6);
             s.Pair(-7, -4).String(8, "int").BoxedInt(-5);
             s.IntArray(9, {}).IntList(6, 0, 9, 0);
         },
         1, "map {\n  \"list\" = List<int> []\n  \"int\" = int -5\n}\n"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBuilder s;
        s.Header(c.rootId);
        c.build(s);
        s.End();
        auto read = Read(s.bytes, hayride::SaveSchema());
        // A failure ends the whole test at this layout; the trace above names the case.
        ASSERT_TRUE(read.ok()) << read.error().ToString();
        EXPECT_EQ(ToText(read.value()), c.text);
    }
}
