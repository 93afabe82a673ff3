/*
 * Writes build lists into a temporary assets folder and checks what BuildList::Load makes of them.
 * The fixture lays out one scene inside the folder and one file beside it, so a path that escapes
 * has a real target and cannot be refused merely for being missing. Each test then writes its own
 * build.json through WriteList and loads the folder, looking either at the entries or at the error
 * message.
 */
#include "engine/assets/BuildList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/assets/SceneLoader.h"

using namespace engine;

namespace {

// A fresh assets folder with a scene file in it, and a file outside it, removed at the end.
class BuildListTest : public ::testing::Test {
protected:
    BuildListTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hayride-build-XXXXXX").string();
        // mkdtemp replaces the X's in place, so after the call pattern holds the name of the
        // folder it created.
        root_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        assets_ = root_ + "/assets";
        std::filesystem::create_directories(assets_ + "/scenes");
        std::ofstream(assets_ + "/scenes/level.json") << "{}";
        std::ofstream(root_ + "/outside.json") << "{}";
    }
    ~BuildListTest() override {
        // The overload taking an error code reports failure without throwing; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a following Load opens it.
    void WriteList(const std::string& text) { std::ofstream(buildFile()) << text; }
    std::string buildFile() const { return assets_ + "/build.json"; }

    std::string root_;
    std::string assets_;
};

}  // namespace

TEST_F(BuildListTest, ReadsScenesAndSandboxesAgainstTheAssetsFolder) {
    WriteList(R"({"scenes": [{"name": "Level", "path": "scenes/level.json"}],
                  "sandboxes": [{"name": "kit", "path": "./scenes/../scenes/level.json"}]})");
    auto list = BuildList::Load(assets_);
    ASSERT_TRUE(list) << list.error().message;
    // Scenes and sandboxes share one numbering, scenes first: Level is 0 and kit is 1. The path of
    // kit contains dots but stays inside the folder, so it is accepted.
    ASSERT_EQ(list->loadableCount(), 2);
    EXPECT_EQ(list->Entry(0)->path, assets_ + "/scenes/level.json");
    EXPECT_EQ(list->IndexOf("kit"), 1);
}

// A special file or a huge one in place of the list fails at once, through the scene files' reader.
TEST_F(BuildListTest, AListThatIsNoRegularFileOrTooLargeIsRefusedWithoutReadingIt) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so
    // the check on the file's kind must not wait on such an open.
    ASSERT_EQ(::mkfifo(buildFile().c_str(), 0600), 0);
    const Result<BuildList> fifo = BuildList::Load(assets_);
    ASSERT_FALSE(fifo);
    std::string error = fifo.error().message;
    EXPECT_NE(error.find(buildFile() + ": "), std::string::npos) << error;
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

    // The FIFO has to go first: WriteList would otherwise open it for writing and wait for a
    // reader.
    std::filesystem::remove(buildFile());
    WriteList("{}");
    std::filesystem::resize_file(buildFile(), std::uintmax_t{2} << 30);  // sparse: no disk used
    const Result<BuildList> large = BuildList::Load(assets_);
    ASSERT_FALSE(large);
    error = large.error().message;
    EXPECT_NE(error.find(buildFile() + ": "), std::string::npos) << error;
    EXPECT_NE(error.find("larger than the limit of " + std::to_string(kMaxSceneBytes) + " bytes"),
              std::string::npos)
        << error;
}

// A scene path names a file inside the assets folder: nothing absolute, nothing that climbs out,
// whether by its dots or by a symbolic link inside the folder.
TEST_F(BuildListTest, ScenePathsOutsideTheAssetsFolderAreRefused) {
    // The link leads to the parent of the assets folder, so "up/outside.json" names an existing
    // file without a single dot-dot. Only resolving the link shows that it lies outside.
    std::filesystem::create_directory_symlink(root_, assets_ + "/up");
    struct Case {
        const char* entry;
        const char* message;
    } cases[] = {
        {R"("scenes": [{"name": "Climb", "path": "../outside.json"}])",
         R"(scenes[0] "Climb": path "../outside.json" leaves the assets folder)"},
        {R"("scenes": [{"name": "L", "path": "scenes/level.json"},)"
         R"( {"name": "Deep", "path": "scenes/../../outside.json"}])",
         R"(scenes[1] "Deep": path "scenes/../../outside.json" leaves the assets folder)"},
        {R"("scenes": [], "sandboxes": [{"name": "Abs", "path": "/etc/passwd"}])",
         R"(sandboxes[0] "Abs": path "/etc/passwd" is absolute)"},
        {R"("scenes": [{"name": "Link", "path": "up/outside.json"}])",
         R"(scenes[0] "Link": path "up/outside.json" leads out of the assets folder through a symbolic )"
         "link"},
        {R"("scenes": [{"name": "Empty", "path": ""}])", R"(scenes[0] "Empty": path "" is empty)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        WriteList("{" + std::string(c.entry) + "}");
        const Result<BuildList> list = BuildList::Load(assets_);
        ASSERT_FALSE(list);
        // The whole message is compared: list file, section, index, entry name, then the reason.
        // The "Deep" case puts a good entry first to show that the index is that of the faulty
        // one, scenes[1].
        EXPECT_EQ(list.error().message, buildFile() + ": " + c.message);
    }
}
