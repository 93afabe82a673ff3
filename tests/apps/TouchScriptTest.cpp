// The touch-script reader: what it takes, and the line it names for what it refuses.
#include <gtest/gtest.h>

#include <string>

#include "apps/common/TouchScript.h"

using hayride::sim::ScriptCommand;
using hayride::sim::TouchScript;

TEST(TouchScript, ReadsCommandsWithOptionalPointers) {
    std::string error;
    // The comment and the blank line give no command, so four remain. Two commands share the time
    // 0.5: equal times are allowed, and a drop is what the refusal test rejects.
    auto script =
        TouchScript::Parse("# comment\n\n0.5 down 10 20\n0.5 move 11.5 -2 1\n1 up 1\n2 pause\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 4u);
    EXPECT_EQ(script->commands[1].kind, ScriptCommand::Kind::Move);
    EXPECT_EQ(script->commands[1].x, 11.5f);
    // The pointer number comes last: the move carries 1 after its x and y, while the down before
    // it leaves the number out.
    EXPECT_EQ(script->commands[1].pointer, 1);
    EXPECT_EQ(script->commands[3].kind, ScriptCommand::Kind::Pause);
}

// A script names the screen its positions are pixels of; one that does not is for 1080 x 1920, as
// every script written before the screen line was.
TEST(TouchScript, ReadsItsScreenBeforeTheFirstCommand) {
    struct Case {
        const char* text;
        int width, height;
    } cases[] = {
        {"0.5 down 10 20\n", 1080, 1920},
        {"# recorded\nscreen 390 844\n\n0.5 down 10 20\n", 390, 844},
        {"screen 1 1\n", 1, 1},
    };
    for (const Case& c : cases) {
        std::string error;
        auto script = TouchScript::Parse(c.text, error);
        ASSERT_TRUE(script) << c.text << ": " << error;
        EXPECT_EQ(script->screenWidth, c.width) << c.text;
        EXPECT_EQ(script->screenHeight, c.height) << c.text;
    }
    // The autopilot writes every digit a float needs: each position reads back as the float it was.
    std::string error;
    // The second position checks that exponent notation is read too. The comparisons below are
    // exact, so the text must round to the same float as the literal.
    auto script = TouchScript::Parse("screen 390 844\n0 move 186.222748 1.00000012e-07 0\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->commands.at(0).x, 186.222748f);
    EXPECT_EQ(script->commands.at(0).y, 1.00000012e-07f);
}

TEST(TouchScript, RefusesWhatIsNotAScriptNamingTheLine) {
    // The errors are compared whole. 1e99 is past the float range of about 3.4e38, so it counts as
    // a missing y. In "1 up 1 2" the second 1 is the pointer, which leaves 2 as the surplus word.
    // In "0 screen 390 844" the leading time makes the line a command, so screen is looked up
    // among the commands and not found there.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"nan down 1 2", "line 1: expected a time in seconds, got 'nan'"},
        {"inf up", "line 1: expected a time in seconds, got 'inf'"},
        {"-1 up", "line 1: expected a time in seconds, got '-1'"},
        {"2 up\n1 up", "line 2: times must not decrease"},
        {"1 down 1", "line 1: down needs x and y"},
        {"1 down 1 1e99", "line 1: down needs x and y"},
        {"1 move 1 2 junk", "line 1: expected a pointer number, got 'junk'"},
        {"1 up 1 2", "line 1: unexpected '2' after the command"},
        {"1 pause now", "line 1: unexpected 'now' after the command"},
        {"1 tap", "line 1: unknown command 'tap'"},
        {"screen 390", "line 1: screen needs a width and a height in whole pixels"},
        {"screen 390 844.5", "line 1: screen needs a width and a height in whole pixels"},
        {"screen 0 844", "line 1: screen needs a width and a height in whole pixels"},
        {"screen 390 -844", "line 1: screen needs a width and a height in whole pixels"},
        {"screen 390 844 1", "line 1: screen needs a width and a height in whole pixels"},
        {"screen 99999999 844", "line 1: screen needs a width and a height in whole pixels"},
        {"screen 390 844\nscreen 390 844", "line 2: a second screen line"},
        {"0 down 1 2\nscreen 390 844", "line 2: screen comes before the first command"},
        {"0 screen 390 844", "line 1: unknown command 'screen'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TouchScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    // /dev/zero never reaches an end of file, so a loader that read first and checked later would
    // not return. The refusal has to come from the kind of file.
    EXPECT_FALSE(TouchScript::Load("/dev/zero", error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}
