// Sections:
//   1. Validation   the graph against the schema, before a byte is written
//   2. HashSize     .NET's Dictionary bucket growth
//   3. Output       little-endian bytes and length-prefixed strings
//   4. Writer       breadth-first layout of objects, as the reference serializer does it
//   5. Write        the entry point
#include "engine/nrbf/Writer.h"

#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/nrbf/Format.h"
#include "engine/nrbf/Reader.h"

namespace engine::nrbf {
namespace {

using format::BinaryType;
using format::PrimitiveType;
using format::RecordKind;

// ---- 1. Validation ---------------------------------------------------------------------------

class Validator {
public:
    explicit Validator(const Schema& schema) : schema_(schema) {}

    // Walks the graph depth first and stops at the first failure. The root is at depth 0, and each
    // map value or referenced record is one level deeper. On failure the path is left as it stood,
    // since the message has already been made from it.
    bool CheckValue(const Value& value, int depth, std::string& path) {
        // Tested before going further down, which also bounds the recursion of this walk. A value
        // at exactly kMaxWriteDepth still passes.
        if (depth > kMaxWriteDepth)
            return Fail(path, "nesting deeper than " + std::to_string(kMaxWriteDepth) + " levels");
        switch (value.kind()) {
            case Kind::Null:
            case Kind::Int32:
                return true;
            case Kind::Ints:
                return CheckCount(value.AsIntList()->size(), path);
            case Kind::Strings: {
                const StringList& list = *value.AsStringList();
                // Run positions are checked against the number of strings, not against the whole
                // length with nulls.
                if (!CheckNulls(*value.StringListNulls(), list.size(), path)) return false;
                for (std::size_t i = 0; i < list.size(); ++i) {
                    if (!CheckString(list[i], path, i)) return false;
                }
                return true;
            }
            case Kind::Dictionary:
                return CheckMap(*value.AsMap(), depth, path);
            case Kind::Record:
                return CheckRecord(*value.AsRecord(), nullptr, depth, path);
        }
        return true;
    }

    // Holds a message only after a check has returned false.
    const std::string& failure() const { return failure_; }

private:
    // Returns false so that a check can record its failure and give up in one statement.
    bool Fail(const std::string& path, const std::string& message) {
        failure_ = path + ": " + message;
        return false;
    }

    // The path is built in place as the walk goes, and an element's index only for a failure: a
    // write that passes allocates nothing here once the path has grown to its longest.
    bool CheckString(const std::string& s, const std::string& path,
                     std::optional<std::size_t> element = std::nullopt) {
        std::size_t bad = 0;
        if (format::IsValidUtf8(s, bad)) return true;
        return Fail(element ? path + "[" + std::to_string(*element) + "]" : path,
                    "string is not valid UTF-8 (byte " + std::to_string(bad) + ")");
    }

    bool CheckCount(std::size_t count, const std::string& path) {
        // The writer casts counts to int32, so a larger one would come out negative or cut short.
        if (count <= 0x7FFFFFFF) return true;
        return Fail(path, std::to_string(count) + " elements are more than a .NET collection holds");
    }

    // The null runs of a List<string> of `strings` strings, and the whole list's length.
    bool CheckNulls(const NullRuns& nulls, std::size_t strings, const std::string& path) {
        std::size_t count = strings;
        for (std::size_t i = 0; i < nulls.size(); ++i) {
            const NullRun& run = nulls[i];
            // The writer meets the runs in one pass beside the strings, so each must start after
            // the one before. With two strings and runs {2, 1}, {0, 1}, the second would never be
            // reached: the array would announce four elements and hold three.
            if (run.count == 0 || run.before > strings || (i > 0 && run.before <= nulls[i - 1].before))
                return Fail(path, "null run " + std::to_string(i) + " (" + std::to_string(run.count) +
                                      " before string " + std::to_string(run.before) +
                                      ") is empty, out of order or past the strings");
            // Summed as size_t. The check of the total also ensures that each single run fits the
            // int32 that WriteNulls may write.
            count += run.count;
        }
        return CheckCount(count, path);
    }

    bool CheckMap(const Map& map, int depth, std::string& path) {
        if (!CheckCount(map.size(), path)) return false;
        for (const MapEntry& entry : map) {  // a Map holds each key once
            // The path grows by one step for the entry, as in root["key"], and is cut back to this
            // length before the next one.
            const std::size_t length = path.size();
            path += "[\"";
            path += entry.key;
            path += "\"]";
            // The key is checked with its own step already on the path, so a bad key is reported
            // under itself.
            if (!CheckString(entry.key, path)) return false;
            if (!CheckValue(entry.value, depth + 1, path)) return false;
            path.resize(length);
        }
        return true;
    }

    // expectedType is null for a record held by a map, which may be of any type in the schema; a
    // record held by a member must have the type declared for that member.
    bool CheckRecord(const Record& record, const std::string* expectedType, int depth, std::string& path) {
        // Repeated here because nested records come straight from this method, not through
        // CheckValue.
        if (depth > kMaxWriteDepth)
            return Fail(path, "nesting deeper than " + std::to_string(kMaxWriteDepth) + " levels");
        if (expectedType && record.type != *expectedType) {
            return Fail(path, "a record of type '" + record.type + "' where the schema expects '" +
                                  *expectedType + "'");
        }
        const RecordType* type = schema_.Find(record.type);
        // WriteRecord looks the type up again and dereferences the result without a test, relying
        // on this check.
        if (!type) return Fail(path, "record type '" + record.type + "' is not in the schema");
        // Equal counts are what let the loop below index both member lists with one i.
        if (record.members.size() != type->members.size()) {
            return Fail(path, "'" + record.type + "' has " + std::to_string(record.members.size()) +
                                  " members, the schema " + std::to_string(type->members.size()));
        }
        for (std::size_t i = 0; i < type->members.size(); ++i) {
            const MemberDecl& declared = type->members[i];
            const Member& member = record.members[i];
            const std::size_t length = path.size();
            path += '.';
            path += member.name;
            // Names must match in order as well. The stream carries them once for a type and then
            // bare values, so swapped members would be read under each other's names.
            if (member.name != declared.name) {
                return Fail(path, "member " + std::to_string(i + 1) + " of '" + record.type +
                                      "' should be '" + declared.name + "'");
            }
            // These are the positions of std::int32_t, float and RecordRef in MemberValue; a
            // change in the variant's order must be made here too.
            const std::size_t expectedIndex = declared.kind == MemberKind::Int32    ? 0
                                              : declared.kind == MemberKind::Single ? 1
                                                                                    : 2;
            if (member.value.index() != expectedIndex) {
                return Fail(path, std::string("the schema declares it ") + MemberKindName(declared.kind));
            }
            // A null reference is valid for any member declared as a record, and there is nothing
            // below it to check.
            if (const RecordRef* ref = std::get_if<RecordRef>(&member.value); ref && *ref) {
                if (!CheckRecord(**ref, &declared.recordType, depth + 1, path)) return false;
            }
            path.resize(length);
        }
        return true;
    }

    const Schema& schema_;
    std::string failure_;
};

// ---- 2. HashSize -----------------------------------------------------------------------------

// .NET's HashHelpers: a table of primes, then the next prime p with (p - 1) % 101 != 0.
constexpr std::int32_t kPrimes[] = {
    3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
    107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
    919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
    7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
    52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
    389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
// The cap that DotNetHashSize puts on a doubled size.
constexpr std::int64_t kMaxPrimeArrayLength = 0x7FEFFFFD;

// Trial division by odd numbers up to the square root. d is 64 bits wide, so d * d does not
// overflow for the sizes tried here.
bool IsPrime(std::int64_t n) {
    if ((n & 1) == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) return false;
    }
    return true;
}

// Gives the first table prime not below min, so 6 gives 7 and 14 gives 17. Beyond the table it
// searches upwards, and if it finds nothing below 0x7FFFFFFF it returns min itself.
std::int64_t GetPrime(std::int64_t min) {
    for (std::int32_t p : kPrimes) {
        if (p >= min) return p;
    }
    // Setting the low bit starts at an odd number, and steps of two skip the even ones.
    for (std::int64_t i = min | 1; i < 0x7FFFFFFF; i += 2) {
        if (IsPrime(i) && (i - 1) % 101 != 0) return i;
    }
    return min;
}

// ---- 3. Output -------------------------------------------------------------------------------

// Where the bytes go: into a caller's vector, the int arrays copied straight in (WriteInto), or
// into pieces, the int arrays kept as views into the graph (WritePieces, and Write, which then copies
// the pieces once into an output allocated at its exact size: no zero-fill, no regrowth). The views
// live as long as the graph, which outlives the write.
class Output {
public:
    // Without pieces_, Int32s copies its values into the same vector as everything else.
    explicit Output(std::vector<std::uint8_t>& direct) : bytes_(direct) { bytes_.clear(); }
    // Records go straight into the pieces' own vector. clear() empties that vector but does not
    // replace it, so the reference in bytes_ stays good.
    explicit Output(StreamPieces& pieces) : bytes_(pieces.records()), pieces_(&pieces) { pieces.clear(); }
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void Kind(RecordKind kind) { U8(static_cast<std::uint8_t>(kind)); }
    // Shifts give the low byte first whatever the machine's own byte order: 1 is written as 01 00
    // 00 00.
    void I32(std::int32_t v) {
        const auto bits = static_cast<std::uint32_t>(v);
        const std::size_t at = bytes_.size();
        bytes_.resize(at + 4);
        bytes_[at] = static_cast<std::uint8_t>(bits);
        bytes_[at + 1] = static_cast<std::uint8_t>(bits >> 8);
        bytes_[at + 2] = static_cast<std::uint8_t>(bits >> 16);
        bytes_[at + 3] = static_cast<std::uint8_t>(bits >> 24);
    }
    void F32(float v) { I32(std::bit_cast<std::int32_t>(v)); }
    // The prefix is the length in bytes, seven bits at a time from the lowest, with the top bit
    // set while more follow. A length of 300 gives 0xAC 0x02: 300 & 0x7F is 0x2C, marked with
    // 0x80, and 300 >> 7 is 2. The loop runs at least once, so an empty string still writes its
    // single zero byte.
    void String(std::string_view s) {
        auto length = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            U8(b);
        } while (length);
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    void Int32s(const IntList& values) {
        // On a little-endian machine the list's memory already has the stream's byte order and can
        // be used as it lies. Elsewhere each value is converted, and the bytes go among the
        // records even when writing pieces.
        if constexpr (std::endian::native == std::endian::little) {
            const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(values.data()),
                                                      values.size() * sizeof(std::int32_t));
            if (pieces_) {
                // The view takes its place at the current end of the records, so this call must
                // come right after the array's header and before any later record.
                pieces_->AddView(bytes);
            } else {
                bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
            }
        } else {
            for (std::int32_t v : values) I32(v);
        }
    }

private:
    std::vector<std::uint8_t>& bytes_;  // the output, or the pieces' records
    StreamPieces* pieces_ = nullptr;
};

// ---- 4. Writer -------------------------------------------------------------------------------

// An object that has its id and waits for its turn (breadth-first, as the reference serializer).
struct Pending {
    // A map or list is several objects in the stream: a map refers to its comparer and its array
    // of pairs, a list to its array of items. Each has its own id and its own turn in the queue.
    enum class What : std::uint8_t {
        Map,
        Comparer,
        PairArray,
        IntList,
        IntArray,
        StringList,
        StringArray,
        Record
    };
    What what = What::Map;
    std::int32_t id = 0;
    const void* data = nullptr;  // the Map, IntList, Record, or the Value holding a List<string>
};

// MemberTypeInfo of one member. The names are views into the collection names below or the
// caller's schema, both of which outlive a write.
struct MemberType {
    std::string_view name;
    BinaryType type;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive, PrimitiveArray
    std::string_view className = {};                 // SystemClass, Class
};

// A class type as written: its name and members.
struct Layout {
    std::string_view typeName;
    std::vector<MemberType> members;
    // Set for the caller's record types. ClassHeader then uses the record kind that ends with a
    // library id; the .NET types are written as system classes without one.
    bool gameType = false;
};

// The layouts of the .NET collections, built once: their names are long and every write uses them.
struct CollectionLayouts {
    // The names must stay declared before the layouts. Members are initialised in declaration
    // order, and the layouts below hold views into these strings.
    const std::string dictionaryName = format::DictionaryTypeName();
    const std::string comparerName = format::ComparerTypeName();
    const std::string pairName = format::PairTypeName();
    const std::string pairArrayName = format::PairArrayTypeName();
    const std::string intListName = format::IntListTypeName();
    const std::string stringListName = format::StringListTypeName();

    // An empty dictionary is written without the pairs member. Its member list therefore differs,
    // and it needs metadata of its own.
    const Layout emptyMap = DictionaryLayout(false);
    const Layout map = DictionaryLayout(true);
    // The comparer has no members, so its class header is the whole object.
    const Layout comparer{comparerName, {}};
    const Layout pair{pairName,
                      {{format::kPairKey, BinaryType::String}, {format::kPairValue, BinaryType::Object}}};
    const Layout intList = ListLayout(intListName, BinaryType::PrimitiveArray);
    const Layout stringList = ListLayout(stringListName, BinaryType::StringArray);

    static const CollectionLayouts& Get() {
        // Built on first use and kept until the program ends, so the views inside the layouts
        // never outlive their strings.
        static const CollectionLayouts layouts;
        return layouts;
    }

private:
    CollectionLayouts() = default;

    // The member order here is the order in which WriteMap writes the values; the two must change
    // together.
    Layout DictionaryLayout(bool withPairs) const {
        Layout layout{
            dictionaryName,
            {{format::kDictionaryVersion, BinaryType::Primitive},
             {format::kDictionaryComparer, BinaryType::SystemClass, PrimitiveType::Int32, comparerName},
             {format::kDictionaryHashSize, BinaryType::Primitive}}};
        if (withPairs) {
            layout.members.push_back(
                {format::kDictionaryPairs, BinaryType::SystemClass, PrimitiveType::Int32, pairArrayName});
        }
        return layout;
    }

    // WriteList writes its values in this member order: the items reference, the size, the
    // version.
    static Layout ListLayout(std::string_view name, BinaryType items) {
        return {name,
                {{format::kListItems, items},
                 {format::kListSize, BinaryType::Primitive},
                 {format::kListVersion, BinaryType::Primitive}}};
    }
};

// Copies no text: the type and member names are views into the schema, which must stay alive and
// unchanged until the write is over.
Layout RecordLayout(const RecordType& type) {
    Layout layout{type.fullName, {}, true};
    for (const MemberDecl& declared : type.members) {
        switch (declared.kind) {
            case MemberKind::Int32:
                layout.members.push_back({declared.name, BinaryType::Primitive, PrimitiveType::Int32});
                break;
            case MemberKind::Single:
                layout.members.push_back({declared.name, BinaryType::Primitive, PrimitiveType::Single});
                break;
            case MemberKind::Record:
                layout.members.push_back(
                    {declared.name, BinaryType::Class, PrimitiveType::Int32, declared.recordType});
                break;
        }
    }
    return layout;
}

class Writer {
public:
    // `out` is a std::vector<std::uint8_t> or StreamPieces that the stream replaces.
    template <class Out>
    Writer(const Schema& schema, Out& out) : schema_(schema), out_(out), types_(CollectionLayouts::Get()) {}

    // Writes one stream and may run only once on a Writer, since the ids, the queue and the
    // strings already met are not reset.
    void WriteStream(const Map& root) {
        out_.Kind(RecordKind::SerializedStreamHeader);
        out_.I32(1);   // root id
        out_.I32(-1);  // header id
        out_.I32(1);   // major version
        out_.I32(0);   // minor version
        // The first id given out is 1, the root id that the header has just named, so nothing may
        // take an id before this call.
        Schedule(Pending::What::Map, &root);
        // Breadth-first: the queue grows as objects are met, each written in its turn.
        for (std::size_t next = 0; next < queue_.size(); ++next) WriteObject(Pending(queue_[next]));
        out_.Kind(RecordKind::MessageEnd);
    }

private:
    // Gives the id at once, so that a record can refer to the object before it is written. The
    // pointer is kept until the object's turn comes, so it must point into the graph and not at a
    // temporary.
    std::int32_t Schedule(Pending::What what, const void* data) {
        const std::int32_t id = nextId_++;
        queue_.push_back({what, id, data});
        return id;
    }

    void Reference(std::int32_t id) {
        out_.Kind(RecordKind::MemberReference);
        out_.I32(id);
    }

    // The item is a copy made by WriteStream, because scheduling more objects may reallocate
    // queue_ while this one is still in use.
    void WriteObject(const Pending& p) {
        switch (p.what) {
            case Pending::What::Map:
                WriteMap(p.id, *static_cast<const Map*>(p.data));
                break;
            case Pending::What::Comparer:
                WriteComparer(p.id);
                break;
            case Pending::What::PairArray:
                WritePairArray(p.id, *static_cast<const Map*>(p.data));
                break;
            case Pending::What::IntList:
                WriteList(p.id, Pending::What::IntArray, static_cast<const IntList*>(p.data)->size(), p.data);
                break;
            case Pending::What::StringList:
                // Carries the Value rather than its StringList, since the null runs lie beside the
                // strings and are needed again for the array.
                WriteList(p.id, Pending::What::StringArray, WholeLength(*static_cast<const Value*>(p.data)),
                          p.data);
                break;
            case Pending::What::IntArray: {
                const auto& list = *static_cast<const IntList*>(p.data);
                out_.Kind(RecordKind::ArraySinglePrimitive);
                out_.I32(p.id);
                out_.I32(static_cast<std::int32_t>(list.size()));
                out_.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
                // The element type is given once in the header above, so the integers follow bare,
                // with no record for each.
                out_.Int32s(list);
                break;
            }
            case Pending::What::StringArray: {
                const Value& value = *static_cast<const Value*>(p.data);
                const StringList& list = *value.AsStringList();
                const NullRuns& nulls = *value.StringListNulls();
                out_.Kind(RecordKind::ArraySingleString);
                out_.I32(p.id);
                // Counts elements, not records: one null record can stand for many of them.
                out_.I32(static_cast<std::int32_t>(WholeLength(value)));
                auto run = nulls.begin();
                // The extra step at list.size() writes a run that follows the last string. One
                // string with the run {1, 3} makes an array of length 4: the string, then a single
                // record for three nulls.
                for (std::size_t i = 0; i <= list.size(); ++i) {
                    if (run != nulls.end() && run->before == i) WriteNulls((run++)->count);
                    if (i < list.size()) WriteString(list[i]);
                }
                break;
            }
            case Pending::What::Record:
                WriteRecord(p.id, *static_cast<const Record*>(p.data));
                break;
        }
    }

    // The class record header: full metadata the first time a layout is written, ClassWithId after.
    // `metadataId` is the id of the record that wrote the layout's metadata (0 until then).
    void ClassHeader(std::int32_t id, const Layout& layout, std::int32_t& metadataId) {
        // The short form names only the object and the record that carried the metadata; member
        // names and types are taken from there. The test is against 0 and not for a positive id,
        // because the pairs' ids are negative.
        if (metadataId != 0) {
            out_.Kind(RecordKind::ClassWithId);
            out_.I32(id);
            out_.I32(metadataId);
            return;
        }
        // The caller's field is updated through the reference, so the next object with this layout
        // takes the short form.
        metadataId = id;
        out_.Kind(layout.gameType ? RecordKind::ClassWithMembersAndTypes
                                  : RecordKind::SystemClassWithMembersAndTypes);
        out_.I32(id);
        out_.String(layout.typeName);
        out_.I32(static_cast<std::int32_t>(layout.members.size()));
        // The format wants all the names, then all the type bytes, then the extra type details, so
        // the three loops cannot be merged into one.
        for (const MemberType& m : layout.members) out_.String(m.name);
        for (const MemberType& m : layout.members) out_.U8(static_cast<std::uint8_t>(m.type));
        // Only some types carry details: a primitive its type byte, a class its name. String,
        // Object and StringArray members add nothing.
        for (const MemberType& m : layout.members) {
            switch (m.type) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray:
                    out_.U8(static_cast<std::uint8_t>(m.primitive));
                    break;
                case BinaryType::SystemClass:
                    out_.String(m.className);
                    break;
                case BinaryType::Class:
                    out_.String(m.className);
                    // The library must already have its id here, which is why it is written before
                    // the header of a record type.
                    out_.I32(libraryId_);
                    break;
                default:
                    break;
            }
        }
        if (layout.gameType) out_.I32(libraryId_);
    }

    void WriteMap(std::int32_t id, const Map& map) {
        if (map.empty()) {
            ClassHeader(id, types_.emptyMap, emptyMapMetadata_);
        } else {
            ClassHeader(id, types_.map, mapMetadata_);
        }
        out_.I32(static_cast<std::int32_t>(map.size()));  // Version: one per insertion
        // One comparer serves all the maps of a stream. The first map schedules it ahead of its
        // own pairs, so it takes the lower id and is written first; later maps only refer to it.
        if (comparerId_ == 0) {
            comparerId_ = Schedule(Pending::What::Comparer, nullptr);
            Reference(comparerId_);
        } else {
            Reference(comparerId_);
        }
        out_.I32(DotNetHashSize(map.size()));
        // An empty map stops after the hash size, as its layout declares no pairs member; a
        // reference here would be read as the next record.
        if (!map.empty()) Reference(Schedule(Pending::What::PairArray, &map));
    }

    void WriteComparer(std::int32_t id) { ClassHeader(id, types_.comparer, comparerMetadata_); }

    // The pairs are written inside the array, not queued. For a root map holding one list, the
    // root is 1, its comparer 2, the pair array 3, the pair -4, its key 5 and the list 6.
    void WritePairArray(std::int32_t id, const Map& map) {
        out_.Kind(RecordKind::BinaryArray);
        out_.I32(id);
        out_.U8(format::kArraySingle);
        out_.I32(1);  // rank
        out_.I32(static_cast<std::int32_t>(map.size()));
        out_.U8(static_cast<std::uint8_t>(BinaryType::SystemClass));
        out_.String(types_.pairName);
        for (const MapEntry& entry : map) {
            // The reference serializer writes the game's library as soon as it meets a game type,
            // before the pair that holds it.
            if (entry.value.kind() == Kind::Record && libraryId_ == 0) WriteLibrary();
            // A pair draws on the same counter as other objects, but its id is negated. No
            // reference names a pair as an object; the first pair's id serves only as the metadata
            // id of the later ones.
            ClassHeader(-nextId_++, types_.pair, pairMetadata_);
            WriteString(entry.key);
            // May only queue an object, whose own bytes then follow after the whole array.
            WriteObjectSlot(entry.value);
        }
    }

    // Callers test libraryId_ first, so the stream holds one library record. It must go between
    // records, never in the middle of a class header or its values.
    void WriteLibrary() {
        libraryId_ = nextId_++;
        out_.Kind(RecordKind::BinaryLibrary);
        out_.I32(libraryId_);
        out_.String(schema_.libraryName);
    }

    // Each distinct text is written once in a stream, whether it is a map key or a list element; a
    // repeat becomes a reference to the first.
    void WriteString(const std::string& s) {
        if (auto it = strings_.find(s); it != strings_.end()) {
            Reference(it->second);
            return;
        }
        const std::int32_t id = nextId_++;
        // The table keeps a view of s, not a copy, so s must be a string of the graph itself.
        strings_.emplace(s, id);
        out_.Kind(RecordKind::BinaryObjectString);
        out_.I32(id);
        out_.String(s);
    }

    // A run of null array elements, as the reference serializer writes one.
    void WriteNulls(std::uint32_t count) {
        // A single null needs no count, runs of 2 to 255 take a one-byte count, and longer ones an
        // int32. So 255 nulls take two bytes and 256 take five. A count of 0 does not get here, as
        // validation refuses it.
        if (count == 1) {
            out_.Kind(RecordKind::ObjectNull);
        } else if (count < 256) {
            out_.Kind(RecordKind::ObjectNullMultiple256);
            out_.U8(static_cast<std::uint8_t>(count));
        } else {
            out_.Kind(RecordKind::ObjectNullMultiple);
            out_.I32(static_cast<std::int32_t>(count));
        }
    }

    // A List<string>'s length, its nulls included.
    static std::size_t WholeLength(const Value& strings) {
        std::size_t length = strings.AsStringList()->size();
        for (const NullRun& run : *strings.StringListNulls()) length += run.count;
        return length;
    }

    // Null and int32 are written in place; a list, map or record leaves only a reference and is
    // queued. The slot is declared as Object, so an int32 has to carry its type byte, unlike an
    // int32 member of a record.
    void WriteObjectSlot(const Value& value) {
        switch (value.kind()) {
            case Kind::Null:
                out_.Kind(RecordKind::ObjectNull);
                break;
            case Kind::Int32:
                out_.Kind(RecordKind::MemberPrimitiveTyped);
                out_.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
                out_.I32(*value.AsInt32());
                break;
            case Kind::Ints:
                Reference(Schedule(Pending::What::IntList, value.AsIntList()));
                break;
            case Kind::Strings:
                // The pointer to the entry's value stays good because the graph is not changed
                // during the write.
                Reference(Schedule(Pending::What::StringList, &value));
                break;
            case Kind::Dictionary:
                Reference(Schedule(Pending::What::Map, value.AsMap()));
                break;
            case Kind::Record:
                Reference(Schedule(Pending::What::Record, value.AsRecord()));
                break;
        }
    }

    // Writes the list object alone; its items follow later as an array with an id of its own. The
    // size given is the array's exact length, so the list is written with no spare capacity.
    void WriteList(std::int32_t id, Pending::What items, std::size_t size, const void* list) {
        if (items == Pending::What::IntArray) {
            ClassHeader(id, types_.intList, intListMetadata_);
        } else {
            ClassHeader(id, types_.stringList, stringListMetadata_);
        }
        Reference(Schedule(items, list));
        out_.I32(static_cast<std::int32_t>(size));  // _size
        out_.I32(static_cast<std::int32_t>(size));  // _version: one per Add
    }

    void WriteRecord(std::int32_t id, const Record& record) {
        const RecordType* type = schema_.Find(record.type);  // validated
        // Keyed by the type's address in the schema. The layout is built for the first record of a
        // type and kept with its metadata id, so that later records can use the short header.
        auto written = records_.find(type);
        if (written == records_.end())
            written = records_.emplace(type, WrittenRecord{RecordLayout(*type)}).first;
        if (libraryId_ == 0) WriteLibrary();
        // Passes the stored metadataId itself, not a copy, so that ClassHeader can set it on the
        // first record of the type.
        ClassHeader(id, written->second.layout, written->second.metadataId);
        // Values go out in the record's own order with no names, relying on validation having
        // matched that order to the schema.
        for (const Member& member : record.members) {
            if (const auto* i = std::get_if<std::int32_t>(&member.value)) {
                // The header has declared the member's primitive type, so the bare four bytes are
                // enough.
                out_.I32(*i);
            } else if (const auto* f = std::get_if<float>(&member.value)) {
                out_.F32(*f);
            } else if (const RecordRef& ref = std::get<RecordRef>(member.value); ref) {
                // Nested records are queued too, so a long chain of references does not deepen the
                // call stack here.
                Reference(Schedule(Pending::What::Record, ref.get()));
            } else {
                out_.Kind(RecordKind::ObjectNull);
            }
        }
    }

    const Schema& schema_;
    Output out_;
    // Starts at 1, which leaves 0 free to mean "not written yet" in the metadata, comparer and
    // library ids.
    std::int32_t nextId_ = 1;
    // Items are never removed; WriteStream moves an index along, so the vector ends up listing the
    // scheduled objects in the order written.
    std::vector<Pending> queue_;
    const CollectionLayouts& types_;
    // The ids of the records that wrote each layout's metadata (0 until one has).
    std::int32_t emptyMapMetadata_ = 0, mapMetadata_ = 0, comparerMetadata_ = 0, pairMetadata_ = 0,
                 intListMetadata_ = 0, stringListMetadata_ = 0;
    struct WrittenRecord {
        Layout layout;
        std::int32_t metadataId = 0;
    };
    std::unordered_map<const RecordType*, WrittenRecord> records_;
    std::unordered_map<std::string_view, std::int32_t> strings_;  // views into the graph being written
    std::int32_t comparerId_ = 0;
    std::int32_t libraryId_ = 0;
};

}  // namespace

// Repeats the growth of a dictionary filled one entry at a time, so the result is not simply the
// next prime above count. For 10 entries it goes 3, then GetPrime(6) = 7, then GetPrime(14) = 17.
std::int32_t DotNetHashSize(std::size_t count) {
    if (count == 0) return 0;
    std::int64_t size = GetPrime(0);
    while (size < static_cast<std::int64_t>(count)) {
        // Kept in 64 bits, as doubling a large size would overflow an int32.
        const std::int64_t doubled = 2 * size;
        size = doubled > kMaxPrimeArrayLength && kMaxPrimeArrayLength > size ? kMaxPrimeArrayLength
                                                                             : GetPrime(doubled);
    }
    return static_cast<std::int32_t>(size);
}

// ---- 5. Write --------------------------------------------------------------------------------

namespace {

std::optional<Error> Check(const Value& root, const Schema& schema) {
    // WriteStream takes a Map, and the callers dereference root.AsMap() on the strength of this
    // test.
    if (!root.AsMap())
        return Error{0, std::string("root: the root must be a map, not ") + KindName(root.kind())};
    Validator validator(schema);
    std::string path = "root";
    if (!validator.CheckValue(root, 0, path)) return Error{0, validator.failure()};
    return std::nullopt;
}

// A small save's records without regrowth.
constexpr std::size_t kInitialRecordBytes = 4096;

// A stream its readers refuse would be kept and then refused for ever.
std::optional<Error> CheckSize(std::size_t bytes) {
    if (bytes <= kMaxStreamBytes) return std::nullopt;
    return Error{0, "the stream would take " + std::to_string(bytes) + " bytes, more than the " +
                        std::to_string(kMaxStreamBytes) + " bytes a save may hold"};
}

// Checks the graph, writes it into out (a byte buffer or pieces) and checks the stream's size; out is
// left empty on an error.
template <typename Out>
std::optional<Error> WriteChecked(const Value& root, const Schema& schema, Out& out) {
    // The graph is checked before out is touched, so the Writer can rely on names, types, counts
    // and null runs being right.
    std::optional<Error> error = Check(root, schema);
    if (!error) {
        Writer(schema, out).WriteStream(*root.AsMap());
        // The length is known only once the stream has been written, so this check cannot join the
        // one above.
        error = CheckSize(out.size());
    }
    // After a failed graph check out still holds its earlier contents, and after a failed size
    // check the oversized stream; both are dropped.
    if (error) out.clear();
    return error;
}

}  // namespace

Result<std::vector<std::uint8_t>> Write(const Value& root, const Schema& schema) {
    if (auto error = Check(root, schema)) return *error;
    // The records built apart from the int arrays, then all of it copied once into its exact size.
    StreamPieces pieces;
    pieces.records().reserve(kInitialRecordBytes);
    Writer(schema, pieces).WriteStream(*root.AsMap());
    // Tested on the pieces, so a stream that is too long is never copied into a second buffer.
    if (auto error = CheckSize(pieces.size())) return *error;
    std::vector<std::uint8_t> bytes;
    // The views in pieces point into root, which the caller keeps alive during this call; the
    // returned bytes no longer depend on it.
    pieces.CopyTo(bytes);
    return bytes;
}

// With a vector as the target the integers are copied in as they are met, so out does not depend
// on root afterwards. A caller that passes the same vector again reuses its storage.
std::optional<Error> WriteInto(const Value& root, const Schema& schema, std::vector<std::uint8_t>& out) {
    return WriteChecked(root, schema, out);
}

std::optional<Error> WritePieces(const Value& root, const Schema& schema, StreamPieces& out) {
    return WriteChecked(root, schema, out);
}

}  // namespace engine::nrbf
