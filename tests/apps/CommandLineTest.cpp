/*
 * Runs small argument lists through the parser and compares the flag, number and error text that
 * come back. Parse turns a list of strings into a C-style argument vector and supplies the option
 * callback of a made-up app, so a test states just the arguments and the outcome. The later tests
 * call the static converters directly, pairing text they take with text that must throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "apps/common/CommandLine.h"

using hayride::app::CommandLine;

namespace {

struct Parsed {
    bool ok = false;
    std::string error;
    bool flag = false;
    int number = 0;
};

// Parses args (after the program name) for an app that takes --flag and --number N (N >= 0).
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "app");
    std::vector<char*> argv;
    // These pointers lead into the strings held by args, so args must stay unchanged until the
    // parser has finished with argv.
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    std::string v;
    p.ok = CommandLine(static_cast<int>(argv.size()), argv.data())
               .Parse(
                   [&](CommandLine& c) {
                       // Returning true means the option was taken. A trailing --number with no
                       // value fails the two-argument Is and reaches the false branch, hence the
                       // wording "unknown or incomplete".
                       if (c.Is("--flag")) {
                           p.flag = true;
                       } else if (c.Is("--number", v)) {
                           // std::stoi throws invalid_argument for "x" and out_of_range for
                           // 99999999999; both must come back as a "bad value" error and not
                           // escape Parse.
                           p.number = std::stoi(v);
                           if (p.number < 0) throw std::invalid_argument("number");
                       } else {
                           return false;
                       }
                       return true;
                   },
                   "usage: app", p.error);
    return p;
}

}  // namespace

TEST(CommandLine, TakesOptionsAndReportsEveryFaultOneWay) {
    Parsed good = Parse({"--flag", "--number", "7"});
    EXPECT_TRUE(good.ok);
    EXPECT_TRUE(good.flag);
    EXPECT_EQ(good.number, 7);

    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--help"}, "usage: app"},
        {{"-h"}, "usage: app"},
        {{"--bogus"}, "unknown or incomplete option '--bogus'\nusage: app"},
        {{"--number"}, "unknown or incomplete option '--number'\nusage: app"},
        {{"--number", "x"}, "bad value 'x' for --number"},
        {{"--number", "-3"}, "bad value '-3' for --number"},
        {{"--number", "99999999999"}, "bad value '99999999999' for --number"},
        // An empty value would read as "not given" (an empty folder is the default data folder).
        {{"--number", ""}, "empty value for --number"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        EXPECT_FALSE(p.ok) << c.args[0];
        EXPECT_EQ(p.error, c.error) << c.args[0];
    }
}

TEST(CommandLine, NumbersAreWholeFiniteAndInRange) {
    EXPECT_EQ(CommandLine::Number("2.5", 0, 10), 2.5);
    EXPECT_EQ(CommandLine::Number("1e1", 0, 10), 10.0);
    EXPECT_EQ(CommandLine::Integer("-3", -5, 5), -3);
    EXPECT_EQ(CommandLine::Unsigned("18446744073709551615"), 18446744073709551615ull);
    for (const char* bad : {"", "5abc", " 5", "inf", "nan", "1e300", "-0.5", "11"})
        EXPECT_THROW(CommandLine::Number(bad, 0, 10), std::invalid_argument) << bad;
    // 4294967297 is 2^32 + 1: cut to 32 bits it would be 1 and pass the range check, so the range
    // has to be checked before narrowing.
    for (const char* bad : {"", "5abc", "+1", "1.5", "4294967297", "18446744073709551615", " 1"})
        EXPECT_THROW(CommandLine::Integer(bad, 0, 1 << 20), std::invalid_argument) << bad;
    // 18446744073709551616 is 2^64, one past the largest value accepted above. "-1" must not wrap
    // round to that largest value.
    for (const char* bad : {"-1", "18446744073709551616", "0x10"})
        EXPECT_THROW(CommandLine::Unsigned(bad), std::invalid_argument) << bad;
}

TEST(CommandLine, SizesAreWidthByHeightWithinScreenBounds) {
    EXPECT_EQ(CommandLine::Size("390x844"), std::make_pair(390, 844));
    EXPECT_EQ(CommandLine::Size("16x8192"), std::make_pair(16, 8192));
    for (const char* bad :
         {"", "390", "390x", "x844", "390x844x2", "390x844px", "15x844", "390x8193", "-390x844"})
        EXPECT_THROW(CommandLine::Size(bad), std::invalid_argument) << bad;
}
