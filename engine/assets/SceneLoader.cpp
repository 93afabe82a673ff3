#include "engine/assets/SceneLoader.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/assets/SceneBuilder.h"

namespace engine {
namespace {

using nlohmann::json;

// Line and column (1-based) of a byte offset, for parse errors.
std::pair<size_t, size_t> LineColumn(std::string_view text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return {line, col};
}

std::string StemOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Parses JSON with comments; on failure the error names the file, line and column.
std::optional<json> Parse(std::string_view text, const std::string& fileLabel, std::string& error) {
    try {
        return json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // The parser reports the byte after the offending one.
        auto [line, col] = LineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // Keep the parser's reason; the position is given as line:column in front.
        if (auto p = what.find(": syntax error"); p != std::string::npos)
            what = "parse error" + what.substr(p);
        error = fileLabel + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what;
        return std::nullopt;
    }
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Splices the parts a scene file includes: each part ({"templates": {...}, "objects": [...]}, a path
// relative to the including file, never leaving its folder) adds its templates and appends its
// objects, in the order listed. Parts may include parts of their own.
void ExpandIncludes(json& doc, const std::string& fileLabel, std::vector<std::string>& errors,
                    int depth = 0) {
    auto it = doc.find("include");
    if (it == doc.end()) return;
    json includes = std::move(*it);
    doc.erase("include");
    if (!includes.is_array()) {
        errors.push_back(fileLabel + ": include: expected an array of file names");
        return;
    }
    if (depth > 8) {
        errors.push_back(fileLabel + ": include: parts nest too deep (a part including itself?)");
        return;
    }
    for (const json& entry : includes) {
        if (!entry.is_string() || entry.get<std::string>().empty() || entry.get<std::string>()[0] == '/' ||
            entry.get<std::string>().find("..") != std::string::npos) {
            errors.push_back(fileLabel +
                             ": include: expected a relative file name inside the scene's folder, got " +
                             entry.dump());
            continue;
        }
        std::string path = FolderOf(fileLabel) + entry.get<std::string>();
        std::optional<std::string> text = ReadText(path);
        if (!text) {
            errors.push_back(fileLabel + ": include: cannot open " + path);
            continue;
        }
        std::string error;
        std::optional<json> part = Parse(*text, path, error);
        if (!part || !part->is_object()) {
            errors.push_back(part ? path + ": a scene part holds one JSON object" : error);
            continue;
        }
        ExpandIncludes(*part, path, errors, depth + 1);
        for (auto& [key, value] : part->items()) {
            if (key == "templates" && value.is_object()) {
                for (auto& [name, source] : value.items()) {
                    if (doc["templates"].contains(name))
                        errors.push_back(path + ": templates: '" + name + "' is defined twice");
                    doc["templates"][name] = source;
                }
            } else if (key == "objects" && value.is_array()) {
                for (json& o : value) doc["objects"].push_back(std::move(o));
            } else {
                errors.push_back(
                    path +
                    ": a scene part holds only \"templates\" (an object) and \"objects\" (an array), not '" +
                    key + "'");
            }
        }
    }
}

}  // namespace

SceneLoadResult SceneLoader::LoadFile(const std::string& path, int buildIndex) const {
    std::optional<std::string> text = ReadText(path);
    if (!text) return {nullptr, {path + ": cannot open the scene file"}};
    return LoadText(*text, path, buildIndex);
}

SceneLoadResult SceneLoader::LoadText(std::string_view text, const std::string& fileLabel,
                                      int buildIndex) const {
    std::string parseError;
    std::optional<json> parsed = Parse(text, fileLabel, parseError);
    if (!parsed) return {nullptr, {parseError}};
    json doc = std::move(*parsed);
    if (!doc.is_object()) return {nullptr, {fileLabel + ": a scene file holds one JSON object"}};
    std::vector<std::string> includeErrors;
    ExpandIncludes(doc, fileLabel, includeErrors);
    if (!includeErrors.empty()) return {nullptr, std::move(includeErrors)};

    auto data = std::make_shared<SceneData>();
    data->file = fileLabel;
    data->registry = &registry_;
    std::vector<std::string> errors;
    static const std::set<std::string> kTopKeys{"name", "templates", "objects"};
    for (auto& [key, value] : doc.items())
        if (!kTopKeys.count(key)) errors.push_back(fileLabel + ": unknown top-level key '" + key + "'");

    std::string name = StemOf(fileLabel);
    if (auto it = doc.find("name"); it != doc.end()) {
        if (it->is_string())
            name = it->get<std::string>();
        else
            errors.push_back(fileLabel + ": name: expected a string");
    }
    if (auto it = doc.find("templates"); it != doc.end()) {
        if (!it->is_object()) {
            errors.push_back(fileLabel + ": templates: expected an object of name to object description");
        } else {
            for (auto& [tname, source] : it->items())
                data->prefabs[tname] = std::make_unique<Prefab>(tname, source, data);
        }
    }

    auto scene = std::make_unique<Scene>(name, buildIndex, fileLabel);
    SceneBuilder builder(*data, *scene);
    if (auto it = doc.find("objects"); it != doc.end()) {
        if (!it->is_array())
            errors.push_back(fileLabel + ": objects: expected an array");
        else
            for (const json& o : *it)
                builder.BuildEntry(o, nullptr, data->sceneIds, "", ObjectBirth::Deferred);
    }
    builder.ApplyFields();

    // Every template is built once, aside, so that its errors show at load and not in play.
    for (auto& [tname, prefab] : data->prefabs) {
        Scene scratch("template check");
        SceneBuilder check(*data, scratch);
        IdScope local{{}, &data->sceneIds};
        check.BuildEntry(prefab->source(), nullptr, local, "template " + tname, ObjectBirth::Deferred);
        check.ApplyFields();
        for (auto& e : check.errors()) errors.push_back(e);
    }

    for (auto& e : builder.errors()) errors.push_back(e);
    if (!errors.empty()) return {nullptr, std::move(errors)};
    scene->KeepAlive(data);
    return {std::move(scene), {}};
}

}  // namespace engine
