/*
 * Walks the arguments once and turns every rejection into a single error text. Parse hands each
 * argument to the app's callback, which asks Is for a name and passes the value to one of the
 * strict converters. Those report bad text by throwing, and Parse builds the message from option_
 * and value_, which Is left behind.
 */
#include "apps/common/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace hayride::app {

bool CommandLine::Is(std::string_view name, std::string& value) {
    // An option in last place has no value to take, so it counts as no match and Parse reports it
    // as unknown or incomplete.
    if (option_ != name || index_ + 1 >= argc_) return false;
    // Advancing index_ makes Parse's loop skip the value.
    value = value_ = argv_[++index_];
    // Apps read an empty option as one not given: `--data-dir ""` would quietly mean the default.
    if (value.empty()) throw std::invalid_argument("empty");
    return true;
}

double CommandLine::Number(const std::string& text, double low, double high) {
    // strtod would skip leading blanks itself, so they are refused first.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) throw std::invalid_argument(text);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // "5x" stops short of the end, and "1e999" overflows to infinity; both are refused.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < low || value > high)
        throw std::invalid_argument(text);
    return value;
}

long long CommandLine::Integer(const std::string& text, long long low, long long high) {
    long long value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports overflow as a failure and takes no leading plus, so "+5" is refused.
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || value < low ||
        value > high)
        throw std::invalid_argument(text);
    return value;
}

unsigned long long CommandLine::Unsigned(const std::string& text) {
    unsigned long long value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(text);
    return value;
}

std::pair<int, int> CommandLine::Size(const std::string& text) {
    int w = 0, h = 0;
    char tail = 0;
    // The extra %c detects trailing text: "800x600" fills two fields, "800x600p" fills three and
    // is refused.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192)
        throw std::invalid_argument("size");
    return {w, h};
}

bool CommandLine::Parse(const std::function<bool(CommandLine&)>& take, const char* usage,
                        std::string& error) {
    for (index_ = 1; index_ < argc_; ++index_) {
        option_ = argv_[index_];
        value_.clear();
        if (Is("--help") || Is("-h")) {
            error = usage;
            return false;
        }
        try {
            if (!take(*this)) {
                error = "unknown or incomplete option '" + option_ + "'\n" + usage;
                return false;
            }
        } catch (const std::invalid_argument&) {
            error =
                value_.empty() ? "empty value for " + option_ : "bad value '" + value_ + "' for " + option_;
            return false;
        } catch (const std::out_of_range&) {
            error = "bad value '" + value_ + "' for " + option_;
            return false;
        }
    }
    return true;
}

}  // namespace hayride::app
