/*
 * Checks, captures and restores one component's save record through the callbacks of its
 * declaration. Restore asks Misfit first, which compares the shape, then a value record's members,
 * then runs the optional check, and the component is written after all of these pass. Reasons
 * travel as strings, where empty means the record fits.
 */
#include "engine/assets/SavedRecord.h"

namespace engine {

namespace {

// "a List<int>", "an int".
std::string WithArticle(const std::string& name) {
    // The first vowel must stand at index 0: "int" gives "an int", while "List<int>" has its first
    // vowel at index 1 and gives "a List<int>".
    return (name.find_first_of("aeiou") == 0 ? "an " : "a ") + name;
}

const nrbf::RecordType* FindType(const std::vector<nrbf::RecordType>& types, const std::string& name) {
    for (const auto& t : types)
        if (t.fullName == name) return &t;
    return nullptr;
}

// Why `record` is not an instance of `type` with every member of its declared kind.
std::string RecordMisfit(const std::vector<nrbf::RecordType>& types, const nrbf::RecordType& type,
                         const nrbf::Record& record, int depth) {
    if (record.type != type.fullName)
        return WithArticle(record.type) + " record, not " + WithArticle(type.fullName);
    // Walks the declared members, so additional members in the record are not reported.
    for (const nrbf::MemberDecl& m : type.members) {
        const nrbf::MemberValue* v = record.Find(m.name);
        if (!v) return type.fullName + " has no member " + m.name;
        switch (m.kind) {
            case nrbf::MemberKind::Int32:
                if (!std::holds_alternative<std::int32_t>(*v)) return m.name + " is not an int32";
                break;
            case nrbf::MemberKind::Single:
                if (!std::holds_alternative<float>(*v)) return m.name + " is not a single";
                break;
            case nrbf::MemberKind::Record: {
                const auto* ref = std::get_if<nrbf::RecordRef>(v);
                // The reference itself may be null, so both the variant and the pointer are tested
                // before the record is followed.
                if (!ref || !*ref) return m.name + " is null, not a " + m.recordType;
                const nrbf::RecordType* nested = FindType(types, m.recordType);
                // The root is checked at depth 0, so a record at depth 9 is still entered but its
                // own nested records are refused. This bounds the recursion.
                if (!nested || depth > 8) return m.name + " is of an undeclared type";
                if (std::string why = RecordMisfit(types, *nested, **ref, depth + 1); !why.empty())
                    return m.name + ": " + why;
                break;
            }
        }
    }
    return {};
}

}  // namespace

std::string SavedRecord::ShapeName() const {
    switch (shape) {
        case SavedShape::BoxedInt:
            return nrbf::KindName(nrbf::Kind::Int32);
        case SavedShape::IntList:
            return nrbf::KindName(nrbf::Kind::Ints);
        case SavedShape::StringList:
            return nrbf::KindName(nrbf::Kind::Strings);
        case SavedShape::Record:
            return recordType;
    }
    return {};
}

nrbf::Value SavedRecord::Capture(const Component& c) const {
    if (when && !when(c)) return nrbf::Null{};
    return capture(c);
}

std::string SavedRecord::ShapeMisfit(const nrbf::Value& record) const {
    const nrbf::Kind expected = shape == SavedShape::BoxedInt     ? nrbf::Kind::Int32
                                : shape == SavedShape::IntList    ? nrbf::Kind::Ints
                                : shape == SavedShape::StringList ? nrbf::Kind::Strings
                                                                  : nrbf::Kind::Record;
    // Null passes for this shape alone; with another shape it fails the kind test below.
    if (shape == SavedShape::StringList && record.isNull()) return {};  // an empty list of names
    if (record.kind() != expected)
        return WithArticle(nrbf::KindName(record.kind())) + " where " + WithArticle(ShapeName()) +
               " is expected";
    // The record's own type must come first in types, with the nested ones after it for FindType.
    if (shape == SavedShape::Record) return RecordMisfit(types, types.front(), *record.AsRecord(), 0);
    return {};
}

std::string SavedRecord::Misfit(const Component& c, const nrbf::Value& record) const {
    // Agrees with Restore, which ignores the record while the flag is false.
    if (when && !when(c)) return {};
    if (std::string why = ShapeMisfit(record); !why.empty()) return why;
    return check ? check(c, record) : std::string{};
}

std::string SavedRecord::Restore(Component& c, const nrbf::Value& record) const {
    if (when && !when(c)) return {};
    if (std::string why = Misfit(c, record); !why.empty()) return why;
    // The callback may read members without testing their kinds, because Misfit has checked them.
    apply(c, record);
    if (restored) restored(c);
    return {};
}

}  // namespace engine
