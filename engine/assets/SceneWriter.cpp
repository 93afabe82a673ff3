/*
 * Walks a live scene and produces a JSON document in the scene file format. Ids are assigned to
 * all objects and components before any field is written, and field writers call back into IdOf,
 * which records what was referred to. While objects are written, the JSON path of each is kept, so
 * that a last pass can add ids just where they are needed. Objects built from templates are
 * written out in full, not as instances.
 */
#include "engine/assets/SceneWriter.h"

#include <map>
#include <set>
#include <typeindex>

#include "engine/assets/Prefab.h"
#include "engine/assets/SceneData.h"

namespace engine {
namespace {

using nlohmann::json;

// Orders by index, then generation, so two ids that share an index but differ in generation stay
// distinct keys.
struct IdLess {
    bool operator()(ObjectId a, ObjectId b) const {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    }
};

// Holds the state of one scene's output. Objects must run before AddIds, which relies on the paths
// and references gathered on the way.
class Writer final : public FieldWriter {
public:
    Writer(const Scene& scene, const TypeRegistry& registry) : registry_(registry) {
        // The scene data maps id to object; this inverts it for lookup by object.
        if (const SceneData* data = scene.Kept<SceneData>())
            for (auto& [id, object] : data->sceneIds.ids) given_[object] = id;
        // The registered type offers its fields but is matched here by C++ type, so one instance
        // is created just to take its typeid. If no such transform type is registered, rectType_
        // stays null and every object gets a plain position.
        if (const TypeInfo* rect = registry.Find("RectTransform"); rect && rect->isTransform) {
            rectType_ = rect;
            const auto probe = rect->create();
            const auto& made = *probe;  // named first: typeid of a call's result is a warning
            rectTypeId_ = std::type_index(typeid(made));
        }
        int n = 0;
        scene.ForEachObject([&](const GameObject& go) {
            number_[go.id()] = n++;
            return true;
        });
    }

    // Called by field writers for each reference. It has a side effect: the target is marked as
    // referenced, which makes AddIds write its id.
    json IdOf(const Object& target) override {
        // A transform is named by its object (the loader finds it there).
        const engine::Object* object = &target;
        if (auto* c = dynamic_cast<const Component*>(&target); c && c == &c->gameObject().transform())
            object = &c->gameObject();
        auto it = ids_.find(object->id());
        if (it != ids_.end()) {
            referenced_.insert(object->id());
            return it->second;
        }
        return nullptr;  // not in this scene
    }

    json Objects(const Scene& scene) {
        // Ids first, so that a field may name an object written after it.
        scene.ForEachObject([&](const GameObject& go) {
            // K is the place in the full component list, including entries that are not written.
            // On object 3, the component at place 2 becomes "#3.2" even if it is the first one in
            // the output.
            ids_[go.id()] = IdFor(go, "#" + std::to_string(number_[go.id()]));
            const auto& components = go.components();
            for (size_t k = 0; k < components.size(); ++k)
                ids_[components[k]->id()] =
                    IdFor(*components[k], "#" + std::to_string(number_[go.id()]) + "." + std::to_string(k));
            return true;
        });
        json objects = json::array();
        for (size_t i = 0; i < scene.roots().size(); ++i)
            objects.push_back(Object(scene.roots()[i]->gameObject(), "/objects/" + std::to_string(i)));
        return objects;
    }

    // Writes the id of every object or component that a field referred to (and every given id).
    void AddIds(json& doc) {
        // The paths index into the finished document, so doc must already hold "objects" as built
        // by Objects. Generated ids that nothing refers to are left out.
        for (auto& [id, pointer] : pointers_)
            if (referenced_.count(id) || given_.count(id)) doc[json::json_pointer(pointer)]["id"] = ids_[id];
    }

private:
    // An id from the scene data wins over the generated one.
    std::string IdFor(const engine::Object& o, std::string generated) const {
        auto it = given_.find(o.id());
        return it != given_.end() ? it->second : generated;
    }

    // Writes one object and, recursively, its children; pointer is the path at which the caller
    // will place the result, for example "/objects/0/children/1".
    json Object(const GameObject& go, const std::string& pointer) {
        json o = {{"name", go.name()}};
        if (!go.activeSelf()) o["active"] = false;
        pointers_.emplace_back(go.id(), pointer);
        const Transform& t = go.transform();
        // An exact type match, not a base class test. A rect's placement comes from its registered
        // fields, so "position" is left out for it, while rotation and scale are written either
        // way.
        const bool rect = rectType_ && std::type_index(typeid(t)) == rectTypeId_;
        if (rect) {
            o["rect"] = Fields(*rectType_, t);
        } else {
            o["position"] = FieldCodec<Vector3>::Write(t.localPosition(), *this);
        }
        o["rotation"] = FieldCodec<Vector3>::Write(t.localEulerAngles(), *this);
        o["scale"] = FieldCodec<Vector3>::Write(t.localScale(), *this);

        json components = json::array();
        for (const auto& c : go.components()) {
            // The transform may sit in the component list, but its values are already written on
            // the object itself.
            if (c.get() == &t) continue;
            const TypeInfo* type = c->typeName().empty() ? nullptr : registry_.Find(c->typeName());
            if (!type) continue;
            json entry = Fields(*type, *c);
            entry["type"] = type->name;
            if (!c->enabled()) entry["enabled"] = false;
            // The size before the push is the index this entry will get. Skipped components
            // therefore leave no gap, and this index can differ from the K in a generated id.
            pointers_.emplace_back(c->id(), pointer + "/components/" + std::to_string(components.size()));
            components.push_back(std::move(entry));
        }
        if (!components.empty()) o["components"] = std::move(components);

        json children = json::array();
        for (const Transform* child : t.children())
            children.push_back(
                Object(child->gameObject(), pointer + "/children/" + std::to_string(children.size())));
        if (!children.empty()) o["children"] = std::move(children);
        return o;
    }

    // The writer passes itself along so that reference fields can reach IdOf.
    json Fields(const TypeInfo& type, const Component& c) {
        json out = json::object();
        for (const auto& f : type.fields)
            if (f.write) out[f.name] = f.write(c, *this);
        return out;
    }

    const TypeRegistry& registry_;
    const TypeInfo* rectType_ = nullptr;
    std::type_index rectTypeId_ = typeid(void);
    std::map<ObjectId, int, IdLess> number_;
    std::map<ObjectId, std::string, IdLess> given_;
    std::map<ObjectId, std::string, IdLess> ids_;
    // Filled by IdOf while fields are written, read by AddIds at the end.
    std::set<ObjectId, IdLess> referenced_;
    std::vector<std::pair<ObjectId, std::string>> pointers_;  // JSON pointer of each object and component
};

}  // namespace

json WriteScene(const Scene& scene, const TypeRegistry& registry) {
    Writer writer(scene, registry);
    json doc = {{"name", scene.name()}};
    if (const SceneData* data = scene.Kept<SceneData>()) {
        if (!data->prefabs.empty()) {
            json templates = json::object();
            // The template's source is written, not the state of objects made from it.
            for (auto& [name, prefab] : data->prefabs) templates[name] = prefab->source();
            doc["templates"] = std::move(templates);
        }
        if (!data->assets.empty()) {
            json assets = json::object();
            for (auto& [name, loaded] : data->assets) {
                json entry = json::object();
                for (const auto& f : loaded.type->fields)
                    if (f.write) entry[f.name] = f.write(*loaded.asset, writer);
                entry["type"] = loaded.type->name;
                assets[name] = std::move(entry);
            }
            doc["assets"] = std::move(assets);
        }
    }
    doc["objects"] = writer.Objects(scene);
    // Must come last: it looks up places inside doc["objects"].
    writer.AddIds(doc);
    return doc;
}

}  // namespace engine
