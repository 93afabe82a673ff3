// Sections:
//   1. Cursor         bounded little-endian reads, length-prefixed UTF-8 strings
//   2. Known types    the class shapes the reader accepts: the .NET collections and the schema's types
//   3. Parsed stream  slots, objects and metadata as the records define them
//   4. Parser         records into objects (phase 1: structure, bounds, shapes)
//   5. Resolver       objects into a Value (phase 2: references, cycles, graph size)
//   6. Read           the entry point
#include "engine/nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/nrbf/Format.h"

namespace engine::nrbf {
namespace {

using format::BinaryType;
using format::PrimitiveType;
using format::RecordKind;

// ---- 1. Cursor -------------------------------------------------------------------------------

// Little-endian int32 values at a byte pointer of any alignment, as a random-access iterator: a
// vector assigned from a range of them is filled in one pass (one load a value where the machine is
// little-endian).
struct LittleEndianInt32s {
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::int32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::int32_t*;
    using reference = std::int32_t;

    // The first byte of the current value. Each step moves it by four bytes and a dereference
    // reads p[0] to p[3], so the whole range must lie inside the input.
    const std::uint8_t* p;

    // Built from single bytes, so neither the machine's byte order nor alignment matters: 2C 01 00
    // 00 gives 0x2C + 0x100 = 300, and FF FF FF FF gives -1 after the cast from unsigned.
    std::int32_t operator*() const {
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::int32_t operator[](difference_type i) const { return *(*this + i); }
    LittleEndianInt32s& operator++() {
        p += 4;
        return *this;
    }
    LittleEndianInt32s operator++(int) {
        LittleEndianInt32s was = *this;
        p += 4;
        return was;
    }
    LittleEndianInt32s& operator--() {
        p -= 4;
        return *this;
    }
    LittleEndianInt32s operator--(int) {
        LittleEndianInt32s was = *this;
        p -= 4;
        return was;
    }
    LittleEndianInt32s& operator+=(difference_type n) {
        p += n * 4;
        return *this;
    }
    LittleEndianInt32s& operator-=(difference_type n) {
        p -= n * 4;
        return *this;
    }
    friend LittleEndianInt32s operator+(LittleEndianInt32s a, difference_type n) { return a += n; }
    // The distance counts values, not bytes: pointers 40 bytes apart are 10 values apart. A vector
    // can use it to size its storage once before copying.
    friend difference_type operator-(LittleEndianInt32s a, LittleEndianInt32s b) { return (a.p - b.p) / 4; }
    friend bool operator==(LittleEndianInt32s a, LittleEndianInt32s b) = default;
};

// Reads forward through the input, which it does not own, and holds the first failure of the whole
// read. The offset must stay at or below the size, or remaining() would wrap: the reads check for
// room before they advance, while Skip, Byte, Text and Int32Array leave that check to the caller.
// A failed read may leave the cursor partway through an item, so parsing must stop there.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return offset_; }
    std::size_t size() const { return bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - offset_; }
    bool AtEnd() const { return offset_ == bytes_.size(); }

    // Each read fails (returns false, leaving `failure()` set) when the stream ends before it.
    bool U8(std::uint8_t& out, const char* what) {
        if (!Need(1, what)) return false;
        out = bytes_[offset_++];
        return true;
    }
    // Also reads the bits of a Single member, which Slot::single() later turns back into a float.
    bool I32(std::int32_t& out, const char* what) {
        if (!Need(4, what)) return false;
        const std::uint8_t* p = bytes_.data() + offset_;
        out = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
        offset_ += 4;
        return true;
    }
    // A LengthPrefixedString: a 7-bit encoded length (1 to 5 bytes) and that many bytes of UTF-8.
    // The view points into the input. Without `validate` the caller checks the UTF-8 itself.
    bool String(std::string_view& out, const char* what, bool validate = true) {
        // Faults in the length are reported at its first byte; a UTF-8 fault is reported at the
        // bad byte itself.
        const std::size_t start = offset_;
        std::uint32_t length = 0;
        // Seven bits a byte, lowest group first, with the high bit saying that another byte
        // follows: AC 02 gives 0x2C + (2 << 7) = 300.
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = 0;
            if (!U8(b, what)) return false;
            // The fifth byte may carry only three bits and no continuation flag. That ends the
            // loop after five bytes at the latest and keeps the length at or below 0x7FFFFFFF, so
            // it also fits the int32 length of an Object.
            if (shift == 28 && (b & 0xF8) != 0)
                return Fail(start, std::string(what) + ": bad string length prefix");
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        // Compared with what is left before the view is made, so that the view cannot reach
        // outside the input. A length equal to remaining() passes, and a length of 0 gives an
        // empty view.
        if (length > remaining()) {
            return Fail(start, std::string(what) + ": string length " + std::to_string(length) +
                                   " runs past the end of the stream (" + std::to_string(remaining()) +
                                   " bytes left)");
        }
        out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
        std::size_t bad = 0;
        if (validate && !format::IsValidUtf8(out, bad)) {
            return Fail(offset_ + bad, std::string(what) + ": string is not valid UTF-8");
        }
        offset_ += length;
        return true;
    }
    bool String(std::string& out, const char* what) {
        std::string_view view;
        if (!String(view, what)) return false;
        out.assign(view);
        return true;
    }
    // Moves without a bounds check: callers compare n with remaining() first, as ReadInts and
    // ParseClassMetadata do.
    void Skip(std::size_t n) { offset_ += n; }
    std::uint8_t Byte(std::size_t offset) const { return bytes_[offset]; }
    std::string_view Text(std::size_t offset, std::size_t length) const {
        return std::string_view(reinterpret_cast<const char*>(bytes_.data() + offset), length);
    }
    // Copies `count` little-endian int32 values from `offset`; the caller has checked that they fit.
    // Filled from the bytes in one pass, not zeroed first: a long list's copy is most of a read.
    void Int32Array(std::size_t offset, std::size_t count, std::vector<std::int32_t>& out) const {
        const LittleEndianInt32s first{bytes_.data() + offset};
        out.assign(first, first + static_cast<std::ptrdiff_t>(count));
    }

    // Keeps the first failure and drops later ones, so the reported offset is where the read first
    // went wrong. The result is always false so that callers can return it directly. Read
    // dereferences failure(), so a step must not return false without a failure having been
    // recorded here.
    bool Fail(std::size_t offset, std::string message) {
        if (!failure_) failure_ = Error{offset, std::move(message)};
        return false;
    }
    const std::optional<Error>& failure() const { return failure_; }

private:
    bool Need(std::size_t n, const char* what) {
        if (remaining() >= n) [[likely]]
            return true;
        return Short(n, what);
    }
    // Building the message is kept out of line so that Need stays one comparison in the common
    // case. The offset reported is where the short read would have started, not the end of the
    // stream.
    [[gnu::cold, gnu::noinline]] bool Short(std::size_t n, const char* what) {
        return Fail(offset_, std::string("the stream ends in the middle of ") + what + " (" +
                                 std::to_string(remaining()) + " bytes left, " + std::to_string(n) +
                                 " needed)");
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    std::optional<Error> failure_;
};

// ---- 2. Known types --------------------------------------------------------------------------

enum class Shape : std::uint8_t { Dictionary, Comparer, Pair, IntList, StringList, Game };

// How a member must be described in the file. Class means SystemClass or Class with `className`.
// Names view static strings or the caller's schema, both of which outlive a read.
struct ExpectedMember {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
    std::string_view className;                      // for Class, without assembly names
    MemberKind schemaKind = MemberKind::Int32;       // for Game types
};

// One class layout that the reader accepts. A class in the file matches when its plain name is
// equal, its member count lies between minMembers and members.size(), and its members have the
// same names and types in the same order. ClassMeta points to these objects, so the vectors that
// hold them must not change once parsing has begun.
struct KnownType {
    std::string_view name;  // without assembly names
    Shape shape = Shape::Game;
    const RecordType* game = nullptr;
    std::vector<ExpectedMember> members;
    std::size_t minMembers = 0;  // a Dictionary that never allocated storage omits KeyValuePairs
};

ExpectedMember Primitive(std::string_view name, PrimitiveType type) {
    return {name, BinaryType::Primitive, type, {}, {}};
}
// The primitive type is filled in as Int32 even where the type does not use it; for PrimitiveArray
// it is the element type that CheckMemberType then requires.
ExpectedMember OfType(std::string_view name, BinaryType type, std::string_view className = {}) {
    return {name, type, PrimitiveType::Int32, className, {}};
}

// The plain names of the .NET types of the save graph, made once per process, with the full names
// that writers use for them (which then need no stripping).
struct CollectionNames {
    std::string dictionary, comparer, pair, pairArray, intList, stringList;
    std::vector<std::pair<std::string, std::string_view>> full;  // full name, plain name
};
const CollectionNames& Collections() {
    // A function-local static is made at the first call, once even with several threads, and lives
    // until the process ends, so the views that CollectionTypes keeps into these strings stay
    // valid.
    static const CollectionNames names = [] {
        using format::WithoutAssemblyNames;
        CollectionNames n{WithoutAssemblyNames(format::DictionaryTypeName()),
                          WithoutAssemblyNames(format::ComparerTypeName()),
                          WithoutAssemblyNames(format::PairTypeName()),
                          WithoutAssemblyNames(format::PairArrayTypeName()),
                          WithoutAssemblyNames(format::IntListTypeName()),
                          WithoutAssemblyNames(format::StringListTypeName()),
                          {}};
        // The second part of each pair views a string of the same object, so a look-up hands out
        // the plain name without copying it.
        n.full = {{format::DictionaryTypeName(), n.dictionary},
                  {format::ComparerTypeName(), n.comparer},
                  {format::PairTypeName(), n.pair},
                  {format::PairArrayTypeName(), n.pairArray},
                  {format::IntListTypeName(), n.intList},
                  {format::StringListTypeName(), n.stringList}};
        return n;
    }();
    return names;
}

// The collection types, the same for every schema: built once per process.
const std::vector<KnownType>& CollectionTypes() {
    static const std::vector<KnownType> known = [] {
        const CollectionNames& n = Collections();
        std::vector<KnownType> k;
        // KeyValuePairs is listed as a Class member because the file describes it by a class name.
        // Whether the object behind it really is a pair array is checked in ResolveMap, once
        // references can be followed. With a minimum of 3, a file may give three members or all
        // four.
        k.push_back({n.dictionary,
                     Shape::Dictionary,
                     nullptr,
                     {Primitive(format::kDictionaryVersion, PrimitiveType::Int32),
                      OfType(format::kDictionaryComparer, BinaryType::Class, n.comparer),
                      Primitive(format::kDictionaryHashSize, PrimitiveType::Int32),
                      OfType(format::kDictionaryPairs, BinaryType::Class, n.pairArray)},
                     3});
        // No members are listed, so a comparer that brings any fails the count check in
        // ParseClassMetadata.
        k.push_back({n.comparer, Shape::Comparer, nullptr, {}, 0});
        k.push_back(
            {n.pair,
             Shape::Pair,
             nullptr,
             {OfType(format::kPairKey, BinaryType::String), OfType(format::kPairValue, BinaryType::Object)},
             2});
        k.push_back({n.intList,
                     Shape::IntList,
                     nullptr,
                     {OfType(format::kListItems, BinaryType::PrimitiveArray),
                      Primitive(format::kListSize, PrimitiveType::Int32),
                      Primitive(format::kListVersion, PrimitiveType::Int32)},
                     3});
        k.push_back({n.stringList,
                     Shape::StringList,
                     nullptr,
                     {OfType(format::kListItems, BinaryType::StringArray),
                      Primitive(format::kListSize, PrimitiveType::Int32),
                      Primitive(format::kListVersion, PrimitiveType::Int32)},
                     3});
        return k;
    }();
    return known;
}

std::vector<KnownType> BuildGameTypes(const Schema& schema) {
    std::vector<KnownType> known;
    known.reserve(schema.types.size());
    for (const RecordType& type : schema.types) {
        // The minimum equals the full count, so a schema type must appear with exactly its
        // declared members; ResolveRecord relies on this when it indexes the slots by declaration.
        // The names and the game pointer refer to the schema, which must therefore outlive the
        // parser.
        KnownType k{type.fullName, Shape::Game, &type, {}, type.members.size()};
        k.members.reserve(type.members.size());
        for (const MemberDecl& declared : type.members) {
            ExpectedMember m;
            switch (declared.kind) {
                case MemberKind::Int32:
                    m = Primitive(declared.name, PrimitiveType::Int32);
                    break;
                case MemberKind::Single:
                    m = Primitive(declared.name, PrimitiveType::Single);
                    break;
                case MemberKind::Record:
                    m = OfType(declared.name, BinaryType::Class, declared.recordType);
                    break;
            }
            // Set after the switch, because the assignments there replace the whole member.
            m.schemaKind = declared.kind;
            k.members.push_back(m);
        }
        known.push_back(std::move(k));
    }
    return known;
}

// Words for the expected type in a mismatch message. The array case can say Int32[] outright,
// since the known types expect no other primitive array.
std::string Describe(const ExpectedMember& m) {
    switch (m.type) {
        case BinaryType::Primitive:
            return m.primitive == PrimitiveType::Int32 ? "Int32" : "Single";
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::Class:
            return "class " + std::string(m.className);
        case BinaryType::StringArray:
            return "String[]";
        case BinaryType::PrimitiveArray:
            return "Int32[]";
        default:
            return "?";
    }
}

// ---- 3. Parsed stream ------------------------------------------------------------------------

// What one member or array element holds after parsing.
struct Slot {
    // Object covers both a MemberReference and a record written in place: either way the number
    // holds an id, and the object is looked up after parsing. Null is the default, so a freshly
    // made slot already stands for a null.
    enum class Tag : std::uint8_t { Null, Int32, Single, Object };
    std::uint32_t offset = 0;  // where the slot's value began
    std::int32_t number = 0;   // the Int32, the Single's bits, or the object id for Tag::Object
    Tag tag = Tag::Null;

    // The four bytes were read as an int32 and kept unchanged, so their bits are taken as a float
    // again, not converted: number 0x3F800000 gives 1.0f, not 1065353216.0f.
    float single() const { return std::bit_cast<float>(number); }
};

// A non-null element of an array of references, at `index`.
struct Element {
    // The position with nulls counted: the array {"a", null, "b"} stores two elements, with
    // indexes 0 and 2. ResolveStringList and FirstMissing find the nulls from such gaps.
    std::int32_t index = 0;
    Slot slot;
};

// The outcome of checking one class record's metadata. A ClassWithId record reuses it by index, so
// it needs no member names or types of its own, only the known type they were checked against.
struct ClassMeta {
    const KnownType* type = nullptr;
    std::size_t memberCount = 0;  // as present in the file
};

// What a record defines, as far as the resolver cares. ArraySinglePrimitive and a BinaryArray of
// Int32 both become IntArray; ArraySingleString and a BinaryArray of strings both become
// StringArray.
enum class ObjectType : std::uint8_t { String, Class, IntArray, StringArray, PairArray };
const char* ObjectTypeName(ObjectType type) {
    switch (type) {
        case ObjectType::String:
            return "a string";
        case ObjectType::Class:
            return "a class record";
        case ObjectType::IntArray:
            return "an Int32 array";
        case ObjectType::StringArray:
            return "a String array";
        case ObjectType::PairArray:
            return "a KeyValuePair array";
    }
    return "?";
}

// Kept small (the parse of a hostile stream of tiny records must stay a small multiple of it):
// members and elements live in the parser's pools, strings and Int32 data stay in the input.
struct Object {
    std::uint32_t offset = 0;
    std::int32_t id = 0;
    ObjectType type = ObjectType::String;
    bool inProgress = false;  // being resolved: meeting it again is a cycle
    std::uint32_t meta = 0;   // Class: index into the metadata table
    std::int32_t length = 0;  // arrays: element count; String: byte count
    std::uint32_t first = 0;  // Class: first member slot; StringArray, PairArray: first stored element;
                              // String, IntArray: input offset of the data
    std::uint32_t count = 0;  // Class: member count; StringArray, PairArray: stored (non-null) elements
};

// Starts an object from what is known before the rest of its record is read; AddObject stores it
// once it is filled in. The cast to 32 bits fits because ParseStream turns away streams of more
// than 0xFFFFFFFF bytes.
Object NewObject(std::size_t offset, ObjectType type) {
    Object object;
    object.offset = static_cast<std::uint32_t>(offset);
    object.type = type;
    return object;
}

// The record kinds allowed where a value is expected, and the name of that place for messages.
struct Context {
    std::uint32_t allowed = 0;  // bit per RecordKind
    const char* name = "";
};
// The kinds go up to 22, so each has a bit of its own in 32. ClassWithId, kind 1, is the value 2.
// A kind byte taken from the stream must be tested to be below 32 before it is shifted the same
// way.
constexpr std::uint32_t Bit(RecordKind kind) {
    return 1u << static_cast<unsigned>(kind);
}
// ClassWithMembers and SystemClassWithMembers are left out: they carry no member types, and the
// parser checks the types before it reads any value. Both are refused as unexpected kinds.
constexpr std::uint32_t kClassRecords = Bit(RecordKind::ClassWithId) |
                                        Bit(RecordKind::SystemClassWithMembersAndTypes) |
                                        Bit(RecordKind::ClassWithMembersAndTypes);
constexpr std::uint32_t kNulls = Bit(RecordKind::ObjectNull);
constexpr std::uint32_t kNullRuns =
    Bit(RecordKind::ObjectNullMultiple256) | Bit(RecordKind::ObjectNullMultiple);
constexpr std::uint32_t kReference = Bit(RecordKind::MemberReference);
constexpr std::uint32_t kString = Bit(RecordKind::BinaryObjectString);

constexpr Context kStringMember{kNulls | kReference | kString, "a String member"};
constexpr Context kObjectMember{kNulls | kReference | kClassRecords | Bit(RecordKind::MemberPrimitiveTyped),
                                "an Object member"};
constexpr Context kClassMember{kNulls | kReference | kClassRecords, "a class member"};
// An array is accepted only by reference, not in place, so its own record has to stand at the top
// level. ReadElements depends on this to keep each array's elements together.
constexpr Context kArrayMember{kNulls | kReference, "an array member"};
constexpr Context kPairElement{kNulls | kNullRuns | kReference | kClassRecords,
                               "a KeyValuePair array element"};
constexpr Context kStringElement{kNulls | kNullRuns | kReference | kString, "a String array element"};
// MessageEnd is allowed here because ParseStream takes it as the end of the records. BinaryLibrary
// is absent because it is handled before this mask is looked at. The bit of the stream header is
// not set, so a second header is refused.
constexpr std::uint32_t kTopLevel = kClassRecords | kString | Bit(RecordKind::BinaryArray) |
                                    Bit(RecordKind::ArraySinglePrimitive) |
                                    Bit(RecordKind::ArraySingleString) | Bit(RecordKind::MessageEnd);

// ---- 4. Parser -------------------------------------------------------------------------------

// Ids to indices: a stream has a handful of libraries and class metadata records, which a short list
// holds without allocating per entry; past that a hash map takes over, so many stay linear.
class IdMap {
public:
    // Once the map holds anything it holds every entry, so the short list is no longer searched.
    // Use the returned pointer before the next Insert, which may move the entries of the list.
    const std::uint32_t* Find(std::int32_t id) const {
        if (!hashed_.empty()) {
            auto it = hashed_.find(id);
            return it == hashed_.end() ? nullptr : &it->second;
        }
        for (const auto& [key, value] : few_)
            if (key == id) return &value;
        return nullptr;
    }
    // False when `id` is already present.
    bool Insert(std::int32_t id, std::uint32_t value) {
        if (Find(id)) return false;
        if (hashed_.empty() && few_.size() < kFew) {
            few_.emplace_back(id, value);
            return true;
        }
        // The seventeenth distinct id arrives here. The sixteen in the list are copied over before
        // it is added, which keeps Find right when it switches to the map.
        if (hashed_.empty()) hashed_.insert(few_.begin(), few_.end());
        hashed_.emplace(id, value);
        return true;
    }

private:
    static constexpr std::size_t kFew = 16;
    std::vector<std::pair<std::int32_t, std::uint32_t>> few_;
    std::unordered_map<std::int32_t, std::uint32_t> hashed_;
};

// Phase 1: turns the records into flat tables. Members and elements name their objects by id only,
// since a reference may come before the record it names. ParseStream ends by building the look-up,
// and only then may FindObject be used. Whatever depends on the type of a referenced object is
// left to the Resolver, which changes nothing in these tables except the inProgress marks.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const Schema& schema, const ReadLimits& limits)
        : in_(bytes), gameTypes_(BuildGameTypes(schema)), limits_(limits) {
        // Plain keeps at most this many entries, so the vector does not reallocate after this.
        plainNames_.reserve(kPlainNames);
    }

    // Phase 1: reads every record up to MessageEnd.
    bool ParseStream() {
        if (in_.size() == 0) return Fail(0, "the stream is empty");
        // Offsets are stored in 32 bits, in Object and Slot alike, so positions in a larger stream
        // could not be recorded.
        if (in_.size() > 0xFFFFFFFFu) return Fail(0, "the stream is larger than 4 GiB");
        // A save's records average some fifty bytes: room for that many saves most regrowth (a typical
        // save's objects take 55).
        objects_.reserve(in_.size() / 48 + 16);
        // A stream of 9600 bytes gets room for 216 objects, 316 slots and 166 elements. These are
        // starting sizes only; the vectors grow where a stream needs more.
        slots_.reserve(in_.size() / 32 + 16);
        elements_.reserve(in_.size() / 64 + 16);
        if (!ParseHeader()) return false;
        for (;;) {
            const std::size_t at = in_.offset();
            std::uint8_t kind = 0;
            if (!in_.U8(kind, "a record kind")) return false;
            // A library record defines no object, so it is taken out before the test for object
            // kinds.
            if (kind == static_cast<std::uint8_t>(RecordKind::BinaryLibrary)) {
                if (!ParseLibrary(at)) return false;
                continue;
            }
            // The range test comes first because shifting a 32-bit value by 32 or more is
            // undefined.
            if (kind >= 32 || (kTopLevel & (1u << kind)) == 0) {
                return UnexpectedKind(at, kind, "the top level of the stream");
            }
            if (kind == static_cast<std::uint8_t>(RecordKind::MessageEnd)) break;
            // The id is not used here: top-level objects are reached later, from the root id and
            // through references. Each of them starts again at depth 0.
            std::int32_t id = 0;
            if (!ParseObjectRecord(at, kind, 0, id)) return false;
        }
        // MessageEnd must be the last byte; data after it is a fault, not padding.
        if (!in_.AtEnd()) {
            return Fail(in_.offset(),
                        std::to_string(in_.remaining()) + " bytes follow the end of the stream");
        }
        return IndexObjects();
    }

    std::int32_t rootId() const { return rootId_; }
    const std::optional<Error>& failure() const { return in_.failure(); }
    std::size_t size() const { return in_.size(); }
    const ReadLimits& limits() const { return limits_; }
    const std::vector<ClassMeta>& metas() const { return metas_; }
    std::vector<Object>& objects() { return objects_; }

    // These spans point into the pools, so they are meant for use after ParseStream, when the
    // pools no longer grow.
    std::span<const Slot> Members(const Object& o) const { return {slots_.data() + o.first, o.count}; }
    std::span<const Element> Elements(const Object& o) const { return {elements_.data() + o.first, o.count}; }
    std::string_view Text(const Object& o) const {
        return in_.Text(o.first, static_cast<std::size_t>(o.length));
    }
    void Ints(const Object& o, std::size_t count, IntList& out) const { in_.Int32Array(o.first, count, out); }

    // The object with `id`, or nullptr.
    Object* FindObject(std::int32_t id) {
        // When IndexObjects chooses the table it gives it at least one entry, even for a stream
        // without objects, so an empty table means that the sorted index is in use.
        if (!byId_.empty()) {
            // Computed in 64 bits, as the difference of two int32 ids can leave the int32 range.
            // Entries are one higher than the index: with firstId_ 0 and the entry 3 at position
            // 7, id 7 is objects_[2]. An entry of 0 is an id within the range that no object has.
            const std::int64_t at = std::int64_t{id} - firstId_;
            if (at < 0 || at >= static_cast<std::int64_t>(byId_.size())) return nullptr;
            const std::uint32_t entry = byId_[static_cast<std::size_t>(at)];
            return entry == 0 ? nullptr : &objects_[entry - 1];
        }
        auto it = std::lower_bound(
            index_.begin(), index_.end(), id,
            [](const std::pair<std::int32_t, std::uint32_t>& e, std::int32_t v) { return e.first < v; });
        if (it == index_.end() || it->first != id) return nullptr;
        return &objects_[it->second];
    }

    bool Fail(std::size_t offset, std::string message) { return in_.Fail(offset, std::move(message)); }

private:
    bool ParseHeader() {
        std::uint8_t kind = 0;
        if (!in_.U8(kind, "the stream header")) return false;
        if (kind != static_cast<std::uint8_t>(RecordKind::SerializedStreamHeader)) {
            return Fail(0, "not an MS-NRBF stream: it starts with record kind " + std::to_string(kind) +
                               ", not the stream header");
        }
        std::int32_t headerId = 0, major = 0, minor = 0;
        // The header takes 17 bytes: the kind, then four int32 values at offsets 1, 5, 9 and 13.
        // That is why a wrong version is reported at byte 9 and a missing root object at byte 1.
        // The header id is read to get past it and is not checked.
        if (!in_.I32(rootId_, "the stream header") || !in_.I32(headerId, "the stream header") ||
            !in_.I32(major, "the stream header") || !in_.I32(minor, "the stream header")) {
            return false;
        }
        if (major != 1 || minor != 0) {
            return Fail(9, "unsupported format version " + std::to_string(major) + "." +
                               std::to_string(minor) + " (1.0 expected)");
        }
        return true;
    }

    bool ParseLibrary(std::size_t at) {
        std::int32_t id = 0;
        std::string_view name;
        if (!in_.I32(id, "a BinaryLibrary record") || !in_.String(name, "a BinaryLibrary name")) return false;
        // The name has been checked as UTF-8 and is then dropped, since records refer to a library
        // by its id alone.
        if (!libraries_.Insert(id, 0))
            return Fail(at, "library id " + std::to_string(id) + " is defined twice");
        return true;
    }

    bool CheckLibrary(std::size_t at, std::int32_t id) {
        if (libraries_.Find(id)) return true;
        return Fail(
            at, "library id " + std::to_string(id) + " is used before any BinaryLibrary record defines it");
    }

    bool UnexpectedKind(std::size_t at, std::uint8_t kind, const char* where) {
        // A known kind in the wrong place and a byte that is no kind at all get different
        // messages: 16 is named as ArraySingleObject, while 200 is called unknown.
        const char* name = format::RecordKindName(kind);
        if (std::string_view(name) == "unknown") {
            return Fail(at, "unknown record kind " + std::to_string(kind) + " in " + where);
        }
        return Fail(at, std::string("unexpected record kind ") + std::to_string(kind) + " (" + name +
                            ") in " + where);
    }

    // Bounds the recursion between ParseValue, ParseObjectRecord and ParseClass, and with it the
    // stack. Only records written inside one another count here; nesting that comes about through
    // references is bounded by ResolveClass.
    bool CheckDepth(std::size_t at, int depth) {
        if (depth <= limits_.maxDepth) return true;
        return Fail(at, "records nest deeper than " + std::to_string(limits_.maxDepth) + " levels");
    }

    // Copied field by field: `object` was just filled in pieces, and a whole copy would read it back
    // in wider loads than it was stored with, which wait for the stores to complete (one such wait
    // per record was a tenth of the parse).
    bool AddObject(const Object& object) {
        // Negative ids pass and 0 does not, so a reference to id 0 can never find an object. The
        // inProgress mark is not copied below: it starts out false and belongs to the resolver.
        if (object.id == 0) return Fail(object.offset, "object id 0 is not allowed");
        Object& added = objects_.emplace_back();
        added.offset = object.offset;
        added.id = object.id;
        added.type = object.type;
        added.meta = object.meta;
        added.length = object.length;
        added.first = object.first;
        added.count = object.count;
        return true;
    }

    // A record that defines an object (string, class record or array). `kind` has been read.
    bool ParseObjectRecord(std::size_t at, std::uint8_t kind, int depth, std::int32_t& id) {
        if (!CheckDepth(at, depth)) return false;
        switch (static_cast<RecordKind>(kind)) {
            case RecordKind::ClassWithId:
            case RecordKind::SystemClassWithMembersAndTypes:
            case RecordKind::ClassWithMembersAndTypes:
                return ParseClass(at, kind, depth, id);
            case RecordKind::BinaryObjectString: {
                Object s = NewObject(at, ObjectType::String);
                std::string_view text;
                if (!in_.I32(s.id, "a BinaryObjectString record") ||
                    !in_.String(text, "a BinaryObjectString value")) {
                    return false;
                }
                // The cursor has already moved past the text, so the text starts at the offset
                // less its length. It stays in the input and is copied only when ResolveString
                // asks for it.
                s.first = static_cast<std::uint32_t>(in_.offset() - text.size());
                s.length = static_cast<std::int32_t>(text.size());
                id = s.id;
                return AddObject(std::move(s));
            }
            case RecordKind::BinaryArray:
                return ParseBinaryArray(at, depth, id);
            case RecordKind::ArraySinglePrimitive: {
                Object a = NewObject(at, ObjectType::IntArray);
                std::uint8_t primitive = 0;
                // The order of the conditions is the order of the fields in the stream: id,
                // length, element type. The data follows them.
                if (!in_.I32(a.id, "an ArraySinglePrimitive record") ||
                    !ReadLength(a.length, "an ArraySinglePrimitive record") ||
                    !in_.U8(primitive, "an ArraySinglePrimitive record")) {
                    return false;
                }
                // Tested before the data is touched, because ReadInts counts four bytes an
                // element.
                if (primitive != static_cast<std::uint8_t>(PrimitiveType::Int32)) {
                    return Fail(at, "unexpected type: an array of primitive type " +
                                        std::to_string(primitive) + " (only Int32 arrays are used)");
                }
                if (!ReadInts(a)) return false;
                id = a.id;
                return AddObject(std::move(a));
            }
            case RecordKind::ArraySingleString: {
                Object a = NewObject(at, ObjectType::StringArray);
                if (!in_.I32(a.id, "an ArraySingleString record") ||
                    !ReadLength(a.length, "an ArraySingleString record") ||
                    !ReadElements(a, kStringElement, depth)) {
                    return false;
                }
                id = a.id;
                return AddObject(std::move(a));
            }
            default:
                return UnexpectedKind(at, kind, "an object position");
        }
    }

    bool ReadLength(std::int32_t& length, const char* what) {
        const std::size_t at = in_.offset();
        if (!in_.I32(length, what)) return false;
        if (length < 0) return Fail(at, std::string("negative array length ") + std::to_string(length));
        return true;
    }

    bool ReadInts(Object& a) {
        // A length of 1000 needs 4000 bytes. The test must come before Skip, which does no
        // checking, and it is also what lets Int32Array copy the values later without testing
        // again. Here first becomes an offset into the input, not an index into a pool.
        const std::size_t need = static_cast<std::size_t>(a.length) * 4;
        if (need > in_.remaining()) {
            return Fail(in_.offset(), "an Int32 array of " + std::to_string(a.length) +
                                          " elements runs past the end (" + std::to_string(in_.remaining()) +
                                          " bytes left)");
        }
        a.first = static_cast<std::uint32_t>(in_.offset());
        in_.Skip(need);
        return true;
    }

    // The elements of an array of references. Each element is a record, so the loop is bounded by the
    // input; null runs are counted without storing anything.
    bool ReadElements(Object& a, const Context& context, int depth) {
        // No other array can add to the pool while this one is read: the contexts for elements and
        // members accept no array records, so arrays are met at the top level only. The elements
        // therefore form one block of count entries that starts here.
        a.first = static_cast<std::uint32_t>(elements_.size());
        std::int64_t index = 0;
        while (index < a.length) {
            Slot slot;
            std::int64_t nullRun = 0;
            if (!ParseValue(context, depth + 1, slot, &nullRun)) return false;
            if (nullRun > 0) {
                // With 5 elements of which 2 are read, a run of 3 is accepted and a run of 4 is
                // not. Comparing with what is left keeps the index from passing the length.
                if (nullRun > a.length - index) {
                    return Fail(slot.offset, "a run of " + std::to_string(nullRun) +
                                                 " nulls passes the end of the array (" +
                                                 std::to_string(a.length - index) + " elements left)");
                }
                index += nullRun;
                continue;
            }
            // A single null moves the index on like any element but is not stored; it shows later
            // as a gap between the stored indexes.
            if (slot.tag != Slot::Tag::Null) elements_.push_back({static_cast<std::int32_t>(index), slot});
            ++index;
        }
        a.count = static_cast<std::uint32_t>(elements_.size() - a.first);
        return true;
    }

    bool ParseBinaryArray(std::size_t at, int depth, std::int32_t& id) {
        Object a = NewObject(at, ObjectType::IntArray);
        std::uint8_t arrayType = 0, elementType = 0;
        std::int32_t rank = 0;
        const char* what = "a BinaryArray record";
        if (!in_.I32(a.id, what) || !in_.U8(arrayType, what) || !in_.I32(rank, what)) return false;
        // An array of this shape has one length and no lower bounds in its record, so the one
        // ReadLength below covers it. Any other shape would need more fields read here.
        if (arrayType != format::kArraySingle || rank != 1) {
            return Fail(at, "unexpected array shape (array type " + std::to_string(arrayType) + ", rank " +
                                std::to_string(rank) + "): only single-dimensional arrays are used");
        }
        if (!ReadLength(a.length, what)) return false;
        const std::size_t typeAt = in_.offset();
        if (!in_.U8(elementType, what)) return false;
        switch (static_cast<BinaryType>(elementType)) {
            case BinaryType::Primitive: {
                std::uint8_t primitive = 0;
                if (!in_.U8(primitive, what)) return false;
                if (primitive != static_cast<std::uint8_t>(PrimitiveType::Int32)) {
                    return Fail(typeAt,
                                "unexpected type: an array of primitive type " + std::to_string(primitive));
                }
                a.type = ObjectType::IntArray;
                if (!ReadInts(a)) return false;
                break;
            }
            case BinaryType::String:
                a.type = ObjectType::StringArray;
                if (!ReadElements(a, kStringElement, depth)) return false;
                break;
            // A Class element type is followed by a library id and a SystemClass one is not;
            // leaving the id unread would shift everything after it. KeyValuePair is the only
            // class whose arrays are accepted.
            case BinaryType::SystemClass:
            case BinaryType::Class: {
                std::string_view name;
                if (!TypeName(name, "an array element type name")) return false;
                if (elementType == static_cast<std::uint8_t>(BinaryType::Class)) {
                    std::int32_t library = 0;
                    if (!in_.I32(library, what) || !CheckLibrary(typeAt, library)) return false;
                }
                if (Plain(name) != Collections().pair) {
                    return Fail(typeAt, "unexpected type: an array of '" + std::string(name) + "'");
                }
                a.type = ObjectType::PairArray;
                if (!ReadElements(a, kPairElement, depth)) return false;
                break;
            }
            default:
                return Fail(typeAt, "unexpected array element type " + std::to_string(elementType));
        }
        id = a.id;
        return AddObject(std::move(a));
    }

    // ClassWithId, SystemClassWithMembersAndTypes or ClassWithMembersAndTypes; `kind` has been read.
    bool ParseClass(std::size_t at, std::uint8_t kind, int depth, std::int32_t& id) {
        Object object = NewObject(at, ObjectType::Class);
        if (!in_.I32(object.id, "a class record")) return false;
        // This kind reuses the layout of an earlier class record, named by that record's object
        // id. Metadata is registered before the member values are read, so a nested record may
        // already refer to the class it sits in.
        if (kind == static_cast<std::uint8_t>(RecordKind::ClassWithId)) {
            std::int32_t metadataId = 0;
            if (!in_.I32(metadataId, "a ClassWithId record")) return false;
            const std::uint32_t* meta = metaIds_.Find(metadataId);
            if (!meta) {
                return Fail(at, "ClassWithId refers to metadata id " + std::to_string(metadataId) +
                                    ", which no earlier class record defines");
            }
            object.meta = *meta;
        } else if (!ParseClassMetadata(at, kind, object.id, object.meta)) {
            return false;
        }
        const ClassMeta meta = metas_[object.meta];  // a copy: nested records may grow the table
        object.first = static_cast<std::uint32_t>(slots_.size());
        object.count = static_cast<std::uint32_t>(meta.memberCount);
        // The slots are claimed before any member is read, so records nested in the values add
        // theirs behind this block. A pair that starts at slot 10 owns 10 and 11 even when its
        // value is a Dictionary written in place, whose own slots then begin at 12.
        slots_.resize(slots_.size() + meta.memberCount);
        if (!ParseMemberValues(meta, depth, object.first)) return false;
        id = object.id;
        // Stored after its members, so in objects_ a nested object comes before the one that holds
        // it. References are looked up by id, not by position.
        return AddObject(std::move(object));
    }

    // ClassInfo and MemberTypeInfo (and LibraryId), checked against the known types.
    bool ParseClassMetadata(std::size_t at, std::uint8_t kind, std::int32_t objectId,
                            std::uint32_t& metaIndex) {
        const std::size_t nameAt = in_.offset();
        std::string_view name;
        std::int32_t count = 0;
        if (!TypeName(name, "a class name")) return false;
        const std::size_t countAt = in_.offset();
        if (!in_.I32(count, "a member count")) return false;
        // Each member needs at least one byte for its name's length prefix, so a count above the
        // bytes that are left cannot be right.
        if (count < 0 || static_cast<std::size_t>(count) > in_.remaining()) {
            return Fail(countAt, "member count " + std::to_string(count) + " of class '" + std::string(name) +
                                     "' does not fit in the rest of the stream (" +
                                     std::to_string(in_.remaining()) + " bytes left)");
        }
        const KnownType* type = FindKnown(Plain(name));
        if (!type) return Fail(nameAt, "unexpected type '" + std::string(name) + "'");
        const auto n = static_cast<std::size_t>(count);
        // From here on members[i] is in range for every i below n. A Dictionary passes with 3 or 4
        // members, a schema type only with all of its own.
        if (n < type->minMembers || n > type->members.size()) {
            return Fail(countAt, "type '" + std::string(type->name) + "' has " + std::to_string(n) +
                                     " members, expected " + std::to_string(type->members.size()));
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t memberAt = in_.offset();
            std::string_view member;
            if (!in_.String(member, "a member name")) return false;
            // Names must match position by position, so afterwards the index of a slot alone tells
            // which member it is. ResolveMap, ListParts and ResolveRecord depend on that.
            if (member != type->members[i].name) {
                return Fail(memberAt, "type '" + std::string(type->name) + "': member " +
                                          std::to_string(i + 1) + " is '" + std::string(member) +
                                          "', expected '" + std::string(type->members[i].name) + "'");
            }
        }
        // The member types come first, then each one's additional information (n is at most the
        // known type's member count).
        const std::size_t typesAt = in_.offset();
        // Too few bytes are left for the types, so this reads on until a read fails, which records
        // the usual end-of-stream failure at the end of the input. The Skip below would otherwise
        // move past the end.
        if (n > in_.remaining()) {
            std::uint8_t ignored = 0;
            while (in_.U8(ignored, "member types")) {
            }
            return false;
        }
        in_.Skip(n);
        // The type bytes are fetched by offset, because the cursor already stands behind all of
        // them. It now walks through the additional information, whose size differs from member to
        // member.
        for (std::size_t i = 0; i < n; ++i) {
            if (!CheckMemberType(*type, type->members[i], in_.Byte(typesAt + i))) return false;
        }
        // Only this kind ends its metadata with a library id; the system class form has none.
        if (kind == static_cast<std::uint8_t>(RecordKind::ClassWithMembersAndTypes)) {
            const std::size_t libraryAt = in_.offset();
            std::int32_t library = 0;
            if (!in_.I32(library, "a class record's library id") || !CheckLibrary(libraryAt, library))
                return false;
        }
        metaIndex = static_cast<std::uint32_t>(metas_.size());
        metas_.push_back({type, n});
        // The metadata id of a class is the object id of the record that carries it, so later
        // ClassWithId records find it under that number. The same index goes back to ParseClass
        // for the object being built.
        if (!metaIds_.Insert(objectId, metaIndex)) {
            return Fail(at, "metadata id " + std::to_string(objectId) + " is defined twice");
        }
        return true;
    }

    // Reads the additional type information of one member and checks it against `expected`.
    bool CheckMemberType(const KnownType& type, const ExpectedMember& expected, std::uint8_t binaryType) {
        const std::size_t at = in_.offset();
        // Mismatches are reported at the member's additional information, where the cursor stood
        // on entry, and not at its type byte, which lies earlier.
        const auto mismatch = [&](const std::string& found) {
            return Fail(at, "type '" + std::string(type.name) + "': member '" + std::string(expected.name) +
                                "' is " + found + ", expected " + Describe(expected));
        };
        switch (static_cast<BinaryType>(binaryType)) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                std::uint8_t primitive = 0;
                if (!in_.U8(primitive, "a member's primitive type")) return false;
                const bool array = binaryType == static_cast<std::uint8_t>(BinaryType::PrimitiveArray);
                // Both cases carry one byte, the primitive type of the value or of the array's
                // elements, so one test covers them. A Single where the schema declares an Int32
                // fails here.
                if (static_cast<BinaryType>(binaryType) != expected.type ||
                    primitive != static_cast<std::uint8_t>(expected.primitive)) {
                    return mismatch(std::string(array ? "an array of " : "") + "primitive type " +
                                    std::to_string(primitive));
                }
                return true;
            }
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::StringArray:
                // These three types have no additional information, so nothing more is read for
                // them.
                if (static_cast<BinaryType>(binaryType) != expected.type) {
                    return mismatch("of binary type " + std::to_string(binaryType));
                }
                return true;
            case BinaryType::SystemClass:
            case BinaryType::Class: {
                std::string_view name;
                if (!TypeName(name, "a member's class name")) return false;
                if (binaryType == static_cast<std::uint8_t>(BinaryType::Class)) {
                    std::int32_t library = 0;
                    if (!in_.I32(library, "a member's library id") || !CheckLibrary(at, library))
                        return false;
                }
                const std::string_view plainName = Plain(name);
                // The reference serializer may describe an Object member by the class of the value
                // it first met there (a KeyValuePair's value as Dictionary`2); values of any type
                // of the graph may follow under that description.
                const bool valueClass = expected.type == BinaryType::Object && IsValueType(plainName);
                // An Object member described as a Dictionary, a List or a schema type passes,
                // while one described as a KeyValuePair or the comparer does not. For a Class
                // member the plain names must be equal, whatever assembly the file gives.
                if (!valueClass && (expected.type != BinaryType::Class || plainName != expected.className)) {
                    return mismatch("class '" + std::string(name) + "'");
                }
                return true;
            }
            default:
                return mismatch("of binary type " + std::to_string(binaryType));
        }
    }

    // A type name: one that writers use for the graph's collections is plain ASCII and needs no
    // UTF-8 check (names are long and every KeyValuePair array repeats one).
    bool TypeName(std::string_view& out, const char* what) {
        if (!in_.String(out, what, false)) return false;
        for (const auto& known : Collections().full) {
            if (known.first == out) return true;
        }
        std::size_t bad = 0;
        if (format::IsValidUtf8(out, bad)) return true;
        // The cursor has passed the text, so stepping back by its size gives its start, and the
        // bad byte is counted from there.
        return Fail(in_.offset() - out.size() + bad, std::string(what) + ": string is not valid UTF-8");
    }

    // Whether `plainName` is the type of a value that an Object slot may hold.
    bool IsValueType(std::string_view plainName) const {
        // The comparer and the pair occur only as parts of a Dictionary. The shapes that remain
        // are the ones ResolveObjectSlot accepts as values.
        const KnownType* k = FindKnown(plainName);
        return k && k->shape != Shape::Comparer && k->shape != Shape::Pair;
    }

    // The known type named `plainName` (a schema type before a collection of the same name), or nullptr.
    const KnownType* FindKnown(std::string_view plainName) const {
        // Searched from the back, so of two schema types with the same name the later one is
        // found. The returned pointers last because neither list changes after it is built.
        for (auto it = gameTypes_.rbegin(); it != gameTypes_.rend(); ++it) {
            if (it->name == plainName) return &*it;
        }
        const std::vector<KnownType>& collections = CollectionTypes();
        for (auto it = collections.rbegin(); it != collections.rend(); ++it) {
            if (it->name == plainName) return &*it;
        }
        return nullptr;
    }

    // `name` without assembly names, valid until the next call. A stream repeats the same few names (every
    // KeyValuePair array names its element type), so the last few spellings are remembered; the cache is
    // small and fixed, so a stream of many distinct names costs a scan of it each.
    std::string_view Plain(std::string_view name) {
        for (const auto& [full, plain] : Collections().full) {
            if (full == name) return plain;
        }
        for (const PlainName& known : plainNames_) {
            if (known.raw == name) return known.plain;
        }
        std::string plain = format::WithoutAssemblyNames(name);
        // The entry added first goes, whether or not it was used lately. Erasing moves the others
        // down, which is what ends the life of a view returned earlier; callers use the result
        // before they ask for another name.
        if (plainNames_.size() == kPlainNames) plainNames_.erase(plainNames_.begin());
        plainNames_.push_back({name, std::move(plain)});
        return plainNames_.back().plain;
    }

    // Fills the slots from `first` on; by index, since nested records grow the pool.
    bool ParseMemberValues(const ClassMeta& meta, int depth, std::uint32_t first) {
        for (std::size_t i = 0; i < meta.memberCount; ++i) {
            const ExpectedMember& m = meta.type->members[i];
            Slot slot;
            // Right for a primitive, which has no record kind in front of it. For the other types
            // ParseValue replaces it with the offset of the record it accepts.
            slot.offset = static_cast<std::uint32_t>(in_.offset());
            switch (m.type) {
                case BinaryType::Primitive:
                    // A primitive member stands in the stream as its bare four bytes, while every
                    // other member is a record with a kind byte of its own.
                    if (m.primitive == PrimitiveType::Int32) {
                        slot.tag = Slot::Tag::Int32;
                        if (!in_.I32(slot.number, "an Int32 member")) return false;
                    } else {
                        slot.tag = Slot::Tag::Single;
                        if (!in_.I32(slot.number, "a Single member")) return false;
                    }
                    break;
                case BinaryType::String:
                    if (!ParseValue(kStringMember, depth + 1, slot, nullptr)) return false;
                    break;
                case BinaryType::Object:
                    if (!ParseValue(kObjectMember, depth + 1, slot, nullptr)) return false;
                    break;
                case BinaryType::Class:
                    if (!ParseValue(kClassMember, depth + 1, slot, nullptr)) return false;
                    break;
                default:
                    // StringArray and PrimitiveArray members come here. The slot holds a reference
                    // or null, and ListParts checks what kind of array the reference leads to.
                    if (!ParseValue(kArrayMember, depth + 1, slot, nullptr)) return false;
                    break;
            }
            Slot& stored = slots_[first + i];  // field by field, as in AddObject
            stored.offset = slot.offset;
            stored.number = slot.number;
            stored.tag = slot.tag;
        }
        return true;
    }

    // One record where a value is expected. BinaryLibrary records before it are taken in. With
    // `nullRun`, null runs are allowed and their length is returned there.
    bool ParseValue(const Context& context, int depth, Slot& slot, std::int64_t* nullRun) {
        for (;;) {
            const std::size_t at = in_.offset();
            // Cleared each time round, so after any library records the offset is that of the
            // value's own record, and a null or a run of nulls leaves the tag at Null.
            slot = Slot();
            slot.offset = static_cast<std::uint32_t>(at);
            std::uint8_t kind = 0;
            if (!in_.U8(kind, "a record kind")) return false;
            if (kind == static_cast<std::uint8_t>(RecordKind::BinaryLibrary)) {
                if (!ParseLibrary(at)) return false;
                continue;
            }
            if (kind >= 32 || (context.allowed & (1u << kind)) == 0)
                return UnexpectedKind(at, kind, context.name);
            switch (static_cast<RecordKind>(kind)) {
                // The cleared slot already says null, and nullRun is left untouched, so
                // ReadElements counts this as one element.
                case RecordKind::ObjectNull:
                    return true;
                // Both kinds of run leave the switch for the shared length test below. Only the
                // contexts of array elements allow them, and ReadElements passes a place for the
                // length. The member contexts refuse them above, which is why ParseMemberValues
                // can pass nullptr.
                case RecordKind::ObjectNullMultiple256: {
                    std::uint8_t count = 0;
                    if (!in_.U8(count, "an ObjectNullMultiple256 record")) return false;
                    *nullRun = count;
                    break;
                }
                case RecordKind::ObjectNullMultiple: {
                    std::int32_t count = 0;
                    if (!in_.I32(count, "an ObjectNullMultiple record")) return false;
                    *nullRun = count;
                    break;
                }
                case RecordKind::MemberReference: {
                    slot.tag = Slot::Tag::Object;
                    return in_.I32(slot.number, "a MemberReference record");
                }
                case RecordKind::MemberPrimitiveTyped: {
                    std::uint8_t primitive = 0;
                    if (!in_.U8(primitive, "a MemberPrimitiveTyped record")) return false;
                    if (primitive != static_cast<std::uint8_t>(PrimitiveType::Int32)) {
                        return Fail(at, "unexpected type: a boxed primitive of type " +
                                            std::to_string(primitive) + " (only boxed Int32 is used)");
                    }
                    // A boxed Int32 has no id in its record, so it becomes no object and its
                    // number sits in the slot itself.
                    slot.tag = Slot::Tag::Int32;
                    return in_.I32(slot.number, "a boxed Int32");
                }
                default: {
                    // A record written in place becomes an object like any other. Its id ends up
                    // in the slot, so the resolver handles it just as it handles a reference.
                    slot.tag = Slot::Tag::Object;
                    return ParseObjectRecord(at, kind, depth, slot.number);
                }
            }
            // A run of 0 has to fail here: ReadElements takes a zero length as no run and would
            // count the record as one null. A negative int32 count is caught by the same test.
            if (*nullRun <= 0) return Fail(at, "a run of " + std::to_string(*nullRun) + " nulls");
            return true;
        }
    }

    // Sorts the objects by id for lookup and rejects an id defined twice.
    bool IndexObjects() {
        // Writers number objects 1, 2, 3, ... (value types -1, -2, ...): when the ids span not much
        // more than their count, a table by id answers each look-up directly.
        std::int64_t minId = 0, maxId = 0;
        for (const Object& o : objects_) {
            minId = std::min<std::int64_t>(minId, o.id);
            maxId = std::max<std::int64_t>(maxId, o.id);
        }
        // Ids 1 to 100 span 100, which is within 2 * 100 + 16 = 216, so they get a table of 101
        // entries. Two objects with ids 1 and 500 span 500, more than 20, and go to the sorted
        // index. The table's memory thus follows the number of objects, not the size of their ids.
        if (static_cast<std::uint64_t>(maxId - minId) <= 2 * objects_.size() + 16) {
            firstId_ = minId;
            byId_.assign(static_cast<std::size_t>(maxId - minId) + 1, 0);
            for (std::uint32_t i = 0; i < objects_.size(); ++i) {
                std::uint32_t& entry = byId_[static_cast<std::size_t>(objects_[i].id - minId)];
                // An entry that is already taken means the same id came before; the entry leads
                // back to that object, so the message can give its offset.
                if (entry != 0) return DefinedTwice(objects_[entry - 1], objects_[i]);
                entry = i + 1;
            }
            return true;
        }
        index_.reserve(objects_.size());
        for (std::uint32_t i = 0; i < objects_.size(); ++i) index_.emplace_back(objects_[i].id, i);
        // Pairs sort by id and then by index, so equal ids end up side by side, with the object
        // that was stored earlier in front.
        std::sort(index_.begin(), index_.end());
        for (std::size_t i = 1; i < index_.size(); ++i) {
            if (index_[i].first == index_[i - 1].first) {
                return DefinedTwice(objects_[index_[i - 1].second], objects_[index_[i].second]);
            }
        }
        return true;
    }

    bool DefinedTwice(const Object& first, const Object& second) {
        return Fail(second.offset, "object id " + std::to_string(second.id) +
                                       " is defined twice (first at byte " + std::to_string(first.offset) +
                                       ")");
    }

    Cursor in_;
    std::vector<KnownType> gameTypes_;  // the schema's types; the collections are CollectionTypes()
    struct PlainName {
        std::string_view raw;  // in the input
        std::string plain;
    };
    static constexpr std::size_t kPlainNames = 8;
    std::vector<PlainName> plainNames_;
    ReadLimits limits_;
    std::int32_t rootId_ = 0;
    IdMap libraries_;  // the values unused
    std::vector<ClassMeta> metas_;
    IdMap metaIds_;  // metadata id to index into metas_
    std::vector<Object> objects_;
    std::vector<Slot> slots_;        // members of class records, each record's contiguous
    std::vector<Element> elements_;  // elements of arrays of references, each array's contiguous
    std::vector<std::pair<std::int32_t, std::uint32_t>> index_;  // (id, index into objects_), sorted
    std::vector<std::uint32_t> byId_;  // or, for dense ids: index into objects_ + 1 by id, 0 for none
    std::int64_t firstId_ = 0;         // the id of byId_[0]
};

// ---- 5. Resolver -----------------------------------------------------------------------------

class Resolver {
public:
    // An object is built anew for each reference to it, so a chain of dictionaries that each hold
    // the next one twice doubles at every level: 20 levels make about a million copies. The budget
    // puts an end to that. With a maxExpansion of 10, a stream of 200 bytes gets 10 * 200 + 4096 =
    // 6096 bytes; the fixed part gives small streams some room.
    explicit Resolver(Parser& parser)
        : parser_(parser), budget_(parser.limits().maxExpansion * parser.size() + 4096) {}

    bool ResolveRoot(Value& out) {
        // The result is what can be reached from the root. An object that nothing refers to has
        // been parsed and checked but does not appear in it.
        Object* root = parser_.FindObject(parser_.rootId());
        if (!root) {
            return parser_.Fail(1, "the root object id " + std::to_string(parser_.rootId()) +
                                       " is not defined in the stream");
        }
        if (!IsShape(*root, Shape::Dictionary)) {
            return parser_.Fail(root->offset, std::string("the root object is ") +
                                                  ObjectTypeName(root->type) + " of type " + TypeOf(*root) +
                                                  ", not a Dictionary<string, object>");
        }
        return ResolveClass(*root, 0, out);
    }

private:
    // The object type is tested first because meta is filled in for class records only; for a
    // string or an array it is 0, which would wrongly point at the first metadata entry.
    bool IsShape(const Object& object, Shape shape) const {
        return object.type == ObjectType::Class && parser_.metas()[object.meta].type->shape == shape;
    }

    std::string TypeOf(const Object& object) const {
        if (object.type != ObjectType::Class) return ObjectTypeName(object.type);
        return "'" + std::string(parser_.metas()[object.meta].type->name) + "'";
    }

    // Accounts for `bytes` of the graph being built; fails once the graph outgrows its budget.
    bool Spend(std::size_t bytes, std::size_t at) {
        // Compared before subtracting, so the unsigned budget cannot wrap. Bytes once spent are
        // not given back, even when the same object is built a second time.
        if (bytes <= budget_) [[likely]] {
            budget_ -= bytes;
            return true;
        }
        return parser_.Fail(at, "the graph grows past " + std::to_string(parser_.limits().maxExpansion) +
                                    " times the stream's size (objects shared by many references)");
    }

    // The object a slot refers to; fails on null and on a dangling reference.
    Object* Target(const Slot& slot, const char* what) {
        // The caller names the place, so the three faults of a slot are worded here once: null,
        // primitive and undefined. On nullptr the failure is already recorded and the caller only
        // has to stop. Where null is a legal value, the caller tests for it before coming here.
        if (slot.tag == Slot::Tag::Null) {
            parser_.Fail(slot.offset, std::string(what) + " is null");
            return nullptr;
        }
        if (slot.tag != Slot::Tag::Object) {
            parser_.Fail(slot.offset, std::string(what) + " is a primitive value, not an object");
            return nullptr;
        }
        Object* object = parser_.FindObject(slot.number);
        if (!object) {
            parser_.Fail(slot.offset, std::string(what) + " refers to object " + std::to_string(slot.number) +
                                          ", which the stream never defines");
        }
        return object;
    }

    bool ResolveString(const Slot& slot, const char* what, std::string& out) {
        Object* object = Target(slot, what);
        if (!object) return false;
        if (object->type != ObjectType::String) {
            return parser_.Fail(slot.offset,
                                std::string(what) + " refers to " + TypeOf(*object) + ", not a string");
        }
        // The one byte on top means that an empty string is charged too, so a long array of
        // references to one empty string still uses up budget.
        if (!Spend(static_cast<std::size_t>(object->length) + 1, slot.offset)) return false;
        out.assign(parser_.Text(*object));
        return true;
    }

    // An Object slot: null, a boxed Int32, or a map, list or record.
    bool ResolveObjectSlot(const Slot& slot, int depth, Value& out) {
        if (slot.tag == Slot::Tag::Null) {
            out = Value();
            return true;
        }
        if (slot.tag == Slot::Tag::Int32) {
            out = Value(slot.number);
            return true;
        }
        Object* object = Target(slot, "an object value");
        if (!object) return false;
        // Strings and bare arrays are refused here as well. A list is reached through its List
        // record, which in turn leads to the array.
        if (object->type != ObjectType::Class || IsShape(*object, Shape::Comparer) ||
            IsShape(*object, Shape::Pair)) {
            return parser_.Fail(slot.offset, "unexpected type: an object value refers to " + TypeOf(*object) +
                                                 ", which is not a value of the save graph");
        }
        return ResolveClass(*object, depth, out);
    }

    // A Dictionary, List or schema record; guards against cycles and excessive nesting.
    bool ResolveClass(Object& object, int depth, Value& out) {
        // Counts nesting through references too, which the parser's check does not see: records
        // that all stand at the top level can still form a long chain. Without this limit such a
        // chain would set the depth of the recursion.
        if (depth > parser_.limits().maxDepth) {
            return parser_.Fail(object.offset, "values nest deeper than " +
                                                   std::to_string(parser_.limits().maxDepth) + " levels");
        }
        // The mark is set while an object is being built, so meeting it means that the path has
        // led back to where it began. An object shared by two siblings is no cycle: the mark is
        // cleared after the first is done, and the object is built again for the second.
        if (object.inProgress) {
            return parser_.Fail(object.offset, "object " + std::to_string(object.id) +
                                                   " contains itself (a reference cycle)");
        }
        object.inProgress = true;
        bool ok = false;
        const KnownType& type = *parser_.metas()[object.meta].type;
        switch (type.shape) {
            case Shape::Dictionary: {
                // Each shape is built in a local and moved to out only when it succeeded, so a
                // half-built value is dropped on failure.
                Map map;
                ok = ResolveMap(object, depth, map);
                if (ok) out = Value(std::move(map));
                break;
            }
            case Shape::IntList: {
                IntList list;
                ok = ResolveIntList(object, list);
                if (ok) out = Value(std::move(list));
                break;
            }
            case Shape::StringList: {
                StringList list;
                NullRuns nulls;
                ok = ResolveStringList(object, list, nulls);
                if (ok) out = Value(std::move(list), std::move(nulls));
                break;
            }
            case Shape::Game: {
                Record record;
                ok = ResolveRecord(object, *type.game, depth, record);
                if (ok) out = Value(std::move(record));
                break;
            }
            default:
                ok = parser_.Fail(object.offset, "unexpected type " + TypeOf(object));
        }
        object.inProgress = false;
        return ok;
    }

    bool ResolveMap(const Object& dictionary, int depth, Map& out) {
        // Members: Version, Comparer, HashSize[, KeyValuePairs] (checked when the metadata was read).
        const std::span<const Slot> m = parser_.Members(dictionary);
        // The comparer is required, as a null fails in Target, but it is only checked for its
        // type; nothing of it goes into the map.
        Object* comparer = Target(m[1], "the Dictionary's Comparer");
        if (!comparer) return false;
        if (!IsShape(*comparer, Shape::Comparer)) {
            return parser_.Fail(m[1].offset, "the Dictionary's Comparer refers to " + TypeOf(*comparer));
        }
        const std::int32_t hashSize = m[2].number;
        if (hashSize < 0) return parser_.Fail(m[2].offset, "negative HashSize " + std::to_string(hashSize));
        // The size is tested first because m[3] does not exist when the file gave three members. A
        // missing member and a null one both mean a Dictionary without storage.
        const bool hasPairs = m.size() == 4 && m[3].tag != Slot::Tag::Null;
        if (!hasPairs) {
            if (hashSize != 0) {
                return parser_.Fail(
                    dictionary.offset,
                    "the Dictionary has HashSize " + std::to_string(hashSize) + " but no KeyValuePairs");
            }
            return true;
        }
        Object* pairs = Target(m[3], "the Dictionary's KeyValuePairs");
        if (!pairs) return false;
        if (pairs->type != ObjectType::PairArray) {
            return parser_.Fail(m[3].offset, "the Dictionary's KeyValuePairs refers to " + TypeOf(*pairs));
        }
        // A HashSize of 0 goes only with an empty pair array. Apart from that its value is not
        // compared with the number of pairs, which is taken from the array itself.
        if (hashSize == 0 && pairs->length > 0) {
            return parser_.Fail(m[2].offset, "the Dictionary has HashSize 0 but " +
                                                 std::to_string(pairs->length) + " KeyValuePairs");
        }
        const std::span<const Element> elements = parser_.Elements(*pairs);
        // Nulls were counted but not stored, so fewer stored elements than the array's length
        // means that at least one pair is null.
        if (elements.size() != static_cast<std::size_t>(pairs->length)) {
            return parser_.Fail(pairs->offset, "KeyValuePair " + std::to_string(FirstMissing(elements)) +
                                                   " of the Dictionary is null");
        }
        // Charged before the reserve, so storage for the entries is not requested once the budget
        // has run out.
        if (!Spend(elements.size() * sizeof(MapEntry), pairs->offset)) return false;
        out.reserve(elements.size());
        for (const Element& element : elements) {
            Object* pair = Target(element.slot, "a KeyValuePair");
            if (!pair) return false;
            if (!IsShape(*pair, Shape::Pair)) {
                return parser_.Fail(element.slot.offset,
                                    "a KeyValuePair array element refers to " + TypeOf(*pair));
            }
            const std::span<const Slot> keyValue = parser_.Members(*pair);
            std::string key;
            if (!ResolveString(keyValue[0], "a Dictionary key", key)) return false;
            // The key is moved away here, so the message below takes its text from the input
            // again. That look-up finds the object, because ResolveString has just followed the
            // same slot.
            Value* value = out.Add(std::move(key));
            if (!value) {
                const std::string_view text = parser_.Text(*parser_.FindObject(keyValue[0].number));
                return parser_.Fail(keyValue[0].offset,
                                    "the Dictionary holds the key \"" + std::string(text) + "\" twice");
            }
            // The value is resolved in place: the map's storage was reserved, so it does not move.
            if (!ResolveObjectSlot(keyValue[1], depth + 1, *value)) return false;
        }
        return true;
    }

    // The index of the first null element (elements are stored without their nulls).
    static std::int32_t FirstMissing(std::span<const Element> elements) {
        std::int32_t expected = 0;
        for (const Element& e : elements) {
            // Stored indexes 0, 1 and 3 give 2. When the nulls are all at the end the loop runs
            // out instead, and the count reached is the first missing index.
            if (e.index != expected) break;
            ++expected;
        }
        return expected;
    }

    // _items, _size, _version; returns the items array and the size.
    bool ListParts(const Object& list, ObjectType itemsType, Object*& items, std::int32_t& size) {
        const std::span<const Slot> m = parser_.Members(list);
        items = Target(m[0], "a List's _items");
        if (!items) return false;
        if (items->type != itemsType) {
            return parser_.Fail(m[0].offset, "a List's _items refers to " + TypeOf(*items));
        }
        size = m[1].number;
        // The array may be longer than the list, since a List keeps spare capacity, and _size says
        // how many elements count. An array of 8 with a _size of 5 is normal, while a _size of 9
        // is refused. The third member, _version, is not used.
        if (size < 0 || size > items->length) {
            return parser_.Fail(m[1].offset, "a List's _size " + std::to_string(size) +
                                                 " is outside its _items (" + std::to_string(items->length) +
                                                 " elements)");
        }
        return true;
    }

    bool ResolveIntList(const Object& list, IntList& out) {
        Object* items = nullptr;
        std::int32_t size = 0;
        if (!ListParts(list, ObjectType::IntArray, items, size)) return false;
        // Charged by _size and not by the array's length, as only that many values are copied.
        if (!Spend(static_cast<std::size_t>(size) * sizeof(std::int32_t), list.offset)) return false;
        parser_.Ints(*items, static_cast<std::size_t>(size), out);
        return true;
    }

    // A null element names nothing (a list of item names): the strings keep their order, and each run
    // of nulls among them (one entry, however long the run) is kept beside them for writing back.
    bool ResolveStringList(const Object& list, StringList& out, NullRuns& nulls) {
        Object* items = nullptr;
        std::int32_t size = 0;
        if (!ListParts(list, ObjectType::StringArray, items, size)) return false;
        std::int32_t next = 0;  // the element after the last one taken
        const auto nullsUpTo = [&](std::int32_t index, std::size_t offset) {
            // For {"a", null, null, "b"} the element "b" comes with index 3 while next is 1, so
            // the run {1, 2} is recorded: after one string, two nulls. Without a gap nothing is
            // added.
            if (index == next) return true;
            if (!Spend(sizeof(NullRun), offset)) return false;
            nulls.push_back(
                {static_cast<std::uint32_t>(out.size()), static_cast<std::uint32_t>(index - next)});
            return true;
        };
        for (const Element& element : parser_.Elements(*items)) {
            // Elements are stored in index order, so from the first one at or past the size on,
            // all are spare capacity.
            if (element.index >= size) break;
            if (!nullsUpTo(element.index, element.slot.offset)) return false;
            next = element.index + 1;
            if (!Spend(sizeof(std::string), element.slot.offset)) return false;
            // The string is made in place in the list and then filled. If that fails, the list
            // with its empty last entry is dropped by ResolveClass.
            out.emplace_back();
            if (!ResolveString(element.slot, "a List<string> element", out.back())) return false;
        }
        // Records the nulls at the end of the list, which no element follows. With a size of 5 and
        // the last string, the second one, at index 3, next is 4 and the run {2, 1} is added.
        return nullsUpTo(size, items->offset);
    }

    bool ResolveRecord(const Object& object, const RecordType& type, int depth, Record& out) {
        // One charge for the record and its members before any of them is built. Records nested in
        // it are charged for themselves when they are resolved.
        if (!Spend(sizeof(Record) + type.fullName.size() + type.members.size() * sizeof(Member),
                   object.offset)) {
            return false;
        }
        const std::span<const Slot> slots = parser_.Members(object);
        out.type = type.fullName;
        out.members.reserve(type.members.size());
        for (std::size_t i = 0; i < type.members.size(); ++i) {
            const MemberDecl& declared = type.members[i];
            // Slot i belongs to declared member i: the names and their order were checked with the
            // metadata, and a schema type must bring all of its members.
            const Slot& slot = slots[i];
            Member member{declared.name, {}};
            switch (declared.kind) {
                case MemberKind::Int32:
                    member.value = slot.number;
                    break;
                case MemberKind::Single:
                    member.value = slot.single();
                    break;
                case MemberKind::Record: {
                    // A null record is a legal value and becomes an empty RecordRef. It has to be
                    // handled before Target, which fails on null.
                    if (slot.tag == Slot::Tag::Null) {
                        member.value = RecordRef();
                        break;
                    }
                    Object* target = Target(slot, "a record member");
                    if (!target) return false;
                    // Strings and arrays have no known type, and the collection types have no game
                    // type, so the test below turns all of them away before it compares the name
                    // with the declared one.
                    const KnownType* targetType =
                        target->type == ObjectType::Class ? parser_.metas()[target->meta].type : nullptr;
                    if (!targetType || targetType->game == nullptr ||
                        targetType->game->fullName != declared.recordType) {
                        return parser_.Fail(slot.offset, "member '" + declared.name + "' of '" +
                                                             type.fullName + "' refers to " +
                                                             TypeOf(*target) + ", expected '" +
                                                             declared.recordType + "'");
                    }
                    Value nested;
                    if (!ResolveClass(*target, depth + 1, nested)) return false;
                    // AsRecord finds a Record here: a target with a game type has the Game shape,
                    // and for that shape ResolveClass stores a Record on success.
                    member.value = RecordRef(std::move(*nested.AsRecord()));
                    break;
                }
            }
            out.members.push_back(std::move(member));
        }
        return true;
    }

    Parser& parser_;
    std::size_t budget_;  // bytes the graph may still take
};

}  // namespace

// ---- 6. Read ---------------------------------------------------------------------------------

Result<Value> Read(std::span<const std::uint8_t> bytes, const Schema& schema, const ReadLimits& limits) {
    Parser parser(bytes, schema, limits);
    Value root;
    if (parser.ParseStream()) {
        Resolver resolver(parser);
        if (resolver.ResolveRoot(root)) return root;
    }
    // Reached when either phase returned false. Both record their failures in the same cursor, so
    // one place holds the error whichever phase found it.
    return *parser.failure();
}

}  // namespace engine::nrbf
