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
constexpr const char* kNaNPrefix = "NaN:0x";

// ---- float text --------------------------------------------------------------------------------

// A float as JSON: a double that JSON readers read back exactly, nlohmann prints in its shortest
// form, and that narrows back to `value`. Usually the double nearest to the float's shortest text;
// for the two floats (+-7.038531e-26, found by checking all 2^32 bit patterns) whose shortest text
// reads as a double exactly between two floats, a longer text that does not.
Json FloatToJson(float value) {
    if (std::isnan(value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%08" PRIx32, kNaNPrefix, std::bit_cast<std::uint32_t>(value));
        return text;
    }
    if (std::isinf(value)) return value > 0 ? kInfinity : kNegativeInfinity;
    double d = std::strtod(ShortestFloatText(value).c_str(), nullptr);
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
    if (text.rfind(kNaNPrefix, 0) == 0 && text.size() == 6 + 8) {
        std::uint32_t bits = 0;
        auto [end, error] = std::from_chars(text.data() + 6, text.data() + text.size(), bits, 16);
        out = std::bit_cast<float>(bits);
        return error == std::errc() && end == text.data() + text.size() && std::isnan(out);
    }
    return false;
}

// ---- Value to JSON -----------------------------------------------------------------------------

Json RecordToJson(const Record& record) {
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

Json RecordValueToJson(const Value& value) {
    switch (value.kind()) {
        case Kind::Null:
            return nullptr;
        case Kind::Int32:
            return *value.AsInt32();
        case Kind::Ints:
            return Json{{"type", kIntListType}, {"items", *value.AsIntList()}};
        case Kind::Strings:
            return Json{{"type", kStringListType}, {"items", *value.AsStringList()}};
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
    explicit Converter(const Schema& schema) : schema_(schema) {}

    bool Document(const Json& document, Value& out) {
        if (!document.is_object()) return Fail("$", "the document must be an object");
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (it.key() != "entities") return Fail("$", "unknown field \"" + it.key() + "\"");
        }
        if (!document.contains("entities")) return Fail("$", "missing \"entities\"");
        const Json& entities = document["entities"];
        if (!entities.is_object()) return Fail("$.entities", "must be an object");
        Map root;
        for (auto entity = entities.begin(); entity != entities.end(); ++entity) {
            const std::string path = "$.entities[\"" + entity.key() + "\"]";
            if (!entity.value().is_object())
                return Fail(path, "an entity must be an object of component records");
            Map state;
            for (auto component = entity.value().begin(); component != entity.value().end(); ++component) {
                Value record;
                if (!RecordValue(component.value(), path + "[\"" + component.key() + "\"]", record))
                    return false;
                state.push_back({component.key(), std::move(record)});
            }
            root.push_back({entity.key(), std::move(state)});
        }
        out = std::move(root);
        return true;
    }

    const std::string& failure() const { return failure_; }

private:
    bool Fail(const std::string& path, const std::string& message) {
        failure_ = path + ": " + message;
        return false;
    }

    static bool Int32(const Json& json, std::int32_t& out) {
        if (!json.is_number_integer()) return false;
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

    bool RecordValue(const Json& json, const std::string& path, Value& out) {
        if (json.is_null()) {
            out = Value();
            return true;
        }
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
        if (type == kIntListType || type == kStringListType)
            return List(json, type == kIntListType, path, out);
        Record record;
        if (!ClassRecord(json, path, nullptr, record)) return false;
        out = std::move(record);
        return true;
    }

    bool List(const Json& json, bool ints, const std::string& path, Value& out) {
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
            list.reserve(items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (!items[i].is_string())
                    return Fail(path + ".items[" + std::to_string(i) + "]", "not a string");
                list.push_back(items[i].get<std::string>());
            }
            out = std::move(list);
        }
        return true;
    }

    bool ClassRecord(const Json& json, const std::string& path, const std::string* expectedType,
                     Record& out) {
        const std::string& typeName = json["type"].get_ref<const std::string&>();
        if (expectedType && typeName != *expectedType) {
            return Fail(path,
                        "a record of type \"" + typeName + "\" where \"" + *expectedType + "\" belongs");
        }
        const RecordType* type = schema_.Find(typeName);
        if (!type) return Fail(path, "unknown record type \"" + typeName + "\"");
        for (auto it = json.begin(); it != json.end(); ++it) {
            bool known = it.key() == "type";
            for (const auto& declared : type->members) known = known || declared.name == it.key();
            if (!known) return Fail(path, "\"" + typeName + "\" has no member \"" + it.key() + "\"");
        }
        out.type = typeName;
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

}  // namespace

std::string ShortestFloatText(float value) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    (void)error;
    return std::string(text, end);
}

// ---- shape check -------------------------------------------------------------------------------

std::vector<std::string> CheckShape(const Value& root) {
    std::vector<std::string> problems;
    const Map* entities = root.AsMap();
    if (!entities) return {"the root is a " + std::string(KindName(root.kind())) + ", not a map of entities"};
    for (const auto& entity : *entities) {
        const Map* state = entity.value.AsMap();
        if (!state) {
            problems.push_back("entity \"" + entity.key + "\" holds a " + KindName(entity.value.kind()) +
                               ", not a map of component records");
            continue;
        }
        for (const auto& component : *state) {
            if (component.value.kind() == Kind::Dictionary) {
                problems.push_back("entity \"" + entity.key + "\", component \"" + component.key +
                                   "\": a map is not a component record");
            }
        }
    }
    return problems;
}

Json ToJson(const Value& root) {
    Json entities = Json::object();
    for (const auto& entity : *root.AsMap()) {
        Json state = Json::object();
        for (const auto& component : *entity.value.AsMap())
            state[component.key] = RecordValueToJson(component.value);
        entities[entity.key] = std::move(state);
    }
    return Json{{"entities", std::move(entities)}};
}

Result<Value> FromJson(const Json& document, const Schema& schema) {
    Converter converter(schema);
    Value root;
    if (!converter.Document(document, root)) return Error{0, converter.failure()};
    return root;
}

}  // namespace hayride::savejson
