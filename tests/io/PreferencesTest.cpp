/*
 * Exercises the preferences stores, first through the interface that both back ends share, then
 * the file store alone. File tests mostly change one store and open another on the same path,
 * because only a fresh load shows what reached the disk. The log sink, the write fault and the
 * kill point hook outlive the store they act on, so a test that sets one has to put it back before
 * it ends.
 */
#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "TempFolder.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FilePreferences.h"
#include "engine/io/MemoryPreferences.h"

using namespace engine;

namespace {

// A failed read gives the same empty string as an empty file, so callers that care must check
// separately that the file exists.
std::string readText(const std::string& path) {
    const Result<std::vector<std::uint8_t>> read = ReadFile(path, 4 << 20);
    return read ? std::string(read.value().begin(), read.value().end()) : std::string();
}

void writeText(const std::string& path, std::string_view text) {
    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // this statement, so the text is on file before a store opens the path.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

// ---- behaviour shared by both back ends ----

class PreferencesBehaviour : public testing::TestWithParam<bool> {
protected:
    // Meant to be called once per test: with the file back end, a second call would open the same
    // path again rather than give an independent store.
    std::unique_ptr<Preferences> makeStore() {
        if (GetParam()) return std::make_unique<FilePreferences>(folder_.file("prefs.json"));
        return std::make_unique<MemoryPreferences>();
    }
    // Outlives the store, which is a local of the test body and so is destroyed before the
    // fixture's members.
    TempFolder folder_;
};

TEST_P(PreferencesBehaviour, TypedGettersReturnDefaultForAbsentOrOtherType) {
    auto store = makeStore();
    store->SetInt("level", 3);
    store->SetFloat("volume", 0.25f);
    store->SetString("name", "Ada");

    EXPECT_TRUE(store->HasKey("level"));
    // Keys are case-sensitive.
    EXPECT_FALSE(store->HasKey("Level"));
    EXPECT_EQ(store->GetInt("level", -1), 3);
    // 0.25 is a power of two and exact in binary, so plain equality is enough.
    EXPECT_EQ(store->GetFloat("volume", -1), 0.25f);
    EXPECT_EQ(store->GetString("name", "none"), "Ada");

    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    // The fallback differs from the stored 3, so a silent conversion to 3.0 would be noticed.
    EXPECT_EQ(store->GetFloat("level", 1.5f), 1.5f) << "an int is not read as a float";
    EXPECT_EQ(store->GetInt("volume", 9), 9) << "a float is not read as an int";
    EXPECT_EQ(store->GetString("level", "d"), "d");
    EXPECT_EQ(store->GetInt("name", 4), 4);

    store->SetString("level", "four");
    EXPECT_EQ(store->GetInt("level", -1), -1) << "a set replaces the type too";
    EXPECT_EQ(store->GetString("level"), "four");
}

TEST_P(PreferencesBehaviour, DeleteKeyAndDeleteAll) {
    auto store = makeStore();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting a key that does not exist must leave the others alone, which the check of "b"
    // confirms.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->Save());
}

TEST_P(PreferencesBehaviour, RefusesTextThatIsNotUtf8) {
    // Installed before the store exists, so that nothing the store logs is missed.
    CapturedLog log;
    auto store = makeStore();
    // 0xC3 opens a two-byte sequence, but 0x28 is a plain '(' and not a continuation byte.
    store->SetString("bad-value", "\xC3\x28");
    // The byte 0xFF occurs nowhere in valid UTF-8; here it is the key that is refused, not the
    // value.
    store->SetInt("bad\xFFkey", 1);
    // These two bytes would spell '/', which fits in one byte; UTF-8 forbids such longer forms.
    store->SetString("overlong", "\xC0\xAF");
    // Would decode to U+D800, a surrogate, which is not a character that UTF-8 may encode.
    store->SetString("surrogate", "\xED\xA0\x80");
    EXPECT_FALSE(store->HasKey("bad-value"));
    EXPECT_FALSE(store->HasKey("bad\xFFkey"));
    EXPECT_FALSE(store->HasKey("overlong"));
    EXPECT_FALSE(store->HasKey("surrogate"));
    // One line for each of the four refused sets.
    EXPECT_EQ(log.lines().size(), 4u);

    // Valid sequences of two and four bytes must pass unchanged.
    store->SetString("fine", "caf\xC3\xA9 \xF0\x9F\x8C\xBE");
    EXPECT_EQ(store->GetString("fine"), "caf\xC3\xA9 \xF0\x9F\x8C\xBE");
}

// Runs the shared tests twice, with false for the memory store and true for the file store; the
// lambda turns the flag into a readable suffix of the test name.
INSTANTIATE_TEST_SUITE_P(BackEnds, PreferencesBehaviour, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "File" : "Memory");
                         });

// ---- the file back end ----

TEST(FilePreferences, EveryChangeSurvivesAReopenWithoutSave) {
    TempFolder folder;
    const std::string path = folder.file("prefs.json");
    // The nul is appended as a char because building a string from a literal stops at the first
    // nul. The text then covers quotes, escapes, control characters and a three-byte character,
    // and serves as both key and value.
    const std::string tricky =
        std::string("quote\" backslash\\ newline\n tab\t nul") + '\0' + " \x01 \xE2\x82\xAC";
    {
        FilePreferences store(path);
        store.SetInt("min", std::numeric_limits<std::int32_t>::min());
        store.SetInt("max", std::numeric_limits<std::int32_t>::max());
        store.SetString(tricky, tricky);
        store.SetString("", "empty key");
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        // No Save: a process killed here has already written every change.
    }
    FilePreferences reopened(path);
    EXPECT_EQ(reopened.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reopened.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(reopened.GetString(tricky), tricky);
    EXPECT_EQ(reopened.GetString(""), "empty key");
    EXPECT_FALSE(reopened.HasKey("gone"));

    reopened.DeleteAll();
    // Opens a second store while the first is still alive, so the answer comes from the file and
    // not from the first store's memory.
    EXPECT_FALSE(FilePreferences(path).HasKey("min"));
}

// The changes of a batch reach the file in one atomic write, when the outermost batch ends.
TEST(FilePreferences, ABatchIsOneWrite) {
    TempFolder folder;
    const std::string path = folder.file("prefs.json");
    int writes = 0;
    // Adds 1 for each "write" event and 0 for other kinds. The lambda holds a reference to the
    // local counter, so the hook must be cleared before this test returns.
    engine::SetKillPointHook(
        [&](std::string_view change, const std::string&) { writes += change == "write"; });
    {
        FilePreferences store(path);
        {
            const Preferences::Batch outer(store);
            store.SetInt("a", 1);
            {
                const Preferences::Batch inner(store);
                store.SetInt("b", 2);
            }
            // Set after the inner batch has ended but inside the outer one, so it must still be
            // held back.
            store.SetInt("c", 3);
            EXPECT_EQ(writes, 0);
            EXPECT_FALSE(FilePreferences(path).HasKey("a")) << "nothing reaches the file before the end";
        }
        EXPECT_EQ(writes, 1);
        // Destroyed before the store at the end of the block, since locals go in reverse order; a
        // batch needs its store alive when it ends.
        const Preferences::Batch empty(store);
    }
    engine::SetKillPointHook({});
    EXPECT_EQ(writes, 1) << "a batch without changes writes nothing";
    FilePreferences reopened(path);
    // 1 + 2 + 3 = 6; a missing key would read as 0 and lower the sum.
    EXPECT_EQ(reopened.GetInt("a") + reopened.GetInt("b") + reopened.GetInt("c"), 6);
}

TEST(FilePreferences, FloatsReadBackBitForBit) {
    // Covers both zeros, the extremes of the range, the infinities and fractions without an exact
    // binary form. 16777217 is 2^24 + 1, which a float cannot hold, so the array already contains
    // 16777216.
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            0.0f,
                            1.0f,
                            16777217.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::epsilon(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    TempFolder folder;
    const std::string path = folder.file("prefs.json");
    {
        FilePreferences store(path);
        for (std::size_t i = 0; i < std::size(values); ++i)
            store.SetFloat("f" + std::to_string(i), values[i]);
        // Kept out of the table because NaN is checked for its kind, not its bits.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    }
    FilePreferences reopened(path);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // The fallback is not in the table, so a lost key cannot pass for a stored value, as it
        // could for 0.0 with a fallback of 0.
        const float back = reopened.GetFloat("f" + std::to_string(i), 12345.0f);
        // Compares bits because -0.0f == 0.0f is true, which would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(values[i]))
            << "value " << values[i] << " came back as " << back;
    }
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan")));
}

TEST(FilePreferences, DamagedFileIsKeptAsideAndStoreStartsEmpty) {
    // Covers broken syntax, a wrong or absent format, wrong types, a key held under two types, bad
    // UTF-8 and size. The two long integers lie one past each end of the 32-bit range, which runs
    // from -2147483648 to 2147483647.
    const std::string damaged[] = {
        "",
        "{",
        "[1, 2]",
        "not json at all",
        "{\"format\": 2, \"ints\": {}}",
        "{\"ints\": {\"a\": 1}}",
        "{\"format\": 1, \"ints\": {\"a\": 1.5}}",
        "{\"format\": 1, \"ints\": {\"a\": 2147483648}}",
        "{\"format\": 1, \"ints\": {\"a\": -2147483649}}",
        "{\"format\": 1, \"floats\": {\"a\": \"fast\"}}",
        "{\"format\": 1, \"strings\": {\"a\": 3}}",
        "{\"format\": 1, \"ints\": [1]}",
        "{\"format\": 1, \"ints\": {\"a\": 1}, \"strings\": {\"a\": \"x\"}}",
        "{\"format\": 1, \"strings\": {\"a\": \"\xC3\x28\"}}",
        "{\"format\": 1, \"floats\": {\"a\": 1e99999}}",  // a number past a double
        // Well formed, but larger than any preferences file the game writes.
        "{\"format\": 1, \"strings\": {\"a\": \"" + std::string(kMaxPreferencesFileBytes, 'x') + "\"}}",
    };
    for (const std::string& content : damaged) {
        // Cut to 80 characters because the last entry is longer than the size limit itself.
        SCOPED_TRACE("file content: " + content.substr(0, 80));
        // A new folder per entry, so the single file found below belongs to this entry alone.
        TempFolder folder;
        const std::string path = folder.file("prefs.json");
        writeText(path, content);

        // Has to precede the store, which loads the file and logs its warning while being
        // constructed.
        CapturedLog log;
        FilePreferences store(path);
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_EQ(log.lines().size(), 1u);
        const std::vector<std::string> entries = folder.entries();
        ASSERT_EQ(entries.size(), 1u);
        // rfind with position 0 tests for a prefix: it can match only at the start of the name.
        ASSERT_EQ(entries[0].rfind("prefs.json.corrupt-", 0), 0u) << entries[0];
        EXPECT_EQ(readText(folder.file(entries[0])), content) << "the damaged bytes are kept untouched";
        EXPECT_NE(log.lines()[0].find("warning: "), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(entries[0]), std::string::npos) << log.lines()[0];

        // The damaged file was moved away, so this change creates a new one at the original path.
        store.SetInt("a", 5);
        EXPECT_EQ(FilePreferences(path).GetInt("a"), 5) << "the store works normally afterwards";
    }
}

TEST(FilePreferences, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
    TempFolder folder;
    const std::string path = folder.file("prefs.json");
    CapturedLog log;
    writeText(path, "{");
    FilePreferences first(path);
    // The first store has moved its file aside, so this makes a new one. If the second copy took
    // the first one's name, one entry would be left instead of two.
    writeText(path, "[");
    FilePreferences second(path);
    // Two copies kept (names differ even within one second); no live file until a change.
    EXPECT_EQ(folder.entries().size(), 2u);
}

TEST(FilePreferences, AcceptsHandEditedNumbersAndUnknownSections) {
    TempFolder folder;
    const std::string path = folder.file("prefs.json");
    // A whole number is accepted in the float section, and a section the store does not know is
    // ignored without a log line.
    writeText(path, R"({"format": 1, "floats": {"f": 2, "g": -1e-3}, "ints": {}, "later": [true]})");
    CapturedLog log;
    FilePreferences store(path);
    EXPECT_EQ(store.GetFloat("f"), 2.0f);
    EXPECT_EQ(store.GetFloat("g"), -0.001f);
    EXPECT_TRUE(log.lines().empty());
}

TEST(FilePreferences, FailedWritesKeepValuesAndSaveRetries) {
    TempFolder folder;
    const std::string path = folder.file("prefs.json");
    CapturedLog log;
    FilePreferences store(path);
    store.SetInt("kept", 1);

    // The fault stays in force until cleared, so both sets below and the Save fail.
    SetAtomicWriteFault(AtomicWriteFault{AtomicWriteStep::Flush});
    store.SetInt("level", 2);
    store.SetInt("level", 3);
    EXPECT_EQ(store.GetInt("level"), 3) << "values stay in memory";
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.lines().size(), 1u) << "one warning for a run of failures";
    EXPECT_FALSE(FilePreferences(path).HasKey("level")) << "the file still holds the last good state";
    // Cleared before the retry; left set, it would also break writes in later tests.
    SetAtomicWriteFault(std::nullopt);

    // No value has changed since the failures, so Save itself must notice that the file is behind
    // memory.
    EXPECT_TRUE(store.Save());
    FilePreferences reopened(path);
    EXPECT_EQ(reopened.GetInt("kept"), 1);
    EXPECT_EQ(reopened.GetInt("level"), 3);
}

// Writes killed before their rename leave temporaries; the next load removes them, and only them.
TEST(FilePreferences, LoadRemovesTheTemporariesOfKilledWrites) {
    TempFolder folder;
    const std::string path = folder.file("prefs.json");
    {
        FilePreferences store(path);
        store.SetInt("level", 2);
        // Each set below now stops at the rename and leaves its temporary, so two sets leave two
        // files.
        SetAtomicWriteFault(AtomicWriteFault{AtomicWriteStep::Rename, 0, /*leaveTemporary=*/true});
        store.SetInt("level", 3);
        store.SetInt("level", 4);
        SetAtomicWriteFault(std::nullopt);
    }
    // Shares the "prefs.json." prefix with other files beside the store, so a cleanup that matched
    // too broadly would delete it.
    writeText(folder.file("prefs.json.corrupt-20240102T030405Z"), "kept aside");
    // The live file, two temporaries and the copy kept aside.
    ASSERT_EQ(folder.entries().size(), 4u);

    CapturedLog log;
    FilePreferences reopened(path);
    // The last value that was renamed into place; the 3 and 4 in the temporaries are dropped, not
    // recovered.
    EXPECT_EQ(reopened.GetInt("level"), 2);
    EXPECT_EQ(folder.entries(),
              (std::vector<std::string>{"prefs.json", "prefs.json.corrupt-20240102T030405Z"}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "info: removed 2 temporary file(s) of interrupted writes beside " + path);
}

TEST(FilePreferences, UnmovableDamagedFileIsNeverOverwritten) {
    TempFolder folder;
    // A name near the length limit leaves no room for the ".corrupt-<time>" suffix, so the move
    // aside fails whatever the user's permissions.
    const std::string path = folder.file(std::string(250, 'p'));
    // A suffix such as ".corrupt-20240102T030405Z" adds 25 characters, making 275 where file
    // systems commonly allow 255.
    writeText(path, "{");

    CapturedLog log;
    FilePreferences store(path);
    EXPECT_FALSE(store.persistent());
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1) << "values are still kept in memory";
    EXPECT_FALSE(store.Save());
    // The user's bytes take priority over the new value, which stays in memory.
    EXPECT_EQ(readText(path), "{");
    // The later set and the failed Save add no further lines.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("error: "), std::string::npos) << log.lines()[0];
}
