#pragma once
// The object graph that a save file holds, as plain values that own everything they hold.
//
// A Value is one object slot of the graph: null, a boxed int32, a List<int>, a List<string>, a
// Dictionary<string, object> (a Map, in insertion order, as .NET enumerates it) or a class record.
// A Record is one instance of a caller's class type: its full type name and its members in the
// declared order. A member holds an int32, a float (Single) or a reference to another record (or null).
//
// A List<string> may hold null elements, which name nothing: AsStringList gives its strings alone,
// in order (what the game reads), and StringListNulls says where the nulls sat among them, so that
// the list is written back as it was read. The game's own lists hold none.
//
// Equality compares floats bit for bit (NaN payloads and the sign of zero count), and the nulls of a
// List<string>, since a save must come back exactly as it was written.
//
// Sections: RecordRef (nullable owning reference) · Record and Member · Map · Value · Map helpers.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

struct Record;

// ---- RecordRef ---------------------------------------------------------------------------------

// A member that refers to another record, or null. Owns the record; copies are deep.
class RecordRef {
public:
    RecordRef() = default;  // null
    RecordRef(Record record);
    RecordRef(const RecordRef& other);
    RecordRef(RecordRef&&) noexcept = default;
    RecordRef& operator=(const RecordRef& other);
    RecordRef& operator=(RecordRef&&) noexcept = default;
    ~RecordRef();

    bool isNull() const { return record_ == nullptr; }
    explicit operator bool() const { return record_ != nullptr; }
    const Record& operator*() const { return *record_; }
    Record& operator*() { return *record_; }
    const Record* operator->() const { return record_.get(); }
    Record* operator->() { return record_.get(); }
    const Record* get() const { return record_.get(); }

    friend bool operator==(const RecordRef& a, const RecordRef& b);

private:
    std::unique_ptr<Record> record_;
};

// ---- Record and Member -------------------------------------------------------------------------

// What one member of a record holds: an int32, a Single, or a reference to a record (maybe null).
using MemberValue = std::variant<std::int32_t, float, RecordRef>;

struct Member {
    std::string name;
    MemberValue value;

    friend bool operator==(const Member& a, const Member& b);
};

// An instance of a caller's class type, e.g. "Corvel.Utilities.SerializableVector3" {x, y, z}.
struct Record {
    std::string type;             // full type name; a nested type is "Outer+Inner"
    std::vector<Member> members;  // in the type's declared order

    // The member named `name`, or nullptr.
    const MemberValue* Find(std::string_view name) const;
    // Typed member access; nullptr when the member is missing or holds another kind.
    const std::int32_t* FindInt32(std::string_view name) const;
    const float* FindSingle(std::string_view name) const;
    const RecordRef* FindRecord(std::string_view name) const;

    friend bool operator==(const Record& a, const Record& b) = default;
};

// ---- Value -------------------------------------------------------------------------------------

struct Null {
    friend bool operator==(Null, Null) { return true; }
};
using IntList = std::vector<std::int32_t>;
using StringList = std::vector<std::string>;
// `count` (> 0) null elements of a List<string> just before its string number `before` (the list's
// string count: after the last string).
struct NullRun {
    std::uint32_t before = 0;
    std::uint32_t count = 0;

    friend bool operator==(const NullRun& a, const NullRun& b) = default;
};
// A List<string>'s null runs, `before` strictly ascending.
using NullRuns = std::vector<NullRun>;
struct MapEntry;
class Value;

// ---- Map ---------------------------------------------------------------------------------------

// A Dictionary<string, object>: entries in insertion order, keys unique. Look-ups take constant time
// on average whatever the keys are: past a handful of entries the map keeps a hash index whose hash
// is keyed with a per-process secret, so keys chosen to collide cannot make reading a file quadratic.
class Map {
public:
    using const_iterator = std::vector<MapEntry>::const_iterator;

    Map();
    // Entries in order; a repeated key keeps its first position and takes the later value (as Set).
    Map(std::initializer_list<MapEntry> entries);
    Map(const Map& other);
    Map(Map&& other) noexcept;
    Map& operator=(const Map& other);
    Map& operator=(Map&& other) noexcept;
    ~Map();

    // Out of line, as the rest: MapEntry is not complete here.
    std::size_t size() const;
    bool empty() const;
    const_iterator begin() const;
    const_iterator end() const;
    void reserve(std::size_t count);

    // The value stored under `key`, or nullptr.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    // Appends a new entry; false (and the map unchanged) when `key` is already present.
    bool Insert(std::string key, Value value);
    // Appends a new entry holding null and returns its value, valid until the map next grows; nullptr
    // (and the map unchanged) when `key` is already present.
    Value* Add(std::string key);
    // Stores `value` under `key`: replaces an existing entry in place (its position is kept, as in a
    // .NET Dictionary) or appends a new one.
    void Set(std::string key, Value value);

    friend bool operator==(const Map& a, const Map& b);  // same entries in the same order

private:
    std::size_t Slot(std::string_view key) const;  // the index slot holding `key`, or an empty one
    void Index(std::uint32_t entry);
    void Rehash(std::size_t slots);

    std::vector<MapEntry> entries_;
    std::vector<std::uint32_t> index_;  // open addressing: entry number + 1, 0 for empty; unused while small
};

enum class Kind { Null, Int32, Ints, Strings, Dictionary, Record };
const char* KindName(Kind kind);  // "null", "int", "List<int>", "List<string>", "map", "record"

class Value {
public:
    // Out of line: a Map holds Values, so the members are defined where MapEntry is complete.
    Value();  // null
    Value(Null);
    Value(std::int32_t boxed);
    Value(IntList list);
    Value(StringList list);
    Value(StringList list, NullRuns nulls);
    Value(Map map);
    Value(Record record);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Typed access; nullptr when the value is of another kind.
    const std::int32_t* AsInt32() const { return std::get_if<std::int32_t>(&data_); }
    const IntList* AsIntList() const { return std::get_if<IntList>(&data_); }
    const StringList* AsStringList() const {
        const Strings* strings = std::get_if<Strings>(&data_);
        return strings ? &strings->items : nullptr;
    }
    // The null runs of a List<string> (most often none); nullptr when the value is of another kind.
    const NullRuns* StringListNulls() const {
        const Strings* strings = std::get_if<Strings>(&data_);
        return strings ? &strings->nulls : nullptr;
    }
    const Map* AsMap() const { return std::get_if<Map>(&data_); }
    Map* AsMap() { return std::get_if<Map>(&data_); }
    const Record* AsRecord() const { return std::get_if<Record>(&data_); }
    IntList* AsIntList() { return std::get_if<IntList>(&data_); }
    StringList* AsStringList() {
        Strings* strings = std::get_if<Strings>(&data_);
        return strings ? &strings->items : nullptr;
    }
    Record* AsRecord() { return std::get_if<Record>(&data_); }

    friend bool operator==(const Value& a, const Value& b);

private:
    struct Strings {
        StringList items;
        NullRuns nulls;

        friend bool operator==(const Strings& a, const Strings& b) = default;
    };
    // The order matches Kind.
    std::variant<Null, std::int32_t, IntList, Strings, Map, Record> data_;
};

struct MapEntry {
    std::string key;
    Value value;

    friend bool operator==(const MapEntry& a, const MapEntry& b) = default;
};

// ---- Map helpers -------------------------------------------------------------------------------

// Map::Find and Map::Set as free functions.
const Value* Find(const Map& map, std::string_view key);
Value* Find(Map& map, std::string_view key);
void Set(Map& map, std::string key, Value value);

}  // namespace engine::nrbf
