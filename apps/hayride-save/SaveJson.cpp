// Sections: float text · Value to JSON · JSON to Value · shape check.
#include "apps/hayride-save/SaveJson.h"

#include <bit>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace hayride::savejson {

using engine::nrbf::Error;
using engine::nrbf::IntList;
using engine::nrbf::Kind;
using engine::nrbf::Map;
using engine::nrbf::Member;
using engine::nrbf::MemberKind;
using engine::nrbf::NullRuns;
using engine::nrbf::Record;
using engine::nrbf::RecordRef;
using engine::nrbf::RecordType;
using engine::nrbf::Result;
using engine::nrbf::Schema;
using engine::nrbf::StringList;
using engine::nrbf::Value;

namespace {

constexpr const char* kIntListType = "List<int>";
constexpr const char* kStringListType = "List<string>";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kNegativeInfinity = "-Infinity";
// JSON has no NaN, so one travels as this prefix and its eight hex digits. The prefix is six
// characters long, a length FloatFromJson uses as a plain number; change both together.
constexpr const char* kNaNPrefix = "NaN:0x";

// ---- float text --------------------------------------------------------------------------------

// A float as JSON: a double that JSON readers read back exactly, nlohmann prints in its shortest
// form, and that narrows back to `value`. Usually the double nearest to the float's shortest text;
// for the two floats (+-7.038531e-26, found by checking all 2^32 bit patterns) whose shortest text
// reads as a double exactly between two floats, a longer text that does not.
Json FloatToJson(float value) {
    // The bit pattern is written rather than a bare name, so that sign and payload survive:
    // 0x7fc00000 becomes "NaN:0x7fc00000".
    if (std::isnan(value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%08" PRIx32, kNaNPrefix, std::bit_cast<std::uint32_t>(value));
        return text;
    }
    if (std::isinf(value)) return value > 0 ? kInfinity : kNegativeInfinity;
    // Widening the float directly would print noise: 0.1f as a double is 0.10000000149011612.
    // Reading its shortest text "0.1" gives the double 0.1, which prints as 0.1 and still narrows
    // to the same float.
    double d = std::strtod(ShortestFloatText(value).c_str(), nullptr);
    // Runs only when the shortest text fails to narrow back. Nine significant digits tell any two
    // floats apart, and seventeen identify any double, so the last try would give back the widened
    // float itself and the loop cannot end on a wrong value.
    for (int digits = 9; static_cast<float>(d) != value && digits <= 17; ++digits) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        d = std::strtod(text, nullptr);
    }
    return d;
}

bool FloatFromJson(const Json& json, float& out) {
    if (json.is_number()) {
        // Past FLT_MAX plus half its ulp a double rounds to infinity, which must be spelled out.
        constexpr double kLimit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
        const double d = json.get<double>();
        // The limit itself is refused, as a tie there rounds to even and so to infinity. Writing
        // the test as a negated less-than also refuses a NaN.
        if (!(std::abs(d) < kLimit)) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (!json.is_string()) return false;
    const std::string& text = json.get_ref<const std::string&>();
    if (text == kInfinity) {
        out = std::numeric_limits<float>::infinity();
        return true;
    }
    if (text == kNegativeInfinity) {
        out = -std::numeric_limits<float>::infinity();
        return true;
    }
    // The length check demands all eight digits, so a shortened pattern is refused instead of
    // being read as a smaller number.
    if (text.rfind(kNaNPrefix, 0) == 0 && text.size() == 6 + 8) {
        std::uint32_t bits = 0;
        auto [end, error] = std::from_chars(text.data() + 6, text.data() + text.size(), bits, 16);
        out = std::bit_cast<float>(bits);
        // Every digit must have been consumed and the bits must be a NaN: "NaN:0x3f800000" is
        // refused because that pattern is 1.0, which has to be written as a number. On failure the
        // output may already be overwritten, so callers must not use it.
        return error == std::errc() && end == text.data() + text.size() && std::isnan(out);
    }
    return false;
}

// ---- Value to JSON -----------------------------------------------------------------------------

Json RecordToJson(const Record& record) {
    // Recurses through nested records. The type goes first and the members follow in the record's
    // own order; a null reference becomes a JSON null, so that the member is still present when
    // read back.
    Json json = Json::object();
    json["type"] = record.type;
    for (const Member& member : record.members) {
        if (const auto* i = std::get_if<std::int32_t>(&member.value)) {
            json[member.name] = *i;
        } else if (const auto* f = std::get_if<float>(&member.value)) {
            json[member.name] = FloatToJson(*f);
        } else if (const RecordRef& ref = std::get<RecordRef>(member.value); ref) {
            json[member.name] = RecordToJson(*ref);
        } else {
            json[member.name] = nullptr;
        }
    }
    return json;
}

// A List<string>'s elements, its nulls where they sat.
Json StringItems(const Value& value) {
    const StringList& list = *value.AsStringList();
    const NullRuns& nulls = *value.StringListNulls();
    Json items = Json::array();
    auto run = nulls.begin();
    // Goes one step past the last string, because a run of nulls may sit at the end. Strings a, b
    // with runs (before 1, count 2) and (before 2, count 1) give a, null, null, b, null.
    for (std::size_t i = 0; i <= list.size(); ++i) {
        // At most one run is taken for each position, so the runs must be in ascending order with
        // no two sharing a position. Converter::List builds them that way.
        if (run != nulls.end() && run->before == i)
            for (std::uint32_t n = (run++)->count; n > 0; --n) items.push_back(nullptr);
        if (i < list.size()) items.push_back(list[i]);
    }
    return items;
}

Json RecordValueToJson(const Value& value) {
    switch (value.kind()) {
        case Kind::Null:
            return nullptr;
        case Kind::Int32:
            return *value.AsInt32();
        case Kind::Ints:
            // Lists take the same outer shape as records, an object with a "type", which is how
            // Converter::RecordValue tells the two apart on the way back.
            return Json{{"type", kIntListType}, {"items", *value.AsIntList()}};
        case Kind::Strings:
            return Json{{"type", kStringListType}, {"items", StringItems(value)}};
        case Kind::Record:
            return RecordToJson(*value.AsRecord());
        case Kind::Dictionary:
            break;
    }
    return nullptr;  // excluded by CheckShape
}

// ---- JSON to Value -----------------------------------------------------------------------------

class Converter {
public:
    // Keeps a reference to the schema, which must outlive the converter.
    explicit Converter(const Schema& schema) : schema_(schema) {}

    const std::string& failure() const { return failure_; }

    // Returns false so that a caller can record the failure and give up in one statement. The text
    // has meaning only after a conversion returned false.
    bool Fail(const std::string& path, const std::string& message) {
        failure_ = path + ": " + message;
        return false;
    }

    static bool Int32(const Json& json, std::int32_t& out) {
        if (!json.is_number_integer()) return false;
        // The parser stores non-negative integers as unsigned, so the two signs are ranged
        // separately: 2147483648 is refused here, while -2147483648 passes below. A number written
        // as 1.0 is a float to the parser and is refused above.
        if (json.is_number_unsigned()) {
            const auto u = json.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
            out = static_cast<std::int32_t>(u);
            return true;
        }
        const auto i = json.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(i);
        return true;
    }

    // One component record of an entity, as the JSON form gives it.
    bool RecordValue(const Json& json, const std::string& path, Value& out) {
        if (json.is_null()) {
            out = Value();
            return true;
        }
        // Tests for any number, not just integers, so that 1.5 gets the message about whole
        // numbers instead of the one about records.
        if (json.is_number()) {
            std::int32_t i = 0;
            if (!Int32(json, i))
                return Fail(path, "a boxed integer must be a whole number in the int32 range");
            out = Value(i);
            return true;
        }
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
            return Fail(path, "a record must be null, an integer, or an object with a \"type\"");
        }
        const std::string& type = json["type"].get_ref<const std::string&>();
        // The list names are tried before the schema, since lists are not records with declared
        // members.
        if (type == kIntListType || type == kStringListType)
            return List(json, type == kIntListType, path, out);
        Record record;
        // No expected type is passed: at this level any type in the schema will do, whereas a
        // nested record must have the one its member declares.
        if (!ClassRecord(json, path, nullptr, record)) return false;
        out = std::move(record);
        return true;
    }

private:
    bool List(const Json& json, bool ints, const std::string& path, Value& out) {
        // The caller has already seen "type", so a size of two together with "items" rules out any
        // further field.
        if (json.size() != 2 || !json.contains("items") || !json["items"].is_array()) {
            return Fail(path, "a list is {\"type\": ..., \"items\": [...]}");
        }
        const Json& items = json["items"];
        if (ints) {
            IntList list;
            list.reserve(items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                std::int32_t v = 0;
                if (!Int32(items[i], v))
                    return Fail(path + ".items[" + std::to_string(i) + "]", "not an int32");
                list.push_back(v);
            }
            out = std::move(list);
        } else {
            StringList list;
            NullRuns nulls;
            list.reserve(items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i].is_null()) {
                    // A null joins the last run if no string has come since, otherwise it opens a
                    // new one. For a, null, null, b, null the runs become (before 1, count 2) and
                    // (before 2, count 1), which StringItems turns back into the same list.
                    if (nulls.empty() || nulls.back().before != list.size())
                        nulls.push_back({static_cast<std::uint32_t>(list.size()), 0});
                    ++nulls.back().count;
                    continue;
                }
                if (!items[i].is_string())
                    return Fail(path + ".items[" + std::to_string(i) + "]", "not a string or null");
                list.push_back(items[i].get<std::string>());
            }
            out = Value(std::move(list), std::move(nulls));
        }
        return true;
    }

    bool ClassRecord(const Json& json, const std::string& path, const std::string* expectedType,
                     Record& out) {
        // Relies on the caller having checked that the value is an object with a string "type";
        // both callers do so.
        const std::string& typeName = json["type"].get_ref<const std::string&>();
        if (expectedType && typeName != *expectedType) {
            return Fail(path,
                        "a record of type \"" + typeName + "\" where \"" + *expectedType + "\" belongs");
        }
        const RecordType* type = schema_.Find(typeName);
        if (!type) return Fail(path, "unknown record type \"" + typeName + "\"");
        // Unknown names are refused before any member is read. Together with the missing check
        // below, the object must therefore hold exactly the declared members and its type.
        for (auto it = json.begin(); it != json.end(); ++it) {
            bool known = it.key() == "type";
            for (const auto& declared : type->members) known = known || declared.name == it.key();
            if (!known) return Fail(path, "\"" + typeName + "\" has no member \"" + it.key() + "\"");
        }
        out.type = typeName;
        // Follows the schema's order, not the document's, so fields that were rearranged by hand
        // still give a record with its members in the declared order.
        for (const auto& declared : type->members) {
            const std::string memberPath = path + "." + declared.name;
            if (!json.contains(declared.name)) return Fail(memberPath, "missing");
            const Json& value = json[declared.name];
            switch (declared.kind) {
                case MemberKind::Int32: {
                    std::int32_t i = 0;
                    if (!Int32(value, i)) return Fail(memberPath, "not an int32");
                    out.members.push_back({declared.name, i});
                    break;
                }
                case MemberKind::Single: {
                    float f = 0;
                    if (!FloatFromJson(value, f)) {
                        return Fail(memberPath,
                                    "not a single (a number in float range, \"Infinity\", \"-Infinity\" or "
                                    "\"NaN:0x<8 hex digits>\")");
                    }
                    out.members.push_back({declared.name, f});
                    break;
                }
                case MemberKind::Record: {
                    if (value.is_null()) {
                        out.members.push_back({declared.name, RecordRef()});
                        break;
                    }
                    if (!value.is_object() || !value.contains("type") || !value["type"].is_string()) {
                        return Fail(memberPath, "a record member must be null or an object with a \"type\"");
                    }
                    Record nested;
                    // The recursion is as deep as the JSON value, which DocumentReader has already
                    // limited while reading it.
                    if (!ClassRecord(value, memberPath, &declared.recordType, nested)) return false;
                    out.members.push_back({declared.name, RecordRef(std::move(nested))});
                    break;
                }
            }
        }
        return true;
    }

    const Schema& schema_;
    std::string failure_;
};

// Reads the document as a stream of parse events, so that its size costs time and memory in
// proportion: the entity and component maps are filled as their keys arrive (a hashed look-up finds a
// repeated key) and only one component record at a time is held as a JSON value for the Converter.
class DocumentReader {
public:
    explicit DocumentReader(const Schema& schema) : converter_(schema) {}

    // Moves the result out, so call it once, and only after Finished() says that the document was
    // complete.
    Value TakeRoot() { return Value(std::move(root_)); }
    // The reader's own failure comes first. The converter's is used when FinishRecord stopped the
    // parse, because that path records nothing in the reader.
    const std::string& failure() const { return failure_.empty() ? converter_.failure() : failure_; }

    // The parse events (nlohmann's SAX interface). Returning false stops the parse.
    bool null() { return Scalar(Json()); }
    // Let through like any other scalar: no record member accepts a boolean, so the Converter
    // refuses it with a message that names the member.
    bool boolean(bool value) { return Scalar(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Scalar(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Scalar(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string&) { return Scalar(Json(value)); }
    bool string(std::string& value) { return Scalar(Json(std::move(value))); }
    bool binary(Json::binary_t&) { return Fail(Path(), "binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& name);
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        return Fail("$", "not valid JSON at byte " + std::to_string(position) + ": " + e.what());
    }

    // Requires the outer object to have been closed as well as "entities" to have been seen.
    bool Finished() const { return sawEntities_ && depth_ == 0; }

private:
    // Levels of the document: 1 the document, 2 "entities", 3 one entity, 4 and deeper a record.
    static constexpr int kRecordLevel = 4;

    bool Fail(const std::string& path, const std::string& message) {
        // Keeps the first failure, which is the cause; a later one cannot overwrite it.
        if (failure_.empty()) failure_ = path + ": " + message;
        return false;
    }
    std::string Path() const {
        std::string path = "$";
        if (depth_ >= 2) path += ".entities";
        if (depth_ >= 3) path += "[\"" + entity_ + "\"]";
        // At depth 3 a component name is added only once its key has been read. A repeated
        // component is thus reported against its entity, as the name is still empty then.
        if (depth_ >= kRecordLevel || (depth_ == 3 && !component_.empty()))
            path += "[\"" + component_ + "\"]";
        return path;
    }

    bool Scalar(Json value) {
        // Above the level of components only objects are allowed, so any scalar there is an error
        // of the frame.
        if (depth_ < 3) return Structure(false);
        return Add(std::move(value), false);
    }
    bool Open(Json container) {
        // The frame's objects are only counted. Their content goes straight into the maps, so no
        // JSON value is kept for them.
        if (depth_ < 3 && container.is_object()) {
            if (depth_ == 1 && !inEntities_) return Fail("$", "unknown field");  // unreachable: keys checked
            ++depth_;
            return true;
        }
        if (depth_ < 3) return Structure(true);
        // Tested before the container is added, so neither the stack nor the Converter's recursion
        // can pass the limit.
        if (depth_ + 1 > kMaxSaveJsonDepth) {
            return Fail(Path(), "nests deeper than " + std::to_string(kMaxSaveJsonDepth) +
                                    " levels (no save record is that deep)");
        }
        return Add(std::move(container), true);
    }
    // A value where the document's frame needs an object.
    bool Structure(bool) {
        if (depth_ == 0) return Fail("$", "the document must be an object");
        if (depth_ == 1) return Fail("$.entities", "must be an object");
        return Fail(Path() + "[\"" + entity_ + "\"]", "an entity must be an object of component records");
    }

    bool Add(Json value, bool container) {
        Json* added = nullptr;
        // An empty stack means that this value is the component's whole record, whether a
        // container or a bare null or integer.
        if (stack_.empty()) {
            record_ = std::move(value);
            added = &record_;
        } else if (Json& parent = *stack_.back(); parent.is_array()) {
            parent.push_back(std::move(value));
            added = &parent.back();
        } else {
            // The key event has already refused a repeated name, so this always adds a field and
            // never overwrites one.
            added = &(parent[pendingKey_] = std::move(value));
        }
        if (container) {
            // The stack holds pointers into the record's own storage. They stay valid because a
            // value is only added to the innermost open container: a parent's storage cannot move
            // while a child of it is on the stack. From depth 3 on, the stack's size is the depth
            // minus 3.
            stack_.push_back(added);
            ++depth_;
            return true;
        }
        // A scalar with no container open is a complete record in itself; inside one, the record
        // is finished by Close.
        return stack_.empty() ? FinishRecord() : true;
    }

    bool Close() {
        // Deeper than 3, the closing container belongs to a record, and emptying the stack
        // completes that record. At 3 or less it belongs to the frame.
        if (depth_ > 3) {
            stack_.pop_back();
            --depth_;
            return stack_.empty() ? FinishRecord() : true;
        }
        // An entity enters the root only when its object closes, with all of its components. One
        // without components is inserted with an empty map.
        if (depth_ == 3) root_.Insert(std::move(entity_), Value(std::move(state_)));
        if (depth_ == 2) inEntities_ = false;
        if (depth_ == 1 && !sawEntities_) return Fail("$", "missing \"entities\"");
        // The moved-from map and names are reset explicitly, because the next entity starts from
        // them and Path() tests whether the component name is empty.
        state_ = Map();
        entity_.clear();
        component_.clear();
        --depth_;
        return true;
    }

    bool FinishRecord() {
        Value value;
        const std::string path = "$.entities[\"" + entity_ + "\"][\"" + component_ + "\"]";
        // The path is spelled out here since the depth is 3 again by now. The Converter extends it
        // with member names, down to a single list item.
        if (!converter_.RecordValue(record_, path, value)) return false;
        state_.Insert(std::move(component_), std::move(value));
        component_.clear();
        // Frees the finished record before the next one arrives, which keeps the memory for JSON
        // values down to one component.
        record_ = Json();
        return true;
    }

    Converter converter_;
    std::string failure_;
    int depth_ = 0;  // containers open
    bool inEntities_ = false;
    bool sawEntities_ = false;
    Map root_;
    std::string entity_;        // the entity being read
    Map state_;                 // its components so far
    std::string component_;     // the component whose record is being read
    Json record_;               // that record so far
    // Outermost first; the first entry, when there is one, points at record_ itself, so record_
    // must not be replaced while the stack is in use.
    std::vector<Json*> stack_;  // its open containers
    std::string pendingKey_;
};

bool DocumentReader::key(std::string& name) {
    switch (depth_) {
        case 1:
            if (name != "entities") return Fail("$", "unknown field \"" + name + "\"");
            if (sawEntities_) return Fail("$", "\"entities\" appears twice");
            sawEntities_ = inEntities_ = true;
            return true;
        case 2:
            // Looks among the entities already closed, which are all the earlier ones, as the next
            // key at this level cannot come before the current entity ends.
            if (root_.Find(name)) return Fail("$.entities", "the entity \"" + name + "\" appears twice");
            entity_ = std::move(name);
            return true;
        case 3:
            if (state_.Find(name)) return Fail(Path(), "the component \"" + name + "\" appears twice");
            component_ = std::move(name);
            return true;
        default: {
            // Keys occur only inside objects, so the innermost open container is an object here,
            // not an array.
            const Json& object = *stack_.back();
            // Checked before the look-up below, which searches the ordered object's fields one by
            // one; the limit bounds that cost for each key.
            if (object.size() >= kMaxSaveJsonFields) {
                return Fail(Path(), "an object of more than " + std::to_string(kMaxSaveJsonFields) +
                                        " fields (no save record has that many)");
            }
            if (object.contains(name)) return Fail(Path(), "the field \"" + name + "\" appears twice");
            pendingKey_ = std::move(name);
            return true;
        }
    }
}

}  // namespace

std::string ShortestFloatText(float value) {
    char text[64];
    // Without a precision argument, to_chars gives the shortest text that reads back to the same
    // float, whatever the locale. The buffer is far larger than any such text, so the error code
    // has nothing to report.
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    (void)error;
    return std::string(text, end);
}

// ---- shape check -------------------------------------------------------------------------------

std::string CheckShown(const Value& root) {
    // Nulls are stored as counted runs but shown one by one, so a few bytes of save can stand for
    // an enormous JSON array. Summing the counts costs almost nothing and can be done before
    // ToJson writes them out. The sum is 64 bits wide because each run's count may be a full
    // 32-bit number.
    std::uint64_t nulls = 0;
    for (const auto& entity : *root.AsMap()) {
        for (const auto& component : *entity.value.AsMap()) {
            if (const NullRuns* runs = component.value.StringListNulls())
                for (const auto& run : *runs) nulls += run.count;
        }
    }
    if (nulls <= kMaxSaveJsonNulls) return {};
    return "its lists hold " + std::to_string(nulls) + " null elements, more than the JSON form shows (" +
           std::to_string(kMaxSaveJsonNulls) + ")";
}

Json ToJson(const Value& root) {
    // A Map's keys are unique: appending to the ordered object's entries directly skips its linear
    // search for an existing key, which would make a large save quadratic.
    using Entries = std::vector<std::pair<const std::string, Json>>;
    // Expects a root that is a map whose values are maps too; both levels are dereferenced without
    // a test.
    Json entities = Json::object();
    // The ordered object is a vector of pairs underneath, and this reference reaches that vector.
    // What is appended through it gets no check for duplicates, so it suits only keys already
    // known to be unique.
    Entries& entityEntries = entities.get_ref<Json::object_t&>();
    entityEntries.reserve(root.AsMap()->size());
    for (const auto& entity : *root.AsMap()) {
        Json state = Json::object();
        Entries& stateEntries = state.get_ref<Json::object_t&>();
        for (const auto& component : *entity.value.AsMap())
            stateEntries.emplace_back(component.key, RecordValueToJson(component.value));
        entityEntries.emplace_back(entity.key, std::move(state));
    }
    return Json{{"entities", std::move(entities)}};
}

Result<Value> Parse(std::string_view text, const Schema& schema) {
    DocumentReader reader(schema);
    // The reader stops the parse by returning false, so a refused document is not read to its end.
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &reader);
    if (!parsed || !reader.Finished()) {
        // The general message covers a parse that failed without either the reader or the
        // converter giving a reason.
        return Error{0, reader.failure().empty() ? "$: not valid JSON" : reader.failure()};
    }
    return reader.TakeRoot();
}

Result<Value> FromJson(const Json& document, const Schema& schema) {
    // Goes through text so that a document already in memory passes the same limits and checks as
    // one from a file, with no second set of rules to keep in step. The price is holding the whole
    // text for the length of the call.
    return Parse(document.dump(), schema);
}

}  // namespace hayride::savejson
