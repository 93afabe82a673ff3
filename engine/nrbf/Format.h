#pragma once
// The MS-NRBF vocabulary that the reader and the writer share: record kinds, member type tags,
// primitive type tags, and the .NET type names of the save graph's collections.
// Internal to engine/nrbf; callers use Reader.h and Writer.h.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::nrbf::format {

// RecordTypeEnumeration (MS-NRBF 2.1.2.1). Only these appear in a save; the rest are rejected.
enum class RecordKind : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};
const char* RecordKindName(std::uint8_t kind);  // "ClassWithId", ..., or "unknown"

// BinaryTypeEnumeration (2.1.2.2): how a member's type is described.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// PrimitiveTypeEnumeration (2.1.2.3), the two that the save graph uses.
enum class PrimitiveType : std::uint8_t { Int32 = 8, Single = 11 };

// BinaryArrayTypeEnumeration (2.4.1.1): only single-dimensional, zero-based arrays are used.
constexpr std::uint8_t kArraySingle = 0;

// ---- .NET type names --------------------------------------------------------------------------

inline constexpr std::string_view kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Full names as the reference serializer writes them (generic arguments assembly-qualified).
std::string DictionaryTypeName();  // Dictionary`2[[System.String, ...],[System.Object, ...]]
std::string ComparerTypeName();    // GenericEqualityComparer`1[[System.String, ...]]
std::string PairTypeName();        // KeyValuePair`2[[System.String, ...],[System.Object, ...]]
std::string PairArrayTypeName();   // PairTypeName() + "[]"
std::string IntListTypeName();     // List`1[[System.Int32, ...]]
std::string StringListTypeName();  // List`1[[System.String, ...]]

// A type name with the assembly part of every generic argument removed, so that names written by
// .NET Framework, .NET and Mono compare equal: "List`1[[System.Int32, mscorlib, ...]]" gives
// "List`1[[System.Int32]]".
std::string WithoutAssemblyNames(std::string_view typeName);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF); otherwise false, with the offset of the first bad byte in `bad`.
bool IsValidUtf8(std::string_view text, std::size_t& bad);

// Member names of the collections, in the order the reference serializer writes them.
inline constexpr std::string_view kDictionaryVersion = "Version";
inline constexpr std::string_view kDictionaryComparer = "Comparer";
inline constexpr std::string_view kDictionaryHashSize = "HashSize";
inline constexpr std::string_view kDictionaryPairs = "KeyValuePairs";
inline constexpr std::string_view kPairKey = "key";
inline constexpr std::string_view kPairValue = "value";
inline constexpr std::string_view kListItems = "_items";
inline constexpr std::string_view kListSize = "_size";
inline constexpr std::string_view kListVersion = "_version";

}  // namespace engine::nrbf::format
