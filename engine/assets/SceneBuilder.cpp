/*
 * Turns JSON object descriptions into live objects in two phases. The Build functions create
 * objects, register ids and queue component JSON; ApplyFields then fills the copied grids and
 * reads the queued values, so a reference may name an object that comes later in the data. Errors
 * are collected while building goes on where it can, so a caller runs ApplyFields after its last
 * Build call and then looks at errors(). The queue holds raw pointers to JSON and id scopes, which
 * must stay in place until ApplyFields has run.
 */
#include "engine/assets/SceneBuilder.h"

#include <set>
#include <stdexcept>

#include "engine/assets/SceneDataContext.h"
#include "engine/assets/SceneLoader.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads fields of one component, resolving ids through a scope chain.
class BuilderContext final : public SceneDataContext {
public:
    BuilderContext(SceneData& data, const IdScope* scope) : SceneDataContext(data), scope_(scope) {}

    Object& ResolveId(const std::string& id) override {
        // Goes from the innermost scope outwards, so a template's own id hides an equal id of the
        // scene around it.
        for (const IdScope* s = scope_; s; s = s->parent) {
            auto it = s->ids.find(id);
            if (it == s->ids.end()) continue;
            // The scope stores object ids, not pointers, so a destroyed object is noticed here.
            // The search then fails at once and does not try an outer scope that has the same
            // name.
            if (Object* o = Object::Resolve(it->second)) return *o;
            Fail("reference '" + id + "' points to an object that no longer exists");
        }
        Fail("dangling reference '" + id + "': no object or component has this id");
    }

private:
    // Not owned.
    const IdScope* scope_;
};

const std::set<std::string> kObjectKeys{"name",  "id",   "active",     "position", "rotation",
                                        "scale", "rect", "components", "children"};
// An instance may override just these properties of the template's root; components, children and
// rect come from the template itself.
const std::set<std::string> kInstanceKeys{"template", "name",     "id",   "active",
                                          "position", "rotation", "scale"};
// BuildObject deals with these keys itself, so ApplyFields passes over them when it looks up
// fields.
const std::set<std::string> kComponentKeys{"type", "id", "enabled"};

std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

bool ReadVector3(const json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    // With [1, 2, "x"] the first two numbers are stored before false is returned, so out is
    // complete only when the result is true.
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}

// A fixed, platform-independent offset sequence for laid-out grids (not the shared generator, so a
// field looks the same on every run).
float HashUnit(uint32_t a, uint32_t b) {
    // Unsigned arithmetic wraps around by definition, which keeps the result equal across
    // platforms. Without the constant added to b, cell (0, 0) would give h = 0, which the later
    // steps cannot change.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The low 24 bits fit a float exactly and are scaled to the range -1 to 1: 0 gives -1 and
    // 0xFFFFFF gives 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

}  // namespace

void SceneBuilder::AddError(const std::string& objectPath, const std::string& message) {
    // The path part is dropped for an error that belongs to no object, leaving the file name and
    // the message.
    errors_.push_back(data_.file + ": " + (objectPath.empty() ? "" : objectPath + ": ") + message);
}

void SceneBuilder::RegisterId(IdScope& scope, const json& j, Object& object, const std::string& path) {
    auto it = j.find("id");
    if (it == j.end()) return;
    if (!it->is_string() || it->get<std::string>().empty()) {
        AddError(path, "id: expected a non-empty string");
        return;
    }
    // On a duplicate, emplace keeps the first entry, so references go on resolving to the object
    // registered first while the later one is still built.
    if (!scope.ids.emplace(it->get<std::string>(), object.id()).second)
        AddError(path, "id: duplicate id '" + it->get<std::string>() + "'");
}

// A key that is absent or malformed leaves that part of the transform as it was. BuildInstance
// relies on this: the template's pose is applied first, then the instance replaces just the parts
// it names.
void SceneBuilder::ApplyLocalPose(const json& j, Transform& t, const std::string& path) {
    Vector3 v;
    if (auto it = j.find("position"); it != j.end()) {
        if (ReadVector3(*it, v))
            t.setLocalPosition(v);
        else
            AddError(path, "position: expected an array of 3 numbers");
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        if (ReadVector3(*it, v))
            t.setLocalEulerAngles(v);
        else
            AddError(path, "rotation: expected an array of 3 numbers (Euler degrees)");
    }
    if (auto it = j.find("scale"); it != j.end()) {
        if (ReadVector3(*it, v))
            t.setLocalScale(v);
        else
            AddError(path, "scale: expected an array of 3 numbers");
    }
}

// Whether one more object may be made at this depth; reports each bound once, naming the file.
bool SceneBuilder::WithinBounds(const std::string& path) {
    if (objectDepth_ >= kMaxSceneObjectDepth) {
        AddError(path, "objects nest deeper than " + std::to_string(kMaxSceneObjectDepth) +
                           " levels (the limit for scenes, template instances included)");
        return false;
    }
    if (*objectsBuilt_ >= kMaxSceneObjects) {
        // The count stops one past the limit. The first refused object finds it equal to the
        // limit, reports and raises it; later ones find it greater and are refused without another
        // message.
        if (*objectsBuilt_ == kMaxSceneObjects) {
            AddError(path, "the scene makes more than " + std::to_string(kMaxSceneObjects) +
                               " objects (the limit for one load, after includes, templates and grids)");
            ++*objectsBuilt_;  // reported once
        }
        return false;
    }
    ++*objectsBuilt_;
    return true;
}

GameObject* SceneBuilder::BuildEntry(const json& j, Transform* parent, IdScope& scope,
                                     const std::string& parentPath, ObjectBirth birth) {
    if (!j.is_object()) {
        AddError(parentPath, "expected an object description, got " + std::string(j.type_name()));
        return nullptr;
    }
    // The order matters for an entry with both keys: it is built as an instance, which then
    // reports "grid" as an unknown key.
    if (j.contains("template")) return BuildInstance(j, parent, scope, parentPath, birth);
    if (j.contains("grid")) return BuildGrid(j, parent, scope, parentPath, birth);
    return BuildObject(j, parent, scope, parentPath, birth);
}

GameObject* SceneBuilder::BuildObject(const json& j, Transform* parent, IdScope& scope,
                                      const std::string& parentPath, ObjectBirth birth) {
    auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string()) {
        AddError(Join(parentPath, "?"), "name: every object needs a name string");
        return nullptr;
    }
    const std::string name = nameIt->get<std::string>();
    const std::string path = Join(parentPath, name);
    // Tested before anything is created, so a refused object leaves nothing behind in the scene or
    // the queue.
    if (!WithinBounds(path)) return nullptr;
    // Unknown keys do not stop the build, so one load can report several mistakes.
    for (auto& [key, value] : j.items())
        if (!kObjectKeys.count(key)) AddError(path, "unknown object key '" + key + "'");

    std::unique_ptr<Transform> transform;
    const json* rectSource = nullptr;
    const TypeInfo* rectType = nullptr;
    if (auto it = j.find("rect"); it != j.end()) {
        rectType = data_.registry->Find("RectTransform");
        if (!rectType) {
            AddError(path, "rect: no RectTransform type is registered");
        } else if (!it->is_object()) {
            AddError(path, "rect: expected an object");
        } else {
            // CreateObject takes the transform at creation, so a RectTransform has to exist before
            // its object does. Releasing the created component hands its ownership to this
            // pointer; without a usable "rect" the pointer stays null.
            transform.reset(static_cast<Transform*>(rectType->create().release()));
            rectSource = &*it;
        }
    }
    GameObject& go = scene_.CreateObject(name, parent, birth, std::move(transform));
    // Queued ahead of the object's components, so its rect fields are read before theirs. The
    // source is the "rect" object, not the whole description.
    if (rectSource) pending_.push_back({&go.transform(), rectType, rectSource, path + " (rect)", &scope});
    ApplyLocalPose(j, go.transform(), path);
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            go.SetActive(it->get<bool>());
        else
            AddError(path, "active: expected true or false");
    }
    RegisterId(scope, j, go, path);

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            AddError(path, "components: expected an array");
        } else {
            for (const json& cj : *it) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    AddError(path, "components: each entry needs a \"type\" string");
                    continue;
                }
                const std::string typeName = cj["type"].get<std::string>();
                const TypeInfo* type = data_.registry->Find(typeName);
                if (!type) {
                    AddError(path, "unknown component type '" + typeName + "'");
                    continue;
                }
                // The object already received its transform from CreateObject, and a second one
                // must not be attached beside it.
                if (type->isTransform) {
                    AddError(path, typeName + ": a transform kind goes under \"rect\", not in components");
                    continue;
                }
                Component& c = go.AttachComponent(type->create(), type->callbacks, &type->name);
                if (auto en = cj.find("enabled"); en != cj.end()) {
                    if (en->is_boolean())
                        c.setEnabled(en->get<bool>());
                    else
                        AddError(path, typeName + ".enabled: expected true or false");
                }
                RegisterId(scope, cj, c, path + " (" + typeName + ")");
                // Field values wait in the queue because they may refer to ids that are not
                // registered yet.
                pending_.push_back({&c, type, &cj, path, &scope});
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array())
            AddError(path, "children: expected an array");
        else {
            // Counts levels of children for WithinBounds, so siblings share a depth. The counter
            // must be restored after the loop, or later objects would seem to nest deeper than
            // they do.
            ++objectDepth_;
            for (const json& child : *it) BuildEntry(child, &go.transform(), scope, path, birth);
            --objectDepth_;
        }
    }
    return &go;
}

GameObject* SceneBuilder::BuildInstance(const json& j, Transform* parent, IdScope& scope,
                                        const std::string& parentPath, ObjectBirth birth) {
    const json& t = j["template"];
    std::string label = Join(parentPath, t.is_string() ? t.get<std::string>() : "?");
    for (auto& [key, value] : j.items())
        if (!kInstanceKeys.count(key)) AddError(label, "unknown instance key '" + key + "'");
    if (!t.is_string()) {
        AddError(label, "template: expected a template name");
        return nullptr;
    }
    auto it = data_.prefabs.find(t.get<std::string>());
    if (it == data_.prefabs.end()) {
        AddError(label, "template: unknown template '" + t.get<std::string>() + "'");
        return nullptr;
    }
    // The outermost instance sees 0 here, so 17 nested instances can be built and the eighteenth
    // is reported. A template that contains itself ends here if the object limits do not stop it
    // first.
    if (templateDepth_ > 16) {
        AddError(label, "template: instances nest too deep (a template instancing itself?)");
        return nullptr;
    }
    // The instance's own ids live in a scope of their own; the instance object itself takes the
    // outer id, so the scene can refer to it.
    auto local = std::make_unique<IdScope>();
    // Two instances of one template can use the same ids inside without clashing, and still reach
    // the ids of the scene around them.
    local->parent = &scope;
    ++templateDepth_;
    // The template's source goes straight to BuildObject, so its root has to be a plain object
    // description, not another instance or a grid.
    GameObject* go = BuildObject(it->second->source(), parent, *local, parentPath, birth);
    --templateDepth_;
    // Queued fields hold the address of this scope, so it is kept until they are read. Moving the
    // unique_ptr does not move the scope itself.
    localScopes_.push_back(std::move(local));
    if (!go) return nullptr;
    if (auto n = j.find("name"); n != j.end() && n->is_string()) go->setName(n->get<std::string>());
    ApplyLocalPose(j, go->transform(), label);
    if (auto a = j.find("active"); a != j.end()) {
        if (a->is_boolean())
            go->SetActive(a->get<bool>());
        else
            AddError(label, "active: expected true or false");
    }
    RegisterId(scope, j, *go, label);
    return go;
}

// Places copies of a template in rows and columns directly under parent, with no object for the
// grid itself. A template that CanCopy accepts gets bare root objects here and its contents later
// in FillGrids; another one is built in full as an instance per cell. Returns the first item, or
// null when none was placed.
GameObject* SceneBuilder::BuildGrid(const json& j, Transform* parent, IdScope& scope,
                                    const std::string& parentPath, ObjectBirth birth) {
    const json& g = j["grid"];
    std::string label = Join(parentPath, "grid");
    if (!g.is_object() || !g.contains("template") || !g["template"].is_string()) {
        AddError(label, "grid: expected an object with a \"template\" name");
        return nullptr;
    }
    Vector3 origin;
    if (g.contains("origin") && !ReadVector3(g["origin"], origin))
        AddError(label, "grid.origin: expected 3 numbers");
    float dx = 1, dz = 1, jitter = 0;
    if (auto s = g.find("spacing"); s != g.end()) {
        if (s->is_array() && s->size() == 2 && (*s)[0].is_number() && (*s)[1].is_number()) {
            dx = (*s)[0].get<float>();
            dz = (*s)[1].get<float>();
        } else {
            AddError(label, "grid.spacing: expected [dx, dz]");
        }
    }
    if (auto s = g.find("jitter"); s != g.end()) {
        if (s->is_number())
            jitter = s->get<float>();
        else
            AddError(label, "grid.jitter: expected a number");
    }
    std::vector<std::string> mask;
    int columns = 0, rows = 0;
    if (auto m = g.find("mask"); m != g.end()) {
        if (!m->is_array()) {
            AddError(label, "grid.mask: expected an array of strings");
            return nullptr;
        }
        for (const json& row : *m) {
            if (!row.is_string()) {
                AddError(label, "grid.mask: expected an array of strings");
                return nullptr;
            }
            mask.push_back(row.get<std::string>());
            // Rows may differ in length and the longest sets the width. For ["##", "#.#"] the grid
            // is 3 columns by 2 rows; the loop below skips the missing third cell of the first row
            // and the '.', which leaves 4 items.
            columns = std::max(columns, static_cast<int>(mask.back().size()));
        }
        rows = static_cast<int>(mask.size());
    } else {
        auto c = g.find("columns"), r = g.find("rows");
        if (c == g.end() || r == g.end() || !c->is_number_integer() || !r->is_number_integer() ||
            c->get<int>() < 0 || r->get<int>() < 0) {
            AddError(label, "grid: needs \"columns\" and \"rows\" (non-negative integers) or a \"mask\"");
            return nullptr;
        }
        columns = c->get<int>();
        rows = r->get<int>();
    }
    // Widened before multiplying, because 100000 by 100000 would overflow an int. Cells are
    // counted, including those a mask leaves blank, and exactly 200000 still passes.
    if (static_cast<int64_t>(columns) * rows > 200000) {
        AddError(label, "grid: more than 200000 items");
        return nullptr;
    }
    json instance = {{"template", g["template"]}};
    GameObject* first = nullptr;
    auto prefab = data_.prefabs.find(g["template"].get<std::string>());
    const json* source = prefab != data_.prefabs.end() ? &prefab->second->source() : nullptr;
    GridFill* fill = nullptr;
    if (source && CanCopy(*source)) {
        grids_.push_back({source, &scope, parentPath, birth, {}});
        // The pointer stays good during the loop below, since the branch that uses it adds nothing
        // to grids_.
        fill = &grids_.back();
    }
    const std::string itemName = fill ? (*source)["name"].get<std::string>() : std::string();
    Transform pose;  // the template's own local pose, which each item starts from
    if (fill) ApplyLocalPose(*source, pose, label);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            if (!mask.empty() && (col >= static_cast<int>(mask[static_cast<size_t>(row)].size()) ||
                                  mask[static_cast<size_t>(row)][static_cast<size_t>(col)] != '#'))
                continue;
            // Columns run along x and rows along z. With origin [10, 0, 5] and spacing [2, 3], row
            // 1 and column 2 give (14, 0, 8).
            Vector3 p = origin + Vector3{col * dx, 0, row * dz};
            if (jitter > 0) {
                // Moves the item by at most jitter either way on each axis. The swapped arguments
                // and the added number give z a different hash input from x; otherwise both
                // offsets of a cell would be equal and items would shift along a diagonal.
                p.x += HashUnit(static_cast<uint32_t>(row), static_cast<uint32_t>(col)) * jitter;
                p.z += HashUnit(static_cast<uint32_t>(col) + 7919u, static_cast<uint32_t>(row)) * jitter;
            }
            GameObject* go = nullptr;
            if (fill) {
                // The root is made now, so it takes its place among its siblings in data order.
                // The cell's position replaces the template's, while rotation and scale come from
                // the template.
                go = &scene_.CreateObject(itemName, parent, birth);
                go->transform().setLocalPosition(p);
                go->transform().setLocalRotation(pose.localRotation());
                go->transform().setLocalScale(pose.localScale());
                fill->items.emplace_back(go);
            } else {
                // The same JSON is reused with a new position per cell. That is possible because
                // queued fields point into the template's source, not into this local value.
                instance["position"] = {p.x, p.y, p.z};
                go = BuildInstance(instance, parent, scope, parentPath, birth);
            }
            // Ends the grid at the first item that cannot be made, so that an unknown template is
            // reported once and not for each cell.
            if (!go) return first;
            if (!first) first = go;
        }
    return first;
}

// Tells whether FillGrids can reproduce this subtree from clones. Ids are refused because copies
// are not registered in a scope, and rect because just position, rotation and scale of a transform
// are carried over. False is not an error: BuildGrid then takes the instance path, which reports
// what is wrong with the data.
bool SceneBuilder::CanCopy(const json& o) const {
    if (!o.is_object() || !o.contains("name") || !o["name"].is_string() || o.contains("id") ||
        o.contains("rect") || o.contains("template") || o.contains("grid"))
        return false;
    if (auto it = o.find("components"); it != o.end()) {
        if (!it->is_array()) return false;
        for (const json& c : *it) {
            if (!c.is_object() || c.contains("id") || !c.contains("type") || !c["type"].is_string())
                return false;
            const TypeInfo* type = data_.registry->Find(c["type"].get<std::string>());
            if (!type || !type->clone || type->isTransform) return false;
        }
    }
    if (auto it = o.find("children"); it != o.end()) {
        if (!it->is_array()) return false;
        for (const json& child : *it)
            if (!CanCopy(child)) return false;
    }
    return true;
}

namespace {

// One object of a built template, flattened parent first, with the copy makers of its components.
struct CopyNode {
    // Points into the scratch scene, so a plan must not be used after that scene is gone.
    const GameObject* object;
    int parent;  // index into the plan; -1 for the root
    std::vector<const TypeInfo*> types;
};

void Flatten(const GameObject& go, int parent, const TypeRegistry& registry, std::vector<CopyNode>& plan) {
    CopyNode node{&go, parent, {}};
    // Component 0 is the transform, which is copied by its pose. The types therefore start at
    // component 1, and FillGrids reads types[i - 1] for component i.
    for (size_t i = 1; i < go.components().size(); ++i)
        node.types.push_back(registry.Find(go.components()[i]->typeName()));
    plan.push_back(std::move(node));
    // An index is kept, not a reference, because the recursive calls grow the vector and may move
    // its elements. Pushing the node first also gives a parent a lower index than its children.
    int self = static_cast<int>(plan.size()) - 1;
    for (const Transform* child : go.transform().children())
        Flatten(child->gameObject(), self, registry, plan);
}

}  // namespace

void SceneBuilder::FillGrids() {
    for (GridFill& fill : grids_) {
        // The template built once, aside, with its fields read in the grid's id scope.
        Scene scratch("template copy");
        // A separate builder keeps the prototype's queue and errors apart from those of the scene.
        // Since CanCopy refuses nested grids, its ApplyFields finds no grid to fill and the
        // recursion ends there.
        SceneBuilder once(data_, scratch);
        // The parent scope lets fields of the template refer to objects around the grid, as they
        // could in an instance.
        IdScope local{{}, fill.scope};
        GameObject* proto = once.BuildObject(*fill.source, nullptr, local, fill.path, ObjectBirth::Deferred);
        once.ApplyFields();
        for (const std::string& e : once.errors()) errors_.push_back(e);
        // The errors are already passed on, so the build as a whole counts as failed; the roots of
        // this grid stay without components.
        if (!proto || !once.errors().empty()) continue;
        std::vector<CopyNode> plan;
        Flatten(*proto, -1, *data_.registry, plan);
        // Maps a plan index to the object made for the current item. It can be reused between
        // items because each pass overwrites the entries parent first, before a child looks its
        // parent up.
        std::vector<GameObject*> made(plan.size());
        for (GameObject* root : fill.items) {
            for (size_t n = 0; n < plan.size(); ++n) {
                const CopyNode& node = plan[n];
                // Plan entry 0 is the item's root, which BuildGrid has already created and posed;
                // the other entries need an object of their own.
                GameObject* go = root;
                if (node.parent >= 0) {
                    go = &scene_.CreateObject(node.object->name(),
                                              &made[static_cast<size_t>(node.parent)]->transform(),
                                              fill.birth);
                    const Transform& t = node.object->transform();
                    go->transform().setLocalPosition(t.localPosition());
                    go->transform().setLocalRotation(t.localRotation());
                    go->transform().setLocalScale(t.localScale());
                }
                if (!node.object->activeSelf()) go->SetActive(false);
                made[n] = go;
                const auto& components = node.object->components();
                for (size_t i = 1; i < components.size(); ++i) {
                    const TypeInfo& type = *node.types[i - 1];
                    // The clone is taken from a component whose fields were already read, so the
                    // JSON is parsed once per grid and not once per item.
                    go->AttachComponent(type.clone(*components[i]), type.callbacks, &type.name);
                }
            }
        }
    }
    // A second ApplyFields on this builder would otherwise attach the components again.
    grids_.clear();
}

void SceneBuilder::ApplyFields() {
    FillGrids();
    auto pending = std::move(pending_);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly
    // before the builder is used again.
    pending_.clear();
    for (auto& p : pending) {
        Component* c = p.component.get();
        // The component may have been destroyed since it was queued; its fields are then skipped
        // without an error.
        if (!c) continue;
        for (auto& [key, value] : p.source->items()) {
            // A rect's source holds nothing but fields, so there these keys are looked up like
            // other names and reported when the type has no such field.
            if (kComponentKeys.count(key) && !p.type->isTransform) continue;
            const StructField<Component>* field = p.type->FindField(key);
            if (!field) {
                AddError(p.objectPath, p.type->name + "." + key + ": unknown field");
                continue;
            }
            // Made anew for each field. When a read throws, the PopPath calls are skipped, so
            // path() still names the nested element that failed, such as index 2 of an array, and
            // that remainder must not reach the next field's message.
            BuilderContext ctx(data_, p.scope);
            try {
                field->read(*c, value, ctx);
            } catch (const SceneDataContext::Error& e) {
                AddError(p.objectPath, p.type->name + "." + key + ctx.path() + ": " + e.what());
            }
        }
    }
}

}  // namespace engine
