/*
 * Turns whole numbers into short labels by picking a unit and a number of decimals from the size,
 * then rounding on decimal digits instead of on the binary value. Numbers below 1,000 bypass the
 * rounding and only get comma groups.
 */
#include "game/economy/NumberExtensions.h"

#include <cstdio>
#include <cstdlib>

namespace hayride::NumberExtensions {

namespace {

// A positive value with at most `decimals` decimals. The value is first written with 15 significant
// digits, as a 64-bit float's short decimal form has, and that form is rounded: so 1,005 / 1,000,
// stored just below 1.005, still gives 1.01.
std::string Decimals(double value, int decimals) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);  // d.dddddddddddddde±x
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    // The exponent gives the length of the whole part: 12.345 is written with e+01, so two digits
    // stand before the point.
    int wholeDigits = std::atoi(p + 1) + 1;  // the value is at least 1
    size_t keep = static_cast<size_t>(wholeDigits + decimals);
    if (keep < digits.size()) {
        bool up = digits[keep] >= '5';
        digits.resize(keep);
        // Carries the rounding leftwards through nines. For 999.999 with one decimal, 9999 becomes
        // 0000 with a carry left over, and the inserted 1 makes the whole part 1000.
        for (size_t i = keep; up && i-- > 0;) {
            up = digits[i] == '9';
            digits[i] = up ? '0' : static_cast<char>(digits[i] + 1);
        }
        if (up) {
            digits.insert(digits.begin(), '1');
            ++wholeDigits;
        }
    }
    // Only values from 1e15 up need these zeros, as 15 digits cover anything smaller.
    if (digits.size() < static_cast<size_t>(wholeDigits))
        digits.resize(static_cast<size_t>(wholeDigits), '0');
    std::string whole = digits.substr(0, static_cast<size_t>(wholeDigits));
    std::string fraction = digits.substr(static_cast<size_t>(wholeDigits));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? whole : whole + "." + fraction;
}

std::string Grouped(std::int64_t number) {
    // Negating in unsigned arithmetic keeps the lowest 64-bit value from overflowing.
    std::uint64_t magnitude =
        number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::string plain = std::to_string(magnitude);
    std::string out = number < 0 ? "-" : "";
    for (size_t i = 0; i < plain.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three; the test on i
        // prevents a leading one.
        if (i > 0 && (plain.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(plain[i]);
    }
    return out;
}

}  // namespace

std::string AddSuffix(std::int64_t number) {
    const double value = static_cast<double>(number);
    // The largest threshold comes first, since the first match decides. Negative numbers fall
    // through to Grouped, so Decimals only sees values of at least 1.
    if (number >= 100'000'000) return Decimals(value / 1'000'000.0, 1) + "M";
    if (number >= 1'000'000) return Decimals(value / 1'000'000.0, 2) + "M";
    if (number >= 100'000) return Decimals(value / 1'000.0, 1) + "k";
    if (number >= 1'000) return Decimals(value / 1'000.0, 2) + "k";
    return Grouped(number);
}

}  // namespace hayride::NumberExtensions
