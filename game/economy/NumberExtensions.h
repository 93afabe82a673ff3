#pragma once
// The game's short number format, used with a "$" in front by the currency label and the upgrade
// prices.

#include <cstdint>
#include <string>

namespace hayride::NumberExtensions {

// Below 1,000 (negatives included) the whole number with comma groups ("-1,234"); from 1,000 the
// thousands with "k" and from 1,000,000 the millions with "M", with at most two decimals ("1.23k")
// or, from 100,000 and from 100,000,000, at most one ("123.5k"). Trailing zeros and a trailing point
// are dropped. Decimals are rounded half away from zero on the quotient's 15-significant-digit
// decimal form, which may carry into the whole part (9,999 gives "10k", 999,999 gives "1000k").
std::string AddSuffix(std::int64_t number);

}  // namespace hayride::NumberExtensions
