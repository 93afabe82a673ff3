#pragma once
// Writes the save graph as an MS-NRBF stream laid out the way the reference .NET BinaryFormatter
// lays it out, so that .NET and Mono read it back with equal values:
// - Dictionary<string, object> through Version, Comparer (one shared
//   GenericEqualityComparer`1[System.String] object), HashSize and KeyValuePairs (an array of inline
//   KeyValuePair`2 structs); an empty map without KeyValuePairs, as .NET writes a dictionary that
//   never allocated storage. Version is the entry count and HashSize the bucket count that a fresh
//   .NET Dictionary reaches after that many insertions;
// - List<T> through _items (an Int32 or String array), _size and _version; a List<string>'s null
//   elements as ObjectNull, a run of them as ObjectNullMultiple256 or, from 256 on, ObjectNullMultiple;
// - a boxed int32 as an inline MemberPrimitiveTyped, null as ObjectNull;
// - the schema's records as ClassWithMembersAndTypes under one BinaryLibrary named
//   Schema::libraryName, a record member as a reference to a record written later;
// - object ids breadth-first from 1 (inline structs negative), full metadata once per type and
//   ClassWithId after, equal strings written once and referenced after.
// Deterministic: the same graph always gives the same bytes. Deviation from .NET, which is free to
// differ here: a list's _items is exactly _size long (no spare capacity).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/nrbf/Error.h"
#include "engine/nrbf/Schema.h"
#include "engine/nrbf/StreamPieces.h"
#include "engine/nrbf/Value.h"

namespace engine::nrbf {

// Deepest nesting of maps and records that the writer accepts; the same as the reader's default.
inline constexpr int kMaxWriteDepth = 64;

// Writes `root`, which must be a Map. Fails (offset 0, a message naming the path of the fault, e.g.
// `root["player"]["PlayerMovement"]`) when the graph holds a record that the schema does not
// describe, a duplicate map key, a string that is not UTF-8, nesting deeper than kMaxWriteDepth, or
// when the stream would be larger than kMaxStreamBytes, the most its readers take from a file.
Result<std::vector<std::uint8_t>> Write(const Value& root, const Schema& schema);
// The same stream written into `out`, replacing what it held and reusing its storage: a writer that
// writes again and again (the save, the bench) keeps one buffer that already fits, and the int
// arrays go straight into it. On failure `out` is left empty.
std::optional<Error> WriteInto(const Value& root, const Schema& schema, std::vector<std::uint8_t>& out);
// The same stream as pieces: the records written into `out`'s storage, the int arrays left where
// they are in the graph and referred to, so that no list is copied (a file is written from the
// pieces). `out` is valid while `root` is alive and unchanged. On failure `out` is left empty.
std::optional<Error> WritePieces(const Value& root, const Schema& schema, StreamPieces& out);

// The bucket count of a .NET Dictionary after `count` insertions into a new one (0 for none).
std::int32_t DotNetHashSize(std::size_t count);

}  // namespace engine::nrbf
