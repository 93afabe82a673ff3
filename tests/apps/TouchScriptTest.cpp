// The touch-script reader: what it takes, and the line it names for what it refuses.
#include <gtest/gtest.h>

#include <string>

#include "apps/common/TouchScript.h"

using hayride::sim::ScriptCommand;
using hayride::sim::TouchScript;

TEST(TouchScript, ReadsCommandsWithOptionalPointers) {
    std::string error;
    // Six lines give four commands, as the comment and the blank line are skipped. Two commands
    // may share a time, and coordinates may be negative or have fractions.
    auto script =
        TouchScript::Parse("# comment\n\n0.5 down 10 20\n0.5 move 11.5 -2 1\n1 up 1\n2 pause\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 4u);
    EXPECT_EQ(script->commands[1].kind, ScriptCommand::Kind::Move);
    EXPECT_EQ(script->commands[1].x, 11.5f);
    EXPECT_EQ(script->commands[1].pointer, 1);
    EXPECT_EQ(script->commands[3].kind, ScriptCommand::Kind::Pause);
}

TEST(TouchScript, RefusesWhatIsNotAScriptNamingTheLine) {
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
    };
    // 1e99 is too large for a float and counts as a missing y, hence "down needs x and y". In "1
    // up 1 2" the 1 is taken as the pointer, which leaves the 2 over.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TouchScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    // /dev/zero opens without trouble and has no end, so the loader has to refuse it by its kind
    // and not by reading it through.
    EXPECT_FALSE(TouchScript::Load("/dev/zero", error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}
