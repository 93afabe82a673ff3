#pragma once
// Walks an app's arguments the way every app reports them: "--help" gives the usage, an option the
// app does not take (or one missing its value) is "unknown or incomplete option", an empty value is
// "empty value for --option" (whatever the option: an empty path would read as none given), and a
// value the app's parse rejects (std::invalid_argument, std::out_of_range) is "bad value 'V' for
// --option".

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace hayride::app {

class CommandLine {
public:
    CommandLine(int argc, char** argv) : argc_(argc), argv_(argv) {}

    // Whether the current argument is the flag `name`.
    bool Is(std::string_view name) const { return option_ == name; }
    // Whether the current argument is option `name` with a value, which it consumes into value_; an
    // empty value throws std::invalid_argument, which Parse reports.
    bool Is(std::string_view name, std::string& value);

    // Strict values: the whole text is one number in [low, high] (finite for Number: no "inf", "nan",
    // trailing characters, leading blanks or signs where none belong); otherwise std::invalid_argument,
    // which Parse reports as a bad value.
    static double Number(const std::string& text, double low, double high);
    static long long Integer(const std::string& text, long long low, long long high);
    static unsigned long long Unsigned(const std::string& text);
    // A window or frame size "WxH" in pixels, each side in [16, 8192]; otherwise std::invalid_argument.
    static std::pair<int, int> Size(const std::string& text);

    // Calls take for every argument; take returns false for one it does not know. False (with
    // error set) on --help, an unknown option or a bad value.
    bool Parse(const std::function<bool(CommandLine&)>& take, const char* usage, std::string& error);

private:
    int argc_;
    char** argv_;
    int index_ = 0;
    std::string option_;
    std::string value_;
};

}  // namespace hayride::app
