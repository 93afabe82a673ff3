// Our codec against the reference serializer (Mono's BinaryFormatter, driven through Peer.cs):
// we read every file it writes, it reads every file we write, with equal values.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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

// A folder of each test's own: ctest runs the tests in parallel.
std::filesystem::path WorkDir() {
    // current_test_info() is null outside a running test, so this function, and RunPeer and
    // WriteFile which call it, may be used only from within a test body. Nothing here empties the
    // folder: files of an earlier run stay until they are written again.
    const std::filesystem::path dir = std::filesystem::path(HAYRIDE_INTEROP_WORK_DIR) /
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    return dir;
}

// The path is a macro set at build time. Only its being non-empty is tested, not that the file is
// there.
bool PeerAvailable() {
    return std::string(HAYRIDE_PEER_EXE).size() > 0;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave the helper alone and the test body would run on.
#define REQUIRE_PEER()                                                                                 \
    if (!PeerAvailable()) {                                                                            \
        GTEST_SKIP()                                                                                   \
            << "mcs or mono is not installed: apt-get install mono-mcs mono-runtime (scripts/deps.sh " \
               "test installs them)";                                                                  \
    }

struct PeerRun {
    // Stays -1, which no exit code can be, when the pipe cannot be opened or the command does not
    // exit normally.
    int status = -1;
    std::string output;  // stdout
    std::string errors;  // stderr
};

// Single quotes keep the shell from splitting or expanding a path. The text itself must hold no
// single quote, which would end the quoting early.
std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// Binary mode keeps the bytes as they are, which ReadBytes relies on. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the peer through the shell. Its stdout comes through the pipe and its stderr goes to a
// file, so the two never mix and the peer cannot stall on a full stderr pipe that nobody reads.
// The arguments are pasted in as they are, so callers quote their paths.
PeerRun RunPeer(const std::string& arguments) {
    const std::filesystem::path errors = WorkDir() / "peer-stderr.txt";
    const std::string command = Quoted(HAYRIDE_MONO) + " " + Quoted(HAYRIDE_PEER_EXE) + " " + arguments +
                                " 2>" + Quoted(errors.string());
    PeerRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[65536];
    // Read to the end before pclose, which waits for the child: closing earlier could break the
    // pipe under a peer that is still writing.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit code of 1 arrives as 256.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Complete only now that pclose has waited for the process writing it.
    run.errors = ReadText(errors);
    return run;
}

// The stream is flushed and closed when the function returns, so the file is whole before a caller
// hands its path to the peer.
std::filesystem::path WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = WorkDir() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    const std::string text = ReadText(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

struct Graph {
    // Labels failures and begins the names of the files written, so it must be valid in a file
    // name.
    const char* name;
    Value value;
};

std::vector<Graph> OurGraphs() {
    Map many;
    for (int i = 0; i < 200; ++i) {
        Map entity;
        // The values follow i, so entities mixed up with each other would show: entity 3 has 3000
        // and a first vector starting near 0.3. Most multiples of 0.1f are not exact in binary, so
        // the peer's text must also round floats as ToText does.
        Set(entity, "Corvel.Currency.CurrencyManager", i * 1000);
        Set(entity, "PlayerMovement",
            Movement(Vector3(static_cast<float>(i) * 0.1f, 0, -1), Vector3(0, static_cast<float>(i), 0)));
        Set(many, "entity " + std::to_string(i), std::move(entity));
    }
    Map store;
    Set(store, "Corvel.Store.StoreUI", StringList{"Harvest Red", "Meadow Green", "Night Owl"});
    Map purchases;
    Set(purchases, "store", std::move(store));
    // Nulls of each record the reference serializer writes them as: one, a short run, a long run.
    Map withNulls;
    // Each pair is a position among the strings and the number of nulls before it: one before
    // "Harvest Red", two before "Sky Blue", 300 after the last string. 300 is more than a one-byte
    // count can hold.
    Set(withNulls, "Corvel.Store.StoreUI",
        Value(StringList{"Harvest Red", "Sky Blue"}, {{0, 1}, {1, 2}, {2, 300}}));
    Map nullPurchases;
    Set(nullPurchases, "store", std::move(withNulls));
    return {{"peer-sample", PeerSample()},
            {"store-purchases", std::move(purchases)},
            {"store-purchases-with-nulls", std::move(nullPurchases)},
            {"small-save", SmallSave()},
            {"harvest-100000", HarvestSave(100000)},
            {"many-entities", std::move(many)},
            {"empty", Map{}}};
}

}  // namespace

TEST(Interop, WeReadWhatThePeerWrites) {
    REQUIRE_PEER();
    const std::filesystem::path file = WorkDir() / "peer-sample.sav";
    const PeerRun run = RunPeer("write-sample " + Quoted(file.string()));
    ASSERT_EQ(run.status, 0) << run.errors;
    auto read = Read(ReadBytes(file), hayride::SaveSchema());
    ASSERT_TRUE(read.ok()) << read.error().ToString();
    // run.output is the peer's own text of the graph it wrote, so this holds ToText to the peer's
    // exact format as well.
    EXPECT_EQ(ToText(read.value()), run.output);
    EXPECT_EQ(ToText(read.value()), ToText(PeerSample()));
    // The committed copy (tests/nrbf/data/mono-sample.sav) is what this peer writes.
    EXPECT_EQ(ReadBytes(file), ReadTestFile("mono-sample.sav"));
}

// The game reads the strings alone; the nulls are kept where they sat, to be written back.
TEST(Interop, NullElementsOfThePeersPurchaseListNameNothingAndAreKept) {
    REQUIRE_PEER();
    const std::filesystem::path file = WorkDir() / "purchases.sav";
    const PeerRun run = RunPeer("write-purchases " + Quoted(file.string()));
    ASSERT_EQ(run.status, 0) << run.errors;
    // Makes sure that the peer's list has nulls before, between and after the strings; without
    // them the checks below would prove nothing about nulls.
    ASSERT_NE(run.output.find("[null, \"Harvest Red\", null x2, \"Sky Blue\", null]"), std::string::npos)
        << run.output;
    auto read = Read(ReadBytes(file), hayride::SaveSchema());
    ASSERT_TRUE(read.ok()) << read.error().ToString();
    // The peer's text shows its null runs, so equal text means that they were read at the same
    // places.
    EXPECT_EQ(ToText(read.value()), run.output);
    Map store;
    Set(store, "Corvel.Store.StoreUI",
        Value(StringList{"Harvest Red", "Sky Blue"}, {{0, 1}, {1, 2}, {2, 1}}));
    Map root;
    Set(root, "store", std::move(store));
    EXPECT_EQ(read.value(), Value(std::move(root)));
}

TEST(Interop, ThePeerReadsWhatWeWrite) {
    REQUIRE_PEER();
    for (const Graph& graph : OurGraphs()) {
        SCOPED_TRACE(graph.name);
        auto bytes = Write(graph.value, hayride::SaveSchema());
        // A failed ASSERT ends the whole test, so the graphs after this one are not tried; a mere
        // difference in the text below lets the loop go on.
        ASSERT_TRUE(bytes.ok()) << bytes.error().ToString();
        const std::filesystem::path file = WriteFile(std::string(graph.name) + ".ours.sav", bytes.value());
        const PeerRun run = RunPeer("dump " + Quoted(file.string()));
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output, ToText(graph.value));
    }
}

// A full circle: our writer, the peer's reader, the peer's writer, our reader. The result is
// compared with the graph in memory, so a loss at any of the four steps shows.
TEST(Interop, WeReadThePeersRewriteOfOurFiles) {
    REQUIRE_PEER();
    for (const Graph& graph : OurGraphs()) {
        SCOPED_TRACE(graph.name);
        const std::filesystem::path ours = WriteFile(std::string(graph.name) + ".ours.sav",
                                                     Write(graph.value, hayride::SaveSchema()).value());
        const std::filesystem::path theirs = WorkDir() / (std::string(graph.name) + ".peer.sav");
        const PeerRun run = RunPeer("rewrite " + Quoted(ours.string()) + " " + Quoted(theirs.string()));
        ASSERT_EQ(run.status, 0) << run.errors;
        auto read = Read(ReadBytes(theirs), hayride::SaveSchema());
        ASSERT_TRUE(read.ok()) << read.error().ToString();
        EXPECT_EQ(read.value(), graph.value);
    }
}

TEST(Interop, HashSizeFollowsThePeer) {
    REQUIRE_PEER();
    const PeerRun run = RunPeer("hash-sizes 300");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::istringstream lines(run.output);
    std::size_t count = 0, checked = 0;
    std::int32_t hashSize = 0;
    // Takes pairs of an entry count and a hash size, and stops at the first text that is not such
    // a pair.
    while (lines >> count >> hashSize) {
        EXPECT_EQ(DotNetHashSize(count), hashSize) << count << " entries";
        ++checked;
    }
    // Without this, empty or cut-off output would pass, as the loop would just end early. 301 fits
    // the counts from 0 to 300.
    EXPECT_EQ(checked, 301u);
}

TEST(Interop, ThePeerRejectsWhatWeRejectToo) {
    REQUIRE_PEER();
    // A sanity check of the harness: a damaged file fails on both sides.
    std::vector<std::uint8_t> bytes = ReadTestFile("small-save.sav");
    bytes.resize(bytes.size() / 2);
    const std::filesystem::path file = WriteFile("truncated.sav", bytes);
    EXPECT_NE(RunPeer("dump " + Quoted(file.string())).status, 0);
    EXPECT_FALSE(Read(bytes, hayride::SaveSchema()).ok());
}
