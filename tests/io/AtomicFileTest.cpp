/*
 * Checks whole-file writing, bounded reading, renaming, removal and the clearing of leftover
 * temporaries, each in a fresh temporary folder. The interrupted-write tests set a fault that the
 * writer then meets at a chosen step; it stays in force until cleared, so it is held by a guard
 * object. After each operation the tests look at the content through readText and often at the
 * folder's full listing, which would show a stray temporary.
 */
#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "TempFolder.h"

using namespace engine;

namespace {

// A failed read is reported here and gives an empty string, so a test that expects an empty file
// still fails when the file cannot be read. The limit is 1 MiB.
std::string readText(const std::string& path) {
    const Result<std::vector<std::uint8_t>> read = ReadFile(path, 1 << 20);
    if (!read) {
        ADD_FAILURE() << read.error().message;
        return {};
    }
    return std::string(read.value().begin(), read.value().end());
}

// Clears the injected fault even when an assertion ends the test early.
struct FaultGuard {
    // The destructor sets no fault at all rather than the one before, so guards must not be
    // nested.
    explicit FaultGuard(AtomicWriteFault fault) { SetAtomicWriteFault(fault); }
    ~FaultGuard() { SetAtomicWriteFault(std::nullopt); }
};

}  // namespace

TEST(AtomicFile, WritesAndReplacesWholeFileLeavingNoTemporary) {
    TempFolder folder;
    const std::string path = folder.file("save.sav");
    // The length is given because a string made from the literal alone would end at the zero byte,
    // after "a".
    const std::string binary("a\0b\xff\n", 5);

    ASSERT_TRUE(WriteFileAtomically(path, binary));
    EXPECT_EQ(readText(path), binary);
    ASSERT_TRUE(WriteFileAtomically(path, std::string_view("shorter")));
    EXPECT_EQ(readText(path), "shorter");
    // Empty content must leave an empty file, neither the old text nor a missing file.
    ASSERT_TRUE(WriteFileAtomically(path, std::string_view()));
    EXPECT_EQ(readText(path), "");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"save.sav"});
}

struct InterruptCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    AtomicWriteFault fault;
};

class AtomicFileInterrupted : public testing::TestWithParam<InterruptCase> {};

// Whatever step fails, and whether or not the process "dies" before cleaning up, the target holds
// exactly its old content (or stays absent), and the next write succeeds.
TEST_P(AtomicFileInterrupted, LeavesOldContentAndNextWriteSucceeds) {
    TempFolder folder;
    const std::string path = folder.file("save.sav");
    const std::string absent = folder.file("fresh.sav");
    ASSERT_TRUE(WriteFileAtomically(path, std::string_view("old content")));
    {
        // Both writes run under one guard, so the fault must strike again after the first failure.
        // It is cleared at the closing brace, before the write that has to succeed.
        FaultGuard guard(GetParam().fault);
        const Result<void> failed = WriteFileAtomically(path, std::string_view("new content, longer"));
        ASSERT_FALSE(failed);
        EXPECT_NE(failed.error().message.find("save.sav"), std::string::npos) << failed.error().message;
        EXPECT_FALSE(WriteFileAtomically(absent, std::string_view("new")));
    }
    EXPECT_EQ(readText(path), "old content");
    EXPECT_FALSE(FileExists(absent));
    // With leaveTemporary set, a temporary may stay behind, so the listing is checked only without
    // it. The write below must succeed either way.
    if (!GetParam().fault.leaveTemporary) {
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"save.sav"});
    }

    ASSERT_TRUE(WriteFileAtomically(path, std::string_view("new content, longer")));
    EXPECT_EQ(readText(path), "new content, longer");
}

// The number matters to the Write step: 0 fails before any byte, 5 partway through the 19 bytes of
// "new content, longer", and 1000 lies past its end. The flag is true in the cases named Killed,
// which skip the cleaning up.
INSTANTIATE_TEST_SUITE_P(
    Steps, AtomicFileInterrupted,
    testing::Values(InterruptCase{"Open", {AtomicWriteStep::Open, 0, false}},
                    InterruptCase{"WriteBeforeAnyByte", {AtomicWriteStep::Write, 0, false}},
                    InterruptCase{"WriteMidway", {AtomicWriteStep::Write, 5, false}},
                    InterruptCase{"WriteMidwayKilled", {AtomicWriteStep::Write, 5, true}},
                    InterruptCase{"WriteAfterAllBytesKilled", {AtomicWriteStep::Write, 1000, true}},
                    InterruptCase{"Flush", {AtomicWriteStep::Flush, 0, false}},
                    InterruptCase{"FlushKilled", {AtomicWriteStep::Flush, 0, true}},
                    InterruptCase{"Rename", {AtomicWriteStep::Rename, 0, false}},
                    InterruptCase{"RenameKilled", {AtomicWriteStep::Rename, 0, true}}),
    [](const testing::TestParamInfo<InterruptCase>& param) { return std::string(param.param.name); });

TEST(AtomicFile, FailsCleanlyWhenFolderIsMissing) {
    TempFolder folder;
    // The writer does not create missing parent folders, and its message carries the system's own
    // reason.
    const Result<void> status = WriteFileAtomically(folder.file("no/such/save.sav"), std::string_view("x"));
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().message.find("No such file"), std::string::npos) << status.error().message;
}

TEST(AtomicFile, ReadTellsMissingFromUnreadable) {
    TempFolder folder;
    std::ofstream(folder.file("plain")) << "x";
    std::filesystem::create_directory(folder.file("folder"));

    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);

    EXPECT_TRUE(ReadFile(folder.file("absent"), 10).failedWith(ErrorKind::Missing));
    // "plain" is a file, so the system reports "not a directory" here rather than "no such file";
    // both must count as Missing.
    EXPECT_TRUE(ReadFile(folder.file("plain/below"), 10).failedWith(ErrorKind::Missing));
    // The limit is inclusive: one byte passes a limit of 1, and the same file is TooLarge for a
    // limit of 0 below.
    EXPECT_TRUE(ReadFile(folder.file("plain"), 1).ok());
    // A FIFO with no writer would block a plain read for ever; /dev/zero never ends.
    for (const std::string& path : {folder.file("folder"), folder.file("fifo"), std::string("/dev/zero")}) {
        const Result<std::vector<std::uint8_t>> read = ReadFile(path, 10);
        ASSERT_TRUE(read.failedWith(ErrorKind::Unreadable)) << path;
        EXPECT_NE(read.error().message.find("not a regular file"), std::string::npos) << read.error().message;
    }
    const Result<std::vector<std::uint8_t>> large = ReadFile(folder.file("plain"), 0);
    ASSERT_TRUE(large.failedWith(ErrorKind::TooLarge));
    EXPECT_NE(large.error().message.find("larger than the limit of 0 bytes"), std::string::npos)
        << large.error().message;

    EXPECT_TRUE(FileExists(folder.file("plain")));
    // True for a regular file, but a folder of that name does not count.
    EXPECT_FALSE(FileExists(folder.file("folder")));
    EXPECT_FALSE(FileExists(folder.file("absent")));
}

TEST(AtomicFile, RenameAndRemove) {
    TempFolder folder;
    std::ofstream(folder.file("a")) << "A";
    std::ofstream(folder.file("b")) << "B";

    // The target exists already and is replaced: "b" then holds "A". The second rename fails
    // because "a" is gone.
    ASSERT_TRUE(RenameFile(folder.file("a"), folder.file("b")));
    EXPECT_EQ(readText(folder.file("b")), "A");
    EXPECT_FALSE(RenameFile(folder.file("a"), folder.file("c")));

    ASSERT_TRUE(RemoveFile(folder.file("b")));
    EXPECT_TRUE(RemoveFile(folder.file("b"))) << "removing what is already gone succeeds";
    EXPECT_TRUE(folder.entries().empty());
}

// A killed write leaves its temporary beside the target, a killed copy aside one beside the aside:
// both kinds go, and nothing else, not even a file or link that only looks like one of them.
TEST(AtomicFile, LeftoverTemporariesOfTheFileAndOfItsAsidesAreRemoved) {
    TempFolder folder;
    // The shape that is removed: the file's name, perhaps an aside's lower-case word, time stamp
    // and number, then ".tmp-" and two numbers joined by a hyphen. Each name in the kept list
    // breaks this at one point or another.
    const std::vector<std::string> leftovers = {
        "save.sav.tmp-123-1",
        "save.sav.tmp-9-20",
        "save.sav.unfit-20240102T030405Z.tmp-123-2",
        "save.sav.old-20240102T030405Z-3.tmp-7-1",
        "save.sav.corrupt-20991231T235959Z.tmp-1-1",
    };
    const std::vector<std::string> kept = {
        "save.sav",
        "save.sav.unfit-20240102T030405Z",  // an aside itself
        "save.sav.old-20240102T030405Z-3",  // another
        "save.sav.tmp-123",                 // not a name a write makes
        "save.sav.tmp-123-1x",
        "save.sav.tmp-",
        "save.sav.unfit-2024.tmp-1-1",  // no time stamp
        "save.sav.unfit-20240102T030405Z.tmp-a-1",
        "save.sav.Unfit-20240102T030405Z.tmp-1-1",
        "save.sav.unfit-20240102T030405Z-.tmp-1-1",
        "save.savx.tmp-1-1",  // beside another file
        "other.sav.unfit-20240102T030405Z.tmp-1-1",
        "prefs.json.tmp-1-1",
    };
    for (const auto& name : leftovers) std::ofstream(folder.file(name)) << "x";
    for (const auto& name : kept) std::ofstream(folder.file(name)) << "x";
    // These two have matching names but are a folder and a link, so they must stay and not be
    // counted.
    std::filesystem::create_directory(folder.file("save.sav.tmp-5-5"));
    std::filesystem::create_symlink(folder.file("save.sav"), folder.file("save.sav.tmp-6-6"));

    EXPECT_EQ(RemoveLeftoverTemporaries(folder.file("save.sav")), static_cast<int>(leftovers.size()));

    std::vector<std::string> expected = kept;
    expected.push_back("save.sav.tmp-5-5");
    expected.push_back("save.sav.tmp-6-6");
    // The listing is compared element by element, so the expected names must be in sorted order
    // too.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.entries(), expected);
}
