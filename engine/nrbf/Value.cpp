#include "engine/nrbf/Value.h"

#include <bit>

namespace engine::nrbf {

RecordRef::RecordRef(Record record) : record_(std::make_unique<Record>(std::move(record))) {}

RecordRef::RecordRef(const RecordRef& other)
    : record_(other.record_ ? std::make_unique<Record>(*other.record_) : nullptr) {}

RecordRef& RecordRef::operator=(const RecordRef& other) {
    if (this != &other) record_ = other.record_ ? std::make_unique<Record>(*other.record_) : nullptr;
    return *this;
}

RecordRef::~RecordRef() = default;

bool operator==(const RecordRef& a, const RecordRef& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return *a == *b;
}

bool operator==(const Member& a, const Member& b) {
    if (a.name != b.name || a.value.index() != b.value.index()) return false;
    if (const float* fa = std::get_if<float>(&a.value)) {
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
Value::Value(StringList list) : data_(std::move(list)) {}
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

const Value* Find(const Map& map, std::string_view key) {
    for (const MapEntry& entry : map) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

Value* Find(Map& map, std::string_view key) {
    for (MapEntry& entry : map) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

void Set(Map& map, std::string key, Value value) {
    if (Value* existing = Find(map, key)) {
        *existing = std::move(value);
        return;
    }
    map.push_back(MapEntry{std::move(key), std::move(value)});
}

}  // namespace engine::nrbf
