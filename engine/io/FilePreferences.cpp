// File layout: {"format": 1, "ints": {key: n}, "floats": {key: x}, "strings": {key: "s"}}.
// A finite float is written as the shortest decimal that reads back as the same double, which is
// exactly the float; NaN and the infinities, which JSON lacks, are the strings "NaN", "Infinity" and
// "-Infinity" (a NaN's payload is not kept).
//
// Sections: encoding · decoding · the store

#include "engine/io/FilePreferences.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using ValueMap = std::map<std::string, Preferences::Value, std::less<>>;

constexpr int kFormat = 1;

// ---- encoding ----

Json encodeFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(value);
}

std::string encode(const ValueMap& values) {
    // Starting from object() makes a section without entries come out as {}; a default Json would
    // be written as null, which decode rejects as not an object.
    Json ints = Json::object(), floats = Json::object(), strings = Json::object();
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) ints[key] = *i;
        if (const auto* f = std::get_if<float>(&value)) floats[key] = encodeFloat(*f);
        if (const auto* s = std::get_if<std::string>(&value)) strings[key] = *s;
    }
    const Json root = {{"format", kFormat}, {"ints", ints}, {"floats", floats}, {"strings", strings}};
    // dump throws on text that is not UTF-8. Preferences::set refuses such keys and strings before
    // they reach the map, and the parser rejects them in a file.
    return root.dump(2) + "\n";
}

// ---- decoding ----

std::optional<Preferences::Value> decodeInt(const Json& value) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test has to come first. Otherwise 18446744073709551615 would be converted to
    // the signed value -1 and pass the range check. Here 2147483647 is accepted and 2147483648
    // falls through to nullopt.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(high)) return static_cast<std::int32_t>(n);
    } else if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n >= low && n <= high) return static_cast<std::int32_t>(n);
    }
    return std::nullopt;
}

std::optional<Preferences::Value> decodeFloat(const Json& value) {
    // Integers count as numbers, so a hand-edited 3 in the floats section reads as 3.0.
    if (value.is_number()) return static_cast<float>(value.get<double>());
    if (value == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (value == "Infinity") return std::numeric_limits<float>::infinity();
    if (value == "-Infinity") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::optional<Preferences::Value> decodeString(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

// Fills values from the file's bytes, or says what is wrong with them.
std::string decode(const std::vector<std::uint8_t>& bytes, ValueMap& values) {
    // Entries are added to values as they are decoded, so an error half-way leaves the earlier
    // ones in the map; load clears it in that case.
    Json root;
    try {
        root = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception& error) {  // a syntax error, or a number out of range (1e999)
        return error.what();
    }
    if (!root.is_object()) return "the top level is not an object";
    // A missing format yields null, which is unequal to 1 and so is rejected as well. value()
    // throws on anything but an object, hence the check before it.
    if (root.value("format", Json()) != kFormat) return "unknown format (expected \"format\": 1)";

    using Decoder = std::optional<Preferences::Value> (*)(const Json&);
    const std::pair<const char*, Decoder> sections[] = {
        {"ints", decodeInt}, {"floats", decodeFloat}, {"strings", decodeString}};
    for (const auto& [name, decoder] : sections) {
        const auto section = root.find(name);
        // A missing section is simply empty, not an error.
        if (section == root.end()) continue;
        if (!section->is_object()) return std::string("\"") + name + "\" is not an object";
        for (const auto& [key, value] : section->items()) {
            std::optional<Preferences::Value> decoded = decoder(value);
            if (!decoded) return std::string("bad value for \"") + key + "\" in \"" + name + "\"";
            // emplace does not overwrite, so this catches a key used in two sections, such as "a"
            // in both ints and floats. A key repeated inside one section was already merged by the
            // parser.
            if (!values.emplace(key, std::move(*decoded)).second) return "key \"" + key + "\" appears twice";
        }
    }
    return {};
}

// <path>.corrupt-<UTC time>, with a counter when an earlier copy from the same second exists.
std::string asideName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    // Tries the plain name, then "-2", "-3" and so on, so that the later rename does not replace
    // an earlier copy.
    for (int n = 2; FileExists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

Result<ValueMap> PreferencesFileValues(const std::vector<std::uint8_t>& bytes) {
    ValueMap values;
    if (std::string problem = decode(bytes, values); !problem.empty()) return Error::Of(std::move(problem));
    return values;
}

// ---- the store ----

FilePreferences::FilePreferences(std::string path) : path_(std::move(path)) {
    load();
}

void FilePreferences::load() {
    // A write killed before its rename left its temporary; the file itself holds the last good state.
    if (const int removed = RemoveLeftoverTemporaries(path_); removed > 0)
        Log::Info("removed " + std::to_string(removed) + " temporary file(s) of interrupted writes beside " +
                  path_);
    const Result<std::vector<std::uint8_t>> read = ReadFile(path_, kMaxPreferencesFileBytes);
    if (read.failedWith(ErrorKind::Missing)) return;
    std::string problem = read ? decode(read.value(), values_) : read.error().message;
    if (problem.empty()) return;

    values_.clear();
    damaged_ = true;
    const std::string aside = asideName(path_);
    if (const Result<void> moved = RenameFile(path_, aside); !moved) {
        persistent_ = false;
        Log::Error("Preferences file '" + path_ + "' is damaged (" + problem +
                   ") and could not be moved aside (" + moved.error().message +
                   "); starting empty and keeping preferences in memory only");
        return;
    }
    Log::Warning("Preferences file '" + path_ + "' is damaged (" + problem + "); kept as '" + aside +
                 "', starting with empty preferences");
}

bool FilePreferences::Save() {
    // With persistence off this returns true until the first change; from then on dirty_ stays set
    // and write() keeps returning false.
    return !dirty_ || write();
}

const Preferences::Value* FilePreferences::Find(std::string_view key) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void FilePreferences::Store(std::string_view key, Value value) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        found->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    changed();
}

void FilePreferences::Erase(std::string_view key) {
    if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
    // Writes even if nothing was erased; DeleteKey avoids that by checking that the key is there
    // first.
    changed();
}

void FilePreferences::EraseAll() {
    values_.clear();
    changed();
}

void FilePreferences::changed() {
    dirty_ = true;
    if (batchDepth_ == 0) write();
}

void FilePreferences::EndBatch() {
    if (--batchDepth_ == 0 && dirty_) write();
}

bool FilePreferences::write() {
    if (!persistent_) return false;
    const Result<void> status = WriteFileAtomically(path_, encode(values_));
    if (!status) {
        // One line per run of failures: a full disk must not flood the log on every Set.
        if (!writeFailed_) Log::Warning("Preferences not saved: " + status.error().message);
        writeFailed_ = true;
        return false;
    }
    if (writeFailed_) Log::Info("Preferences saved again to '" + path_ + "'");
    writeFailed_ = false;
    dirty_ = false;
    return true;
}

}  // namespace engine
