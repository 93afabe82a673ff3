/*
 * Checks that AppendFile adds to the end of a regular file and turns other kinds of path away. The
 * first test opens one path twice, so the second handle must start at the size the first one left,
 * and ReadFile then shows the joined content. The second tries a folder, a FIFO and two links, and
 * expects an exact message for each.
 */
#include "engine/io/AppendFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "TempFolder.h"

using namespace engine;

TEST(AppendFile, CreatesOrExtendsARegularFile) {
    TempFolder folder;
    const std::string path = folder.file("log");
    {
        // Not closed by hand: the handle just goes out of scope, and its four bytes must be in the
        // file at the next opening.
        Result<AppendFile> opened = AppendFile::Open(path);
        ASSERT_TRUE(opened) << opened.error().message;
        AppendFile& file = opened.value();
        EXPECT_EQ(file.size(), 0u);
        EXPECT_TRUE(file.Append("one\n"));
    }
    Result<AppendFile> opened = AppendFile::Open(path);
    ASSERT_TRUE(opened) << opened.error().message;
    AppendFile& file = opened.value();
    EXPECT_EQ(file.size(), 4u);
    EXPECT_TRUE(file.Append("two\n"));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.Append("three\n").error().message, "cannot append: the file is not open");
    const Result<std::vector<std::uint8_t>> read = ReadFile(path, 100);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(std::string(read.value().begin(), read.value().end()), "one\ntwo\n");
}

// Nothing but a regular file is opened, and nothing is created through a link, even a dangling one.
TEST(AppendFile, RefusesWhatIsNoRegularFileWithoutBlocking) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("folder"));
    // By default, opening a FIFO for writing waits for a reader. There is none here, so such an
    // open would hang the test.
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    std::ofstream(folder.file("target")) << "kept";
    std::filesystem::create_symlink(folder.file("target"), folder.file("link"));
    std::filesystem::create_symlink(folder.file("nowhere"), folder.file("dangling"));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"folder", "not a regular file"},
        {"fifo", "not a regular file"},
        {"link", "a symbolic link"},
        {"dangling", "a symbolic link"},
    };
    for (const auto& c : cases) {
        const Result<AppendFile> file = AppendFile::Open(folder.file(c.name));
        ASSERT_FALSE(file) << c.name;
        EXPECT_EQ(file.error().message, "cannot append to '" + folder.file(c.name) + "': " + c.reason);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("nowhere")));
    EXPECT_EQ(std::filesystem::file_size(folder.file("target")), 4u);
}
