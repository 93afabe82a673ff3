#pragma once
// The JSON form of a save file, for the hayride-save tool (docs/save-tool.md):
//
//   {"entities": {"<entity id>": {"<component key>": <record>, ...}, ...}}
//
// where a record is null, an integer (a boxed int32), {"type": "List<int>", "items": [...]},
// {"type": "List<string>", "items": [...]} (strings, and null for a null element), or a class
// record {"type": "<full type name>",
// "<member>": <value>, ...} with its members in the schema's order. An int32 member is an integer,
// a single member a number in the shortest form that reads back as the same float ("Infinity",
// "-Infinity" and "NaN:0x7fc00000" with its bits for the values JSON has no number for), a record
// member an object as above or null. Objects keep their order (the save's insertion order).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/nrbf/Error.h"
#include "engine/nrbf/Schema.h"
#include "engine/nrbf/Value.h"
#include "game/saving/SaveRead.h"

namespace hayride::savejson {

using Json = nlohmann::ordered_json;

// The problems that make `root` something other than a save of the game's shape (the game's own
// check, game/saving/SaveRead.h).
using saveread::CheckShape;

// The most null elements of string lists that the JSON form shows: a file may hold billions in a
// few bytes, each a value of its own in JSON. The game writes none.
constexpr std::size_t kMaxSaveJsonNulls = std::size_t{1} << 20;
// Why a save of the game's shape has no JSON form (more nulls than kMaxSaveJsonNulls), or empty.
std::string CheckShown(const engine::nrbf::Value& root);

// The JSON form of a save of the game's shape (CheckShape and CheckShown give no problem).
Json ToJson(const engine::nrbf::Value& root);

// Bounds of the JSON form inside a component record, far above what a record needs (four levels,
// four fields): a hostile document fails at once instead of growing a huge value to convert.
constexpr int kMaxSaveJsonDepth = 16;
constexpr std::size_t kMaxSaveJsonFields = 64;

// The save graph of a JSON document's text, checked against the schema, in time and memory linear in
// the text; an Error (offset 0) names the JSON path of the first fault (invalid JSON, a key that
// appears twice, a record the schema does not allow, a bound above exceeded).
engine::nrbf::Result<engine::nrbf::Value> Parse(std::string_view text, const engine::nrbf::Schema& schema);
// The same for a parsed document.
engine::nrbf::Result<engine::nrbf::Value> FromJson(const Json& document, const engine::nrbf::Schema& schema);

// The shortest decimal text that reads back as `value` ("1.1", "-0.0", "1e-45"); not for NaN or
// infinities.
std::string ShortestFloatText(float value);

}  // namespace hayride::savejson
