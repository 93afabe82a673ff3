/*
 * Implements the deep copying and exact comparison of the graph, and the key look-up of Map. A Map
 * keeps its entries in a vector, which alone gives their order, and beside it an index of slots
 * that hold entry numbers. Find and Add scan the vector while the index is empty; once Add or
 * reserve has built one, both go through Slot. All maps share one process-wide hash, so a copied
 * or moved index stays right in its new map.
 */
#include "engine/nrbf/Value.h"

#include <algorithm>
#include <bit>
#include <random>

namespace engine::nrbf {

RecordRef::RecordRef(Record record) : record_(std::make_unique<Record>(std::move(record))) {}

RecordRef::RecordRef(const RecordRef& other)
    : record_(other.record_ ? std::make_unique<Record>(*other.record_) : nullptr) {}

RecordRef& RecordRef::operator=(const RecordRef& other) {
    // The copy is complete before the old record is freed, so assigning from a reference nested
    // inside this very record works.
    if (this != &other) record_ = other.record_ ? std::make_unique<Record>(*other.record_) : nullptr;
    return *this;
}

RecordRef::~RecordRef() = default;

bool operator==(const RecordRef& a, const RecordRef& b) {
    // Two nulls are equal, and a null never equals a record; past this line both can be
    // dereferenced.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return *a == *b;
}

bool operator==(const Member& a, const Member& b) {
    // With the alternatives known to match, the std::get<float> on b below cannot throw.
    if (a.name != b.name || a.value.index() != b.value.index()) return false;
    if (const float* fa = std::get_if<float>(&a.value)) {
        // Comparing as floats would make a NaN differ from itself and 0.0 equal -0.0.
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b.value));
    }
    return a.value == b.value;
}

const MemberValue* Record::Find(std::string_view name) const {
    for (const Member& member : members) {
        if (member.name == name) return &member.value;
    }
    return nullptr;
}

const std::int32_t* Record::FindInt32(std::string_view name) const {
    const MemberValue* value = Find(name);
    return value ? std::get_if<std::int32_t>(value) : nullptr;
}

const float* Record::FindSingle(std::string_view name) const {
    const MemberValue* value = Find(name);
    return value ? std::get_if<float>(value) : nullptr;
}

const RecordRef* Record::FindRecord(std::string_view name) const {
    const MemberValue* value = Find(name);
    return value ? std::get_if<RecordRef>(value) : nullptr;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Int32:
            return "int";
        case Kind::Ints:
            return "List<int>";
        case Kind::Strings:
            return "List<string>";
        case Kind::Dictionary:
            return "map";
        case Kind::Record:
            return "record";
    }
    return "?";
}

Value::Value() = default;
Value::Value(Null) {}
Value::Value(std::int32_t boxed) : data_(boxed) {}
Value::Value(IntList list) : data_(std::move(list)) {}
Value::Value(StringList list) : data_(Strings{std::move(list), {}}) {}
Value::Value(StringList list, NullRuns nulls) : data_(Strings{std::move(list), std::move(nulls)}) {}
Value::Value(Map map) : data_(std::move(map)) {}
Value::Value(Record record) : data_(std::move(record)) {}
Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept = default;
Value::~Value() = default;

bool operator==(const Value& a, const Value& b) {
    return a.data_ == b.data_;
}

// ---- Map ---------------------------------------------------------------------------------------

namespace {

// Below this many entries a scan is faster than hashing, and small maps (one per entity) stay small.
constexpr std::size_t kLinearEntries = 8;

// A polynomial hash modulo the prime 2^61 - 1 at a point chosen at random once per process, whose
// coefficients are the key's length and its bytes seven at a time: two different keys of length n
// collide with probability below n / 2^61 whatever they are, so a file cannot be crafted to collide
// (unlike a fixed, unkeyed hash).
__extension__ using Wide = unsigned __int128;

class KeyHash {
public:
    KeyHash() {
        std::random_device device;
        const std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
        // The point lies between 2 and kPrime - 1. At 0 the hash would lose the key altogether,
        // and at 1 it would be a plain sum, blind to the order of the chunks.
        point_ = bits % (kPrime - 2) + 2;
    }
    std::uint64_t operator()(std::string_view key) const {
        std::uint64_t h = key.size();
        for (std::size_t i = 0; i < key.size(); i += 7) {
            const std::size_t end = std::min(key.size(), i + 7);
            std::uint64_t chunk = 0;  // under 2^56, so it is a residue as it is
            for (std::size_t j = i; j < end; ++j)
                chunk |= std::uint64_t{static_cast<unsigned char>(key[j])} << (8 * (j - i));
            // The product is below 2^62 and the chunk below 2^56, so the sum cannot overflow 64
            // bits.
            h = MulMod(h, point_) + chunk;
        }
        return MulMod(h, point_);
    }

private:
    static constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;
    static std::uint64_t MulMod(std::uint64_t a, std::uint64_t b) {
        const Wide p = static_cast<Wide>(a) * b;
        // 2^61 is 1 modulo the prime, so the bits from 61 up are added to the low 61 instead of
        // dividing: a product of 2^61 + 5 gives 5 + 1 = 6.
        std::uint64_t r = static_cast<std::uint64_t>(p & kPrime) + static_cast<std::uint64_t>(p >> 61);
        return r >= kPrime ? r - kPrime : r;
    }
    std::uint64_t point_ = 2;
};

const KeyHash& Hash() {
    static const KeyHash hash;
    return hash;
}

}  // namespace

Map::Map() = default;
Map::Map(std::initializer_list<MapEntry> entries) {
    for (const MapEntry& entry : entries) Set(entry.key, entry.value);
}
Map::Map(const Map& other) = default;
Map::Map(Map&& other) noexcept = default;
Map& Map::operator=(const Map& other) = default;
Map& Map::operator=(Map&& other) noexcept = default;
Map::~Map() = default;

std::size_t Map::size() const {
    return entries_.size();
}
bool Map::empty() const {
    return entries_.empty();
}
Map::const_iterator Map::begin() const {
    return entries_.begin();
}
Map::const_iterator Map::end() const {
    return entries_.end();
}
void Map::reserve(std::size_t count) {
    entries_.reserve(count);
    // Size the index for `count` at once rather than rehashing as the entries arrive.
    if (count > kLinearEntries && count * 2 > index_.size()) {
        // Slots start at 32 and only double, since Slot's mask needs a power of two. A count of
        // 100 needs 200 slots, so 32 grows to 256.
        std::size_t slots = index_.empty() ? 32 : index_.size();
        while (count * 2 > slots) slots *= 2;
        Rehash(slots);
    }
}

bool operator==(const Map& a, const Map& b) {
    return a.entries_ == b.entries_;
}

// Linear probing from the hash's slot, wrapping at the end. The index must not be empty, and the
// search for an absent key ends only because the index is at most half full.
std::size_t Map::Slot(std::string_view key) const {
    const std::size_t mask = index_.size() - 1;
    for (std::size_t slot = Hash()(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = index_[slot];
        if (entry == 0 || entries_[entry - 1].key == key) return slot;
    }
}

void Map::Index(std::uint32_t entry) {
    index_[Slot(entries_[entry].key)] = entry + 1;
}

// Rebuilds the index from entries_ alone, so an entry must be in the vector before this runs.
void Map::Rehash(std::size_t slots) {
    index_.assign(slots, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) Index(static_cast<std::uint32_t>(i));
}

const Value* Map::Find(std::string_view key) const {
    if (index_.empty()) {
        for (const MapEntry& entry : entries_)
            if (entry.key == key) return &entry.value;
        return nullptr;
    }
    const std::uint32_t entry = index_[Slot(key)];
    return entry == 0 ? nullptr : &entries_[entry - 1].value;
}

Value* Map::Find(std::string_view key) {
    return const_cast<Value*>(static_cast<const Map&>(*this).Find(key));
}

bool Map::Insert(std::string key, Value value) {
    Value* added = Add(std::move(key));
    if (!added) return false;
    *added = std::move(value);
    return true;
}

Value* Map::Add(std::string key) {
    // With an index, the slot that shows the key absent is the one the new entry takes.
    std::size_t slot = 0;
    if (index_.empty()) {
        if (Find(key)) return nullptr;
    } else {
        slot = Slot(key);
        // Nothing has been changed yet, so a duplicate key leaves the map as it was.
        if (index_[slot] != 0) return nullptr;
    }
    entries_.push_back(MapEntry{std::move(key), Value()});
    // The index stays at most half full, so probes stay short.
    if (entries_.size() > kLinearEntries && entries_.size() * 2 > index_.size()) {
        // The ninth entry builds the first index, of 32 slots; the seventeenth needs 34 and
        // doubles it to 64. Rehash places the new entry too, and the slot found above no longer
        // counts.
        std::size_t slots = index_.empty() ? 32 : index_.size();
        while (entries_.size() * 2 > slots) slots *= 2;
        Rehash(slots);
    } else if (!index_.empty()) {
        // The size after the append is the new entry's number plus one, the form that the index
        // stores.
        index_[slot] = static_cast<std::uint32_t>(entries_.size());
    }
    return &entries_.back().value;
}

void Map::Set(std::string key, Value value) {
    if (Value* existing = Find(key)) {
        *existing = std::move(value);
        return;
    }
    Insert(std::move(key), std::move(value));
}

const Value* Find(const Map& map, std::string_view key) {
    return map.Find(key);
}

Value* Find(Map& map, std::string_view key) {
    return map.Find(key);
}

void Set(Map& map, std::string key, Value value) {
    map.Set(std::move(key), std::move(value));
}

}  // namespace engine::nrbf
