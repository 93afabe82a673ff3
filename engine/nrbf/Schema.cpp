/*
 * Gives the member kinds their words for messages and looks up the caller's record types by exact,
 * case-sensitive name, scanning in order so that the first match wins.
 */
#include "engine/nrbf/Schema.h"

namespace engine::nrbf {

const char* MemberKindName(MemberKind kind) {
    switch (kind) {
        case MemberKind::Int32:
            return "int32";
        case MemberKind::Single:
            return "single";
        case MemberKind::Record:
            return "record";
    }
    return "?";
}

const RecordType* Schema::Find(std::string_view fullName) const {
    for (const RecordType& type : types) {
        if (type.fullName == fullName) return &type;
    }
    return nullptr;
}

}  // namespace engine::nrbf
