#include "engine/assets/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "engine/assets/SceneBuilder.h"
#include "engine/assets/SceneDataContext.h"
#include "engine/assets/SceneOverrides.h"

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
    // Only the last extension goes: "levels/one.scene.json" gives "one.scene". The folder is cut
    // first, so a dot in a folder name has no effect.
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// Walks the text once without building anything, to tell whether its values nest past
// kMaxSceneJsonDepth before the parse builds them. A syntax error stops the walk; the parse that
// follows reports it. (A parse callback would bound the depth too, but the library then rescans an
// array at every element's end: quadratic in a long array.)
class DepthScan {
public:
    bool tooDeep() const { return tooDeep_; }

    bool null() { return Inside(); }
    bool boolean(bool) { return Inside(); }
    bool number_integer(json::number_integer_t) { return Inside(); }
    bool number_unsigned(json::number_unsigned_t) { return Inside(); }
    bool number_float(json::number_float_t, const json::string_t&) { return Inside(); }
    bool string(json::string_t&) { return Inside(); }
    bool binary(json::binary_t&) { return Inside(); }
    bool key(json::string_t&) { return Inside(); }
    bool start_object(std::size_t) { return Open(); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

private:
    // A value, key or container sits inside `open_` containers; past the bound the walk stops.
    bool Inside() {
        if (open_ > kMaxSceneJsonDepth) tooDeep_ = true;
        return !tooDeep_;
    }
    bool Open() {
        if (!Inside()) return false;
        ++open_;
        return true;
    }
    bool Close() {
        --open_;
        return true;
    }

    int open_ = 0;
    bool tooDeep_ = false;
};

// Parses JSON with comments; on failure the error names the file, line and column, or the limit.
Result<json> Parse(std::string_view text, const std::string& fileLabel) {
    DepthScan scan;
    json::sax_parse(text.begin(), text.end(), &scan, json::input_format_t::json, /*strict=*/true,
                    /*ignore_comments=*/true);
    if (scan.tooDeep()) {
        return Error::Of(fileLabel + ": values nest deeper than " + std::to_string(kMaxSceneJsonDepth) +
                         " levels (the limit for scene files)");
    }
    try {
        return json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // The parser reports the byte after the offending one.
        auto [line, col] = LineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // Keep the parser's reason; the position is given as line:column in front.
        if (auto p = what.find(": syntax error"); p != std::string::npos)
            what = "parse error" + what.substr(p);
        return Error::Of(fileLabel + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what);
    } catch (const json::exception& e) {  // a number out of range (1e999)
        return Error::Of(fileLabel + ": " + e.what());
    }
}

// Keeps the trailing slash so that a file name can be appended directly; a path without a slash
// gives an empty string, which leaves the name as it is.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BytesLimitMessage() {
    return "a scene and its parts may hold at most " + std::to_string(kMaxSceneBytes) + " bytes";
}

// Splices the parts a scene file includes: each part ({"templates": {...}, "objects": [...]}, a path
// relative to the including file, never leaving its folder) adds its templates and appends its
// objects, in the order listed. Parts may include parts of their own. Each part is expanded at most
// once per scene (a second inclusion, or a cycle, is an error), which bounds the work by the bytes read.
class Includes {
public:
    // The scene file itself is entered as already seen and stays on the chain for good. A part
    // that includes the scene is therefore reported as a cycle, and the empty includer name stored
    // here never reaches a message.
    Includes(const SceneFileReader& reader, const std::string& sceneFile, std::size_t bytesLeft,
             std::vector<std::string>& errors)
        : reader_(reader), bytesLeft_(bytesLeft), errors_(errors) {
        includedBy_.emplace(Identity(sceneFile), std::string());
        chain_.push_back(sceneFile);
    }

    // Replaces the document's "include" list with the content of the named parts, depth first: a
    // part is fully expanded before it is spliced into its includer. A bad entry is recorded and
    // skipped, so the remaining ones are still tried.
    void Expand(json& doc, const std::string& fileLabel) {
        auto it = doc.find("include");
        if (it == doc.end()) return;
        // The list is taken out before the loop because Splice adds keys to the same document.
        // Erasing the key also matters: left in place, it would be rejected as unknown by Splice
        // in a part and by LoadText in the scene.
        json includes = std::move(*it);
        doc.erase("include");
        if (!includes.is_array()) {
            errors_.push_back(fileLabel + ": include: expected an array of file names");
            return;
        }
        for (const json& entry : includes) {
            // The search for ".." covers the entire string, so a name such as "a..b.json" is
            // refused as well.
            if (!entry.is_string() || entry.get<std::string>().empty() ||
                entry.get<std::string>()[0] == '/' ||
                entry.get<std::string>().find("..") != std::string::npos) {
                errors_.push_back(fileLabel +
                                  ": include: expected a relative file name inside the scene's folder, got " +
                                  entry.dump());
                continue;
            }
            // The base is the including file's folder, not the scene's: "parts/ui.json" listed in
            // "levels/one.json" becomes "levels/parts/ui.json", and an include inside that part
            // starts from "levels/parts/".
            std::string path = FolderOf(fileLabel) + entry.get<std::string>();
            std::optional<json> part = Open(path, fileLabel);
            if (!part) continue;
            chain_.push_back(path);
            Expand(*part, path);
            chain_.pop_back();
            Splice(*part, doc, path);
        }
    }

private:
    // Makes different spellings of one path compare equal, so "levels/./ui.json" and
    // "levels/ui.json" count as the same part. This works on the text of the path alone and does
    // not consult the disk.
    static std::string Identity(const std::string& path) {
        return std::filesystem::path(path).lexically_normal().string();
    }

    // Reads and parses one part, or records why not.
    std::optional<json> Open(const std::string& path, const std::string& fileLabel) {
        const std::string id = Identity(path);
        if (auto seen = includedBy_.find(id); seen != includedBy_.end()) {
            if (IsOnChain(id)) {
                errors_.push_back(fileLabel + ": include: " + path + " includes itself (" + Chain(path) +
                                  ")");
            } else {
                errors_.push_back(fileLabel + ": include: " + path + " is included a second time (first by " +
                                  seen->second + "); a part is expanded once per scene");
            }
            return std::nullopt;
        }
        if (includedBy_.size() > kMaxSceneParts) {
            errors_.push_back(fileLabel + ": include: more than " + std::to_string(kMaxSceneParts) +
                              " parts in one scene (the limit for scene parts)");
            return std::nullopt;
        }
        includedBy_.emplace(id, fileLabel);
        const Result<std::vector<std::uint8_t>> read = reader_(path, bytesLeft_);
        if (!read) {
            const bool tooLarge = read.failedWith(ErrorKind::TooLarge);
            errors_.push_back(fileLabel + ": include: " +
                              (tooLarge ? path + ": " + BytesLimitMessage() : read.error().message));
            return std::nullopt;
        }
        const std::vector<std::uint8_t>& bytes = read.value();
        bytesLeft_ -= bytes.size();
        Result<json> part =
            Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
        if (!part || !part->is_object()) {
            errors_.push_back(part ? path + ": a scene part holds one JSON object" : part.error().message);
            return std::nullopt;
        }
        return std::move(part).value();
    }

    bool IsOnChain(const std::string& id) const {
        return std::any_of(chain_.begin(), chain_.end(),
                           [&](const std::string& p) { return Identity(p) == id; });
    }

    // Spells out the cycle for the message, for example "one.json -> a.json -> b.json -> a.json".
    std::string Chain(const std::string& path) const {
        std::string out;
        for (const std::string& p : chain_) out += p + " -> ";
        return out + path;
    }

    // Moves the part's content into the includer, leaving the part emptied. Objects go after those
    // already there: a scene with object a, whose part holds b and itself includes a part holding
    // c, ends up with a, b, c.
    void Splice(json& part, json& doc, const std::string& path) {
        for (auto& [key, value] : part.items()) {
            if ((key == "templates" || key == "assets") && value.is_object()) {
                for (auto& [name, source] : value.items()) {
                    if (doc[key].contains(name))
                        errors_.push_back(path + ": " + key + ": '" + name + "' is defined twice");
                    // The later definition overwrites the earlier one, but the error just recorded
                    // makes LoadText give up before either is used.
                    doc[key][name] = std::move(source);
                }
            } else if (key == "objects" && value.is_array()) {
                for (json& o : value) doc["objects"].push_back(std::move(o));
            } else {
                errors_.push_back(path +
                                  ": a scene part holds only \"templates\", \"assets\" (objects) and "
                                  "\"objects\" (an array), "
                                  "not '" +
                                  key + "'");
            }
        }
    }

    const SceneFileReader& reader_;
    std::size_t bytesLeft_;
    std::vector<std::string>& errors_;
    std::map<std::string, std::string> includedBy_;  // part (normalised path) -> the file that included it
    std::vector<std::string> chain_;                 // the files being expanded, outermost first
};

// Counts, before anything is built, the objects a scene would make and how deep they nest, following
// template instances and grids the way the builder does (each template counted once, then reused), so
// that a scene past the bounds, or a template that instances itself, fails at once and not after
// building hundreds of thousands of objects. Malformed entries count as nothing: the builder reports them.
class Census {
public:
    // Keeps a reference to the document and a pointer into it, so the document must outlive the
    // census and stay unchanged meanwhile.
    Census(const json& doc, const std::string& fileLabel) : doc_(doc), file_(fileLabel) {
        if (auto it = doc.find("templates"); it != doc.end() && it->is_object()) templates_ = &*it;
    }

    // The errors that stop the load before building; empty when the scene is within bounds.
    std::vector<std::string> Check() {
        Size total;
        if (auto it = doc_.find("objects"); it != doc_.end() && it->is_array())
            for (const json& o : *it) total = Sibling(total, Entry(o, 0));
        if (templates_)  // the loader builds every template once more, to check it
            for (auto& [name, source] : templates_->items()) total = Sibling(total, Template(name, 0));
        // Cycles are reported ahead of the limits, because a template that instances itself counts
        // as empty where the cycle closes, which leaves the totals too small to judge.
        if (!errors_.empty()) return errors_;
        if (total.depth > kMaxSceneObjectDepth) {
            return {file_ + ": objects nest deeper than " + std::to_string(kMaxSceneObjectDepth) +
                    " levels (the limit for scenes, template instances included)"};
        }
        if (total.objects > kMaxSceneObjects) {
            return {file_ + ": the scene makes more than " + std::to_string(kMaxSceneObjects) +
                    " objects (the limit for one load, after includes, templates and grids)"};
        }
        return {};
    }

private:
    struct Size {
        std::size_t objects = 0;  // saturates just past kMaxSceneObjects
        int depth = 0;            // saturates just past kMaxSceneObjectDepth
    };
    // One past the limit is enough to tell that it was exceeded, and stopping there keeps sums
    // from growing without bound as templates multiply.
    static constexpr std::size_t kObjectsCap = kMaxSceneObjects + 1;

    static std::size_t Add(std::size_t a, std::size_t b) { return std::min(a + b, kObjectsCap); }
    // Entries side by side add up their objects, but only the deepest one sets the depth: {3, 2}
    // and {4, 1} give {7, 2}.
    static Size Sibling(Size a, Size b) { return {Add(a.objects, b.objects), std::max(a.depth, b.depth)}; }

    // `level` is the object depth of the entry's parent; past the bound nothing deeper is walked.
    Size Entry(const json& j, int level) {
        // An entry at level L sits at depth L + 1. With a limit of 4, one at level 4 is still
        // counted and yields depth 5, which is enough to fail the scene, so going further would
        // tell nothing new.
        if (!j.is_object() || level > kMaxSceneObjectDepth) return {};
        if (auto t = j.find("template"); t != j.end())
            return t->is_string() ? Template(t->get<std::string>(), level) : Size{};
        if (auto g = j.find("grid"); g != j.end()) return Grid(*g, level);
        Size children;
        if (auto c = j.find("children"); c != j.end() && c->is_array())
            for (const json& child : *c) children = Sibling(children, Entry(child, level + 1));
        // The object counts itself and adds one level above its children: a leaf is {1, 1}, and a
        // parent of two leaves is {3, 2}.
        return {Add(1, children.objects), std::min(children.depth + 1, kMaxSceneObjectDepth + 1)};
    }

    // Returns the size of one instance, measured from the instance down, so that a result found at
    // one level can be reused at another. A walk cut short by the depth bound may store too small
    // a size, but the total depth is then already past the limit and the load stops anyway.
    Size Template(const std::string& name, int level) {
        if (!templates_ || !templates_->contains(name)) return {};
        auto [it, fresh] = state_.try_emplace(name);
        // An entry that exists but is not done belongs to a template still being counted further
        // up the chain, so reaching it again means a cycle. The error is given once per template
        // name, however many instances close the loop.
        if (!fresh) {
            if (it->second.done) return it->second.size;
            if (reported_.insert(name).second) {
                std::string cycle;
                for (const std::string& t : chain_) cycle += t + " -> ";
                errors_.push_back(file_ + ": template '" + name + "' instances itself (" + cycle + name +
                                  ")");
            }
            return {};
        }
        chain_.push_back(name);
        // The instance takes the place of the entry that names it, so it stays at the same level
        // and adds no depth of its own.
        const Size size = Entry((*templates_)[name], level);
        chain_.pop_back();
        it = state_.find(name);
        it->second = {true, size};
        return size;
    }

    // Multiplies the number of items by the size of one template instance. The number comes from
    // the mask if there is one, otherwise from columns times rows; zero or negative dimensions
    // count as nothing.
    Size Grid(const json& g, int level) {
        if (!g.is_object() || !g.contains("template") || !g["template"].is_string()) return {};
        std::size_t items = 0;
        if (auto m = g.find("mask"); m != g.end()) {
            if (!m->is_array()) return {};
            for (const json& row : *m)
                if (row.is_string()) {
                    const std::string& text = row.get_ref<const std::string&>();
                    // Each '#' is one item: the rows "##." and ".#." make 3, and with a template
                    // of 4 objects the grid counts as 12.
                    items = Add(items, static_cast<std::size_t>(std::count(text.begin(), text.end(), '#')));
                }
        } else {
            auto c = g.find("columns"), r = g.find("rows");
            if (c == g.end() || r == g.end() || !c->is_number_integer() || !r->is_number_integer()) return {};
            const auto columns = c->get<std::int64_t>(), rows = r->get<std::int64_t>();
            if (columns <= 0 || rows <= 0) return {};
            // Each factor is compared with the cap before multiplying, so huge values in the file
            // cannot overflow the product.
            items = columns > static_cast<std::int64_t>(kObjectsCap) ||
                            rows > static_cast<std::int64_t>(kObjectsCap)
                        ? kObjectsCap
                        : std::min(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows),
                                   kObjectsCap);
        }
        if (items == 0) return {};
        const Size one = Template(g["template"].get<std::string>(), level);
        // Decides by division whether the product would pass the cap, so the multiplication runs
        // only when it is small. With a cap of 10 and 3 objects per item, the threshold is 10 / 3
        // + 1 = 4: three items give 9, four give the cap.
        const std::size_t objects =
            one.objects == 0 ? 0
                             : (items >= kObjectsCap / one.objects + 1 ? kObjectsCap : items * one.objects);
        return {std::min(objects, kObjectsCap), one.depth};
    }

    // Created with done false when the count of a template starts and replaced when it ends, which
    // is how a cycle is told from a reuse.
    struct State {
        bool done = false;
        Size size;
    };
    const json& doc_;
    const json* templates_ = nullptr;
    std::string file_;
    std::map<std::string, State> state_;
    std::vector<std::string> chain_;  // templates being counted, outermost first
    std::set<std::string> reported_;
    std::vector<std::string> errors_;
};

// Reads the fields of a data asset: assets refer to other assets and to templates, never to objects.
class AssetContext final : public SceneDataContext {
public:
    using SceneDataContext::SceneDataContext;
    // Fail never returns, so no reference has to be made up here.
    Object& ResolveId(const std::string& id) override {
        Fail("an asset refers to assets and templates, not to the object '" + id + "'");
    }
};

// Makes every asset first (so they may refer to one another), then reads their fields.
void BuildAssets(const json& assets, SceneData& data, std::vector<std::string>& errors) {
    const std::string label = data.file + ": assets";
    if (!assets.is_object()) {
        errors.push_back(label + ": expected an object of name to asset description");
        return;
    }
    for (auto& [name, source] : assets.items()) {
        auto type = source.is_object() ? source.find("type") : source.end();
        if (!source.is_object() || type == source.end() || !type->is_string()) {
            errors.push_back(label + "/" + name + ": each asset needs a \"type\" string");
            continue;
        }
        const AssetTypeInfo* info = data.registry->FindAsset(type->get<std::string>());
        if (!info) {
            errors.push_back(label + "/" + name + ": unknown asset type '" + type->get<std::string>() + "'");
            continue;
        }
        // Only descriptions with a known type get an entry; the second loop skips the names that
        // are absent, so a rejected asset is reported once.
        LoadedAsset& made = data.assets[name];
        made.type = info;
        made.asset = info->create();
        made.asset->setName(name);
    }
    for (auto& [name, source] : assets.items()) {
        auto made = data.assets.find(name);
        if (made == data.assets.end()) continue;
        const AssetTypeInfo& info = *made->second.type;
        for (auto& [key, value] : source.items()) {
            if (key == "type") continue;
            const StructField<DataAsset>* field = info.FindField(key);
            const std::string where = label + "/" + name + ": " + info.name + "." + key;
            if (!field) {
                errors.push_back(where + ": unknown field");
                continue;
            }
            // A fresh context for each field: after an error the path keeps the parts pushed so
            // far, which the message needs to name the nested element, but which must not leak
            // into the next field.
            AssetContext ctx(data);
            try {
                field->read(*made->second.asset, value, ctx);
            } catch (const SceneDataContext::Error& e) {
                errors.push_back(where + ctx.path() + ": " + e.what());
            }
        }
    }
}

}  // namespace

SceneLoadResult SceneLoader::LoadFile(const std::string& path, int buildIndex) const {
    const Result<std::vector<std::uint8_t>> read = reader_(path, kMaxSceneBytes);
    if (!read) {
        if (read.failedWith(ErrorKind::TooLarge)) return Error::Of(path + ": " + BytesLimitMessage());
        return Error::Of(path + ": cannot open the scene file (" + read.error().message + ")");
    }
    const std::vector<std::uint8_t>& bytes = read.value();
    return LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path,
                    buildIndex);
}

SceneLoadResult SceneLoader::LoadText(std::string_view text, const std::string& fileLabel,
                                      int buildIndex) const {
    if (text.size() > kMaxSceneBytes) return Error::Of(fileLabel + ": " + BytesLimitMessage());
    Result<json> parsed = Parse(text, fileLabel);
    if (!parsed) return parsed.error();
    json doc = std::move(parsed).value();
    if (!doc.is_object()) return Error::Of(fileLabel + ": a scene file holds one JSON object");
    std::vector<std::string> includeErrors;
    Includes(reader_, fileLabel, kMaxSceneBytes - text.size(), includeErrors).Expand(doc, fileLabel);
    ApplyOverrides(doc, fileLabel, includeErrors);
    if (!includeErrors.empty()) return Error::OfLines(includeErrors);
    if (std::vector<std::string> bounds = Census(doc, fileLabel).Check(); !bounds.empty())
        return Error::OfLines(bounds);

    auto data = std::make_shared<SceneData>();
    data->file = fileLabel;
    data->registry = &registry_;
    std::vector<std::string> errors;
    static const std::set<std::string> kTopKeys{"name", "templates", "assets", "objects"};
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

    if (auto it = doc.find("assets"); it != doc.end()) BuildAssets(*it, *data, errors);

    auto scene = std::make_unique<Scene>(name, buildIndex, fileLabel, objects_);
    std::size_t objectsBuilt = 0;
    SceneBuilder builder(*data, *scene, &objectsBuilt);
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
        SceneBuilder check(*data, scratch, &objectsBuilt);
        IdScope local{{}, &data->sceneIds};
        check.BuildEntry(prefab->source(), nullptr, local, "template " + tname, ObjectBirth::Deferred);
        check.ApplyFields();
        for (auto& e : check.errors()) errors.push_back(e);
    }

    for (auto& e : builder.errors()) errors.push_back(e);
    if (!errors.empty()) return Error::OfLines(errors);
    scene->KeepAlive(data);
    return SceneLoadResult(std::move(scene));
}

}  // namespace engine
