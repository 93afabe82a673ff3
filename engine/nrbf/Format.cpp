#include "engine/nrbf/Format.h"

#include <cstring>
#include <initializer_list>

namespace engine::nrbf::format {
namespace {

constexpr std::string_view kGeneric = "System.Collections.Generic.";

// Joins the parts. (Appending, not operator+: GCC 12 at -O3 warns falsely on chains of string +.)
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out.append(part);
    return out;
}

// "[Type, mscorlib, ...]": one assembly-qualified generic argument.
std::string Argument(std::string_view type) {
    return Join({"[", type, ", ", kMscorlib, "]"});
}

std::string StringObjectArguments() {
    return Join({"[", Argument("System.String"), ",", Argument("System.Object"), "]"});
}

}  // namespace

// Returns true when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF); otherwise false and the offset of the first bad byte in `bad`.
bool IsValidUtf8(std::string_view text, std::size_t& bad) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Names and keys are mostly ASCII: skip eight such bytes at a time.
        while (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080u) break;
            i += 8;
        }
        if (i == n) break;
        const unsigned char c = s[i];
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            point = c & 0x07;
        } else {
            bad = i;
            return false;
        }
        if (n - i < length) {
            bad = i;
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                bad = i;
                return false;
            }
            point = (point << 6) | (s[i + k] & 0x3F);
        }
        const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            bad = i;
            return false;
        }
        i += length;
    }
    return true;
}

const char* RecordKindName(std::uint8_t kind) {
    switch (static_cast<RecordKind>(kind)) {
        case RecordKind::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case RecordKind::ClassWithId:
            return "ClassWithId";
        case RecordKind::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordKind::ClassWithMembers:
            return "ClassWithMembers";
        case RecordKind::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordKind::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordKind::BinaryObjectString:
            return "BinaryObjectString";
        case RecordKind::BinaryArray:
            return "BinaryArray";
        case RecordKind::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordKind::MemberReference:
            return "MemberReference";
        case RecordKind::ObjectNull:
            return "ObjectNull";
        case RecordKind::MessageEnd:
            return "MessageEnd";
        case RecordKind::BinaryLibrary:
            return "BinaryLibrary";
        case RecordKind::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordKind::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordKind::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordKind::ArraySingleObject:
            return "ArraySingleObject";
        case RecordKind::ArraySingleString:
            return "ArraySingleString";
        case RecordKind::MethodCall:
            return "MethodCall";
        case RecordKind::MethodReturn:
            return "MethodReturn";
    }
    return "unknown";
}

std::string DictionaryTypeName() {
    return Join({kGeneric, "Dictionary`2", StringObjectArguments()});
}
std::string ComparerTypeName() {
    return Join({kGeneric, "GenericEqualityComparer`1[", Argument("System.String"), "]"});
}
std::string PairTypeName() {
    return Join({kGeneric, "KeyValuePair`2", StringObjectArguments()});
}
std::string PairArrayTypeName() {
    return Join({PairTypeName(), "[]"});
}
std::string IntListTypeName() {
    return Join({kGeneric, "List`1[", Argument("System.Int32"), "]"});
}
std::string StringListTypeName() {
    return Join({kGeneric, "List`1[", Argument("System.String"), "]"});
}

std::string WithoutAssemblyNames(std::string_view typeName) {
    // Brackets nest as: argument list, argument, argument list, ... An argument is
    // "[Type, Assembly]"; a comma directly inside an argument starts its assembly part, which holds
    // no brackets and runs to the argument's closing bracket. A "[]" array suffix is a list bracket.
    std::string out;
    out.reserve(typeName.size());
    std::size_t depth = 0;
    bool skippingAssembly = false;
    for (char c : typeName) {
        if (skippingAssembly) {
            if (c != ']') continue;
            skippingAssembly = false;
        }
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth > 0) --depth;
        } else if (c == ',' && depth > 0 && depth % 2 == 0) {
            skippingAssembly = true;
            continue;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace engine::nrbf::format
