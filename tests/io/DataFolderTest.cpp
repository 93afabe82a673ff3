/*
 * Checks how the data folder is chosen, created, joined with file names and locked. Choosing is
 * tested as a plain function of three given sources, so the environment matters in one test alone.
 * Joining takes a table of names, accepted and refused. The lock test passes one folder between
 * several lock objects, and its steps depend on their order, as each relies on who holds the lock
 * at that moment.
 */
#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"

using namespace engine;

TEST(DataFolder, ChoosesOverrideThenXdgThenHome) {
    struct Case {
        DataFolderSources sources;
        const char* expected;  // nullptr: no folder can be chosen
    };
    // The sources are the override, the XDG folder and the home folder. An override is taken as it
    // stands, even a relative one, while the other two must be absolute and get "hayride" added
    // below them. So "relative-xdg" is passed over for the home folder, and "relative-home" leaves
    // nothing to choose.
    const Case cases[] = {
        {{"/given", "/xdg", "/home/u"}, "/given"},
        {{"relative/dir", "/xdg", "/home/u"}, "relative/dir"},
        {{"", "/xdg", "/home/u"}, "/xdg/hayride"},
        {{"", "/xdg/", "/home/u"}, "/xdg/hayride"},
        {{"", "relative-xdg", "/home/u"}, "/home/u/.local/share/hayride"},
        {{"", "", "/home/u"}, "/home/u/.local/share/hayride"},
        {{"", "", "relative-home"}, nullptr},
        {{"", "", ""}, nullptr},
    };
    for (const Case& c : cases) {
        const Result<std::string> chosen = ChooseDataFolder(c.sources);
        if (c.expected) {
            EXPECT_TRUE(chosen) << chosen.error().message;
            EXPECT_EQ(chosen.value(), c.expected);
        } else {
            EXPECT_FALSE(chosen) << chosen.value();
            EXPECT_FALSE(chosen.error().message.empty());
        }
    }
}

TEST(DataFolder, OpenCreatesMissingParentsAndIsIdempotent) {
    TempFolder temp;
    // The doubled slash must not hinder creating the folders, and it stays in the path returned.
    const DataFolderSources sources{"", temp.file("a/b//c"), ""};

    const Result<std::string> opened = OpenDataFolder(sources);
    ASSERT_TRUE(opened) << opened.error().message;
    EXPECT_EQ(opened.value(), temp.file("a/b//c/hayride"));
    EXPECT_TRUE(std::filesystem::is_directory(opened.value()));
    EXPECT_TRUE(OpenDataFolder(sources)) << "an existing folder is fine";
}

TEST(DataFolder, CreateFailsWhereAFileBlocksThePath) {
    TempFolder temp;
    std::ofstream(temp.file("file")) << "x";
    // An existing folder is fine, but an existing file of that name is an error.
    EXPECT_FALSE(CreateFolder(temp.file("file")));
    const Result<std::string> below = CreateFolder(temp.file("file/sub"));
    ASSERT_FALSE(below);
    EXPECT_NE(below.error().message.find("file"), std::string::npos) << below.error().message;
}

TEST(DataFolder, FromEnvironmentReadsXdgAndHome) {
    TempFolder temp;
    ::setenv("XDG_DATA_HOME", temp.path().c_str(), 1);
    // Read between setenv and unsetenv, so the variable does not reach later tests in this
    // process. The checks come after it is gone, so the sources must hold the value themselves.
    const DataFolderSources sources = DataFolderSources::FromEnvironment("/override");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(sources.overrideFolder, "/override");
    EXPECT_EQ(sources.xdgDataHome, temp.path());
}

TEST(DataFolder, JoinAcceptsPlainNamesAndRejectsEscapes) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // Only the exact names "." and ".." are refused for their dots; "..." and "a..b" are ordinary
    // names. A backslash is refused although Linux allows it in names. The last name has its
    // length, 9, given to keep the zero byte, where a C string would end after "save".
    const Case cases[] = {
        {"save.sav", true},
        {"prefs.json.corrupt-20250101T000000Z", true},
        {".hidden", true},
        {"...", true},
        {"a..b", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../save.sav", false},
        {"sub/save.sav", false},
        {"/etc/passwd", false},
        {"save.sav/", false},
        {"..\\save.sav", false},
        {std::string("save\0.sav", 9), false},
    };
    for (const Case& c : cases) {
        const Result<std::string> joined = JoinDataPath("/data", c.name);
        EXPECT_EQ(joined.ok(), c.accepted)
            << "name '" << c.name << "': " << (joined ? joined.value() : joined.error().message);
        if (c.accepted) {
            EXPECT_EQ(joined.value(), "/data/" + c.name);
        }
    }
    EXPECT_EQ(JoinDataPath("/data/", "x").value(), "/data/x");
}

// One process at a time uses a data folder: a second lock fails, without waiting, while the first is
// held (a lock of this process counts too), and succeeds once it is released.
TEST(DataFolderLock, IsExclusiveUntilReleased) {
    TempFolder folder;
    TempFolder other;
    DataFolderLock first;
    const Result<void> locked = first.Acquire(folder.path());
    ASSERT_TRUE(locked) << locked.error().message;
    EXPECT_TRUE(first.held());

    DataFolderLock second;
    const Result<void> refused = second.Acquire(folder.path());
    ASSERT_FALSE(refused);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(refused.error().message, "another hayride is using the data folder " + folder.path());
    // The lock belongs to a folder, so another folder can be locked meanwhile.
    DataFolderLock elsewhere;
    EXPECT_TRUE(elsewhere.Acquire(other.path()));

    first.Release();
    EXPECT_TRUE(second.Acquire(folder.path()));
    {
        // Moving hands the lock over without releasing it: the folder is still refused to others,
        // and the lock ends with "moved" at the brace, though "second" lives on.
        DataFolderLock moved = std::move(second);
        EXPECT_TRUE(moved.held());
        EXPECT_FALSE(first.Acquire(folder.path()));
    }
    EXPECT_TRUE(first.Acquire(folder.path())) << "released with its last holder";
    // Locking adds one file to the folder, and taking the lock again uses the same one.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{std::string(kDataFolderLockName)});
}
