#pragma once
// The caller's class record types: the only class types, besides the .NET collections of the save
// graph, that the reader accepts and the writer writes. The engine names no game type; the game
// passes its schema (game/saving/SaveRecords.h).

#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

enum class MemberKind {
    Int32,   // System.Int32
    Single,  // System.Single (float)
    Record,  // a reference to a record of another schema type, or null
};
const char* MemberKindName(MemberKind kind);  // "int32", "single", "record"

struct MemberDecl {
    std::string name;
    MemberKind kind = MemberKind::Int32;
    std::string recordType;  // for MemberKind::Record: the full name of the referenced type
};

struct RecordType {
    std::string fullName;             // e.g. "CapacityUpgradeManager+SaveData"
    std::vector<MemberDecl> members;  // in declared order, which is also the serialised order
};

struct Schema {
    // The BinaryLibrary name that the writer records for these types. The reader accepts any name.
    std::string libraryName;
    std::vector<RecordType> types;

    // The type named `fullName`, or nullptr.
    const RecordType* Find(std::string_view fullName) const;
};

}  // namespace engine::nrbf
