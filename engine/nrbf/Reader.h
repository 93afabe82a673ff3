#pragma once
// Reads an MS-NRBF stream (the .NET BinaryFormatter format) holding the save graph: a root
// Dictionary<string, object> whose values are null, boxed int32, List<int>, List<string>, nested
// dictionaries, or class records of the caller's schema.
//
// The reader is strict and safe:
// - it accepts only the record kinds and type shapes that this graph uses, and only class types of
//   the schema (it never creates a type that the file names);
// - every count and length is bounded by what is left of the input, nesting is bounded by
//   ReadLimits::maxDepth, and the size of the resulting graph by ReadLimits::maxExpansion times the
//   input's size, so hostile input cannot make it hang or allocate without bound;
// - it accepts what any conforming writer may vary: object id order, metadata reuse (ClassWithId),
//   library records anywhere, null runs, both forms of a serialised Dictionary (with and without
//   KeyValuePairs), and referenced or inline member records;
// - a corrupt or unexpected stream gives an Error saying what is wrong and at which byte offset.
//   Nothing is thrown.
// Floats come back bit for bit. Strings must be valid UTF-8.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/nrbf/Error.h"
#include "engine/nrbf/Schema.h"
#include "engine/nrbf/Value.h"

namespace engine::nrbf {

struct ReadLimits {
    // Deepest nesting of maps and records (and of inline records while parsing).
    int maxDepth = 64;
    // The graph may take at most this many bytes per input byte (counting its entries, elements,
    // strings and records), plus a small constant: shared references could otherwise multiply a
    // small file into a huge graph.
    std::size_t maxExpansion = 16;
};

// The largest stream a caller should read from a file: a thousand times the largest save the game
// writes (tens of KB after many levels), yet with the graph's bound of maxExpansion times its input,
// the worst file still fits in a phone's memory.
constexpr std::size_t kMaxStreamBytes = std::size_t{32} << 20;

// Reads one stream whose root is a string-to-object map. `bytes` is the whole stream; anything after
// its MessageEnd record is an error.
Result<Value> Read(std::span<const std::uint8_t> bytes, const Schema& schema, const ReadLimits& limits = {});

}  // namespace engine::nrbf
