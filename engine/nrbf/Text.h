#pragma once
// A canonical text form of a Value, one line per entry, that the C# peer (tests/interop) prints too:
// two graphs are equal exactly when their texts are. Floats are printed as their bits
// ("single 0x3f800000"); strings in double quotes with every byte outside printable ASCII, and
// '"' and '\', as \xHH; a run of null elements in a List<string> as "null", or "null xN" for N > 1.

#include <string>

#include "engine/nrbf/Value.h"

namespace engine::nrbf {

std::string ToText(const Value& value);

}  // namespace engine::nrbf
