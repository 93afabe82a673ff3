/*
 * Turns a save and a preferences file into one JSON document and back. Encode describes each part
 * by size, CRC-32 and base64 text, and Decode takes that apart in a fixed order: JSON syntax,
 * format marker, repeated keys, version, the list of files, then each part. The first check that
 * fails ends the reading with its error, so a caller gets the checked bytes of the whole backup or
 * none. The table of part names and size limits serves both Decode and MaxBackupBytes.
 */
#include "game/saving/ProgressBackup.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/io/Base64.h"
#include "engine/io/Crc32.h"
#include "engine/io/FilePreferences.h"
#include "engine/nrbf/Reader.h"

namespace hayride::backup {
namespace {

using Json = nlohmann::ordered_json;

struct PartLimit {
    std::string_view name;
    std::size_t maxBytes;
};
// Decode requires a part for each row and puts whatever is not kSaveName into prefs, so a third
// row would need its own place in Contents.
const PartLimit kParts[] = {{kSaveName, engine::nrbf::kMaxStreamBytes},
                            {kPreferencesName, engine::kMaxPreferencesFileBytes}};

std::string Hex(std::uint32_t value) {
    // Eight digits and the terminator. The zero padding matters because DecodePart compares this
    // text: 0x1234567 must give "01234567".
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

Json EncodePart(const std::optional<std::vector<std::uint8_t>>& bytes) {
    // An absent file becomes null, while an empty one becomes an object with size 0, so the two
    // stay distinct.
    if (!bytes) return nullptr;
    return {{"size", bytes->size()},
            {"crc32", Hex(engine::Crc32(*bytes))},
            {"base64", engine::Base64Encode(*bytes)}};
}

// The bytes of one part, or nullopt for none; the error when the part is damaged.
engine::Result<std::optional<std::vector<std::uint8_t>>> DecodePart(const Json& part,
                                                                    const PartLimit& limit) {
    const auto damaged = [&](const std::string& what) {
        return engine::Error::Of("damaged: the part \"" + std::string(limit.name) + "\" " + what);
    };
    if (part.is_null()) return std::optional<std::vector<std::uint8_t>>();
    if (!part.is_object()) return damaged("is not an object");
    const auto size = part.find("size");
    const auto crc = part.find("crc32");
    const auto base64 = part.find("base64");
    // Three keys found and a size of 3 leave no room for a fourth; is_number_unsigned turns away
    // -1 and 12.5.
    if (size == part.end() || !size->is_number_unsigned() || crc == part.end() || !crc->is_string() ||
        base64 == part.end() || !base64->is_string() || part.size() != 3)
        return damaged("is not {\"size\", \"crc32\", \"base64\"}");
    // With the equality check on the decoded length below, this caps the bytes a part can return.
    if (size->get<std::uint64_t>() > limit.maxBytes) return damaged("is larger than such a file can be");
    auto bytes = engine::Base64Decode(base64->get_ref<const std::string&>());
    if (!bytes) return damaged("is not base64");
    if (bytes->size() != size->get<std::uint64_t>())
        return damaged("holds " + std::to_string(bytes->size()) + " bytes, not " +
                       std::to_string(size->get<std::uint64_t>()));
    if (Hex(engine::Crc32(*bytes)) != crc->get_ref<const std::string&>())
        return damaged("does not match its CRC-32");
    return std::optional<std::vector<std::uint8_t>>(std::move(*bytes));
}

}  // namespace

std::size_t MaxBackupBytes() {
    std::size_t total = 4096;
    // Base64 writes 4 characters for each started group of 3 bytes: 310 bytes give (310 + 2) / 3 =
    // 104 groups, so 416 characters.
    for (const PartLimit& part : kParts) total += (part.maxBytes + 2) / 3 * 4;
    return total;
}

std::string Encode(const Contents& contents) {
    Json files = Json::object();
    files[std::string(kSaveName)] = EncodePart(contents.save);
    files[std::string(kPreferencesName)] = EncodePart(contents.prefs);
    const Json root = {
        {"format", kFormat}, {"version", kVersion}, {"appVersion", contents.appVersion}, {"files", files}};
    return root.dump() + "\n";
}

engine::Result<Contents> Decode(std::string_view text) {
    // A key twice in one object would make the document mean two things: refused while parsing.
    std::vector<std::set<std::string>> keys;
    std::string twice;
    auto callback = [&](int, Json::parse_event_t event, Json& parsed) {
        // One set of keys for each open object, innermost last, so "size" in both parts is no
        // repeat. Only the first repeated key is remembered, and parsing goes on.
        if (event == Json::parse_event_t::object_start) keys.emplace_back();
        if (event == Json::parse_event_t::object_end) keys.pop_back();
        if (event == Json::parse_event_t::key && !keys.back().insert(parsed.get<std::string>()).second &&
            twice.empty())
            twice = parsed.get<std::string>();
        return true;
    };
    Json root;
    try {
        root = Json::parse(text.begin(), text.end(), callback);
    } catch (const Json::exception&) {
        return engine::Error::Of("not a hayride backup (not JSON, or cut short)");
    }
    if (!root.is_object() || root.value("format", Json()) != kFormat) {
        return engine::Error::Of("not a hayride backup (no \"format\": \"hayride-backup\")");
    }
    // Reported after the marker, so that other JSON with a repeated key is called not a backup
    // rather than a damaged one.
    if (!twice.empty()) {
        return engine::Error::Of("damaged: the key \"" + twice + "\" appears twice");
    }
    const Json version = root.value("version", Json());
    if (!version.is_number_integer() || version.get<std::int64_t>() < 1) {
        return engine::Error::Of("damaged: no version number");
    }
    // Comes before the look at the files, so a version 2 document is reported as newer even if its
    // parts are laid out differently.
    if (version.get<std::int64_t>() > kVersion) {
        return engine::Error::Of("a backup of version " + version.dump() +
                                 ", newer than this program reads (" + std::to_string(kVersion) + ")");
    }
    Contents contents;
    if (const Json app = root.value("appVersion", Json()); app.is_string())
        contents.appVersion = app.get<std::string>();
    const auto files = root.find("files");
    if (files == root.end() || !files->is_object()) {
        return engine::Error::Of("damaged: no \"files\"");
    }
    for (const auto& [name, part] : files->items())
        if (name != kSaveName && name != kPreferencesName) {
            return engine::Error::Of("holds a file this program does not know: \"" + name + "\"");
        }
    for (const PartLimit& limit : kParts) {
        const auto part = files->find(std::string(limit.name));
        if (part == files->end()) {
            return engine::Error::Of("damaged: no part \"" + std::string(limit.name) + "\"");
        }
        auto decoded = DecodePart(*part, limit);
        if (!decoded) return decoded.error();
        (limit.name == kSaveName ? contents.save : contents.prefs) = std::move(decoded).value();
    }
    if (!contents.save && !contents.prefs) {
        return engine::Error::Of("holds neither a save nor preferences");
    }
    return contents;
}

}  // namespace hayride::backup
