#include "engine/assets/SceneLoader.h"

#include <fstream>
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

}  // namespace

SceneLoadResult SceneLoader::LoadFile(const std::string& path, int buildIndex) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, {path + ": cannot open the scene file"}};
    std::stringstream ss;
    ss << in.rdbuf();
    SceneLoadResult r = LoadText(ss.str(), path, buildIndex);
    return r;
}

SceneLoadResult SceneLoader::LoadText(std::string_view text, const std::string& fileLabel, int buildIndex) const {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // The parser reports the byte after the offending one.
        auto [line, col] = LineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // Keep the parser's reason; the position is given as line:column in front.
        if (auto p = what.find(": syntax error"); p != std::string::npos) what = "parse error" + what.substr(p);
        return {nullptr, {fileLabel + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what}};
    }
    if (!doc.is_object()) return {nullptr, {fileLabel + ": a scene file holds one JSON object"}};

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
            for (const json& o : *it) builder.BuildEntry(o, nullptr, data->sceneIds, "", ObjectBirth::Deferred);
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
