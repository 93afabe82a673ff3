#pragma once
// The component types scene data may name: each registers its canonical type name (the same string
// the save file uses, such as "Corvel.Managers.GameplayManager" or "PlayerMovement"), a factory and
// its fields and, for a saveable component, its saved record (engine/assets/SavedRecord.h). Areas
// register their types from one function each (RegisterPhysicsTypes, ...).
//
//   registry.Register<PlayerMovement>("PlayerMovement")
//       .Field("movementSpeed", &PlayerMovement::movementSpeed)
//       .Field("movementEffect", &PlayerMovement::movementEffect);

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/SavedRecord.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    // Copies a template's component (fields applied, never attached to a live object); empty for
    // types that cannot be copied.
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    uint32_t callbacks = 0;
    bool isTransform = false;  // a transform kind (replaces the object's Transform)
    std::vector<StructField<Component>> fields;
    // Methods scene events may call: the argument (null when the method takes none) is checked and
    // bound once, when the scene is read.
    struct Method {
        std::string name;
        std::function<std::function<void(Component&)>(const nlohmann::json& arg, FieldContext& ctx)> bind;
    };
    std::vector<Method> methods;
    // The saved record of a saveable component; empty for the others.
    std::optional<SavedRecord> saved;

    const StructField<Component>* FindField(const std::string& field) const;
    const Method* FindMethod(const std::string& method) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class V, class Base>
    requires std::is_base_of_v<Base, T> TypeBuilder& Field(std::string name, V Base::*member) {
        info_.fields.push_back({std::move(name),
                                [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                                    FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
                                },
                                [member](const Component& c, FieldWriter& w) {
                                    return FieldCodec<V>::Write(static_cast<const T&>(c).*member, w);
                                }});
        return *this;
    }
    // A member read by a custom function (a value checked on reading), written as it stands.
    template <class V, class Base>
    requires std::is_base_of_v<Base, T> TypeBuilder& Field(
        std::string name, V Base::*member,
        std::function<void(T&, const nlohmann::json&, FieldContext&)> read) {
        Field(std::move(name), std::move(read));
        info_.fields.back().write = [member](const Component& c, FieldWriter& w) {
            return FieldCodec<V>::Write(static_cast<const T&>(c).*member, w);
        };
        return *this;
    }
    // A value stored through a setter and read back through a getter.
    template <class V, class W, class Base>
    requires std::is_base_of_v<Base, T> TypeBuilder& Field(std::string name, V (Base::*get)() const,
                                                           void (Base::*set)(W)) {
        using Value = std::decay_t<V>;
        info_.fields.push_back({std::move(name),
                                [set](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                                    Value v{};
                                    FieldCodec<Value>::Read(j, v, ctx);
                                    (static_cast<T&>(c).*set)(v);
                                },
                                [get](const Component& c, FieldWriter& w) {
                                    return FieldCodec<Value>::Write((static_cast<const T&>(c).*get)(), w);
                                }});
        return *this;
    }
    // A field read by a custom function (derived state) and written by another; a scene dump leaves
    // out a field without a writer.
    TypeBuilder& Field(std::string name, std::function<void(T&, const nlohmann::json&, FieldContext&)> read,
                       std::function<nlohmann::json(const T&, FieldWriter&)> write = nullptr) {
        info_.fields.push_back({std::move(name),
                                [read](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                                    read(static_cast<T&>(c), j, ctx);
                                },
                                nullptr});
        if (write)
            info_.fields.back().write = [write](const Component& c, FieldWriter& w) {
                return write(static_cast<const T&>(c), w);
            };
        return *this;
    }

    // A method scene events may call, taking no argument or one of a field type.
    template <class Base>
    requires std::is_base_of_v<Base, T> TypeBuilder& Method(std::string name, void (Base::*method)()) {
        info_.methods.push_back({std::move(name), [method](const nlohmann::json& arg, FieldContext& ctx) {
                                     if (!arg.is_null()) ctx.Fail("this method takes no argument");
                                     return std::function<void(Component&)>(
                                         [method](Component& c) { (static_cast<T&>(c).*method)(); });
                                 }});
        return *this;
    }
    template <class Base, class A>
    requires std::is_base_of_v<Base, T> TypeBuilder& Method(std::string name, void (Base::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.methods.push_back({std::move(name), [method](const nlohmann::json& arg, FieldContext& ctx) {
                                     Arg value{};
                                     FieldCodec<Arg>::Read(arg, value, ctx);
                                     return std::function<void(Component&)>([method, value](Component& c) {
                                         (static_cast<T&>(c).*method)(value);
                                     });
                                 }});
        return *this;
    }

    // The saved record: one member as a boxed int, a List<int> or a List<string> (a null
    // List<string> restores as an empty one).
    template <class V, class Base>
    requires std::is_base_of_v<Base, T> &&
        (std::is_same_v<V, std::int32_t> || std::is_same_v<V, std::vector<std::int32_t>> ||
         std::is_same_v<V, std::vector<std::string>>)TypeBuilder& Saved(V Base::*member) {
        SavedRecord& r = info_.saved.emplace();
        r.shape = std::is_same_v<V, std::int32_t>                ? SavedShape::BoxedInt
                  : std::is_same_v<V, std::vector<std::int32_t>> ? SavedShape::IntList
                                                                 : SavedShape::StringList;
        r.capture = [member](const Component& c) { return nrbf::Value(static_cast<const T&>(c).*member); };
        r.apply = [member](Component& c, const nrbf::Value& v) {
            if constexpr (std::is_same_v<V, std::int32_t>)
                static_cast<T&>(c).*member = *v.AsInt32();
            else if constexpr (std::is_same_v<V, std::vector<std::int32_t>>)
                static_cast<T&>(c).*member = *v.AsIntList();
            else if (const nrbf::StringList* list = v.AsStringList())
                static_cast<T&>(c).*member = *list;
            else  // a null list of strings counts as an empty one
                (static_cast<T&>(c).*member).clear();
        };
        return *this;
    }
    // The saved record read and written through accessors, for state the component keeps elsewhere
    // (a store it mirrors): the getter builds the record at every capture, the setter takes one
    // that fits.
    template <class V, class Base>
    requires std::is_base_of_v<Base, T> &&
        (std::is_same_v<V, std::int32_t> ||
         std::is_same_v<V, std::vector<std::int32_t>>)TypeBuilder& Saved(V (Base::*getter)() const,
                                                                         void (Base::*setter)(const V&)) {
        SavedRecord& r = info_.saved.emplace();
        r.shape = std::is_same_v<V, std::int32_t> ? SavedShape::BoxedInt : SavedShape::IntList;
        r.capture = [getter](const Component& c) {
            return nrbf::Value((static_cast<const T&>(c).*getter)());
        };
        r.apply = [setter](Component& c, const nrbf::Value& v) {
            if constexpr (std::is_same_v<V, std::int32_t>)
                (static_cast<T&>(c).*setter)(*v.AsInt32());
            else
                (static_cast<T&>(c).*setter)(*v.AsIntList());
        };
        return *this;
    }
    // The saved record: a value record of the full type name recordType ("Outer+Inner" for a
    // nested type) with these members, in declared (and serialised) order.
    TypeBuilder& Saved(std::string recordType, std::vector<SavedMember<T>> members) {
        SavedRecord& r = info_.saved.emplace();
        r.shape = SavedShape::Record;
        r.recordType = recordType;
        nrbf::RecordType own{recordType, {}};
        for (auto& m : members) own.members.push_back(m.declared);
        r.types.push_back(std::move(own));
        for (auto& m : members)
            for (auto& n : m.nested)
                if (std::none_of(r.types.begin(), r.types.end(),
                                 [&](const nrbf::RecordType& t) { return t.fullName == n.fullName; }))
                    r.types.push_back(n);
        r.capture = [recordType, members](const Component& c) {
            nrbf::Record record{recordType, {}};
            for (auto& m : members)
                record.members.push_back({m.declared.name, m.get(static_cast<const T&>(c))});
            return nrbf::Value(std::move(record));
        };
        r.apply = [members](Component& c, const nrbf::Value& v) {
            for (auto& m : members) m.set(static_cast<T&>(c), *v.AsRecord()->Find(m.declared.name));
        };
        return *this;
    }
    // While the flag is false the record is null and any saved record is ignored.
    template <class Base>
    requires std::is_base_of_v<Base, T> TypeBuilder& SavedWhen(bool Base::*flag) {
        SavedDeclared().when = [flag](const Component& c) { return static_cast<const T&>(c).*flag; };
        return *this;
    }
    // A check of a record of the right shape against what the scene can hold: empty when it fits,
    // else the reason, and the component keeps its scene state.
    template <class Base>
    requires std::is_base_of_v<Base, T> TypeBuilder& CheckSaved(std::string (Base::*check)(const nrbf::Value&)
                                                                    const) {
        SavedDeclared().check = [check](const Component& c, const nrbf::Value& v) {
            return (static_cast<const T&>(c).*check)(v);
        };
        return *this;
    }
    // Called after a record was taken (derive state from it, clamp it).
    template <class Base>
    requires std::is_base_of_v<Base, T> TypeBuilder& OnRestored(void (Base::*method)()) {
        SavedDeclared().restored = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }

private:
    SavedRecord& SavedDeclared() {
        if (!info_.saved) throw std::logic_error(info_.name + ": declare Saved(...) before its options");
        return *info_.saved;
    }
    TypeInfo& info_;
};

// A data asset type (engine/assets/DataAsset.h): its name, a factory and its fields.
struct AssetTypeInfo {
    std::string name;
    std::function<std::unique_ptr<DataAsset>()> create;
    std::vector<StructField<DataAsset>> fields;

    const StructField<DataAsset>* FindField(const std::string& field) const;
};

template <class T>
class AssetTypeBuilder {
public:
    explicit AssetTypeBuilder(AssetTypeInfo& info) : info_(info) {}
    template <class V, class Base>
    requires std::is_base_of_v<Base, T> AssetTypeBuilder& Field(std::string name, V Base::*member) {
        info_.fields.push_back({std::move(name),
                                [member](DataAsset& a, const nlohmann::json& j, FieldContext& ctx) {
                                    FieldCodec<V>::Read(j, static_cast<T&>(a).*member, ctx);
                                },
                                [member](const DataAsset& a, FieldWriter& w) {
                                    return FieldCodec<V>::Write(static_cast<const T&>(a).*member, w);
                                }});
        return *this;
    }

private:
    AssetTypeInfo& info_;
};

class TypeRegistry {
public:
    // The registry holding every type of the engine and the game; apps and tests fill it once.
    static TypeRegistry& Global();

    template <class T>
    TypeBuilder<T> Register(std::string name) {
        static_assert(kNamesComponentType<T>,
                      "a registered component class names its type: ENGINE_COMPONENT_TYPE");
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->create = [] { return std::make_unique<T>(); };
        if constexpr (std::is_copy_constructible_v<T>)
            info->clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        info->callbacks = ComponentCallbacks<T>();
        info->isTransform = std::is_base_of_v<Transform, T>;
        TypeInfo& ref = *info;
        types_[std::move(name)] = std::move(info);
        return TypeBuilder<T>(ref);
    }

    // A data asset type, named as scene data's "assets" entries name it.
    template <class T>
    requires std::is_base_of_v<DataAsset, T> AssetTypeBuilder<T> RegisterAsset(std::string name) {
        auto info = std::make_unique<AssetTypeInfo>();
        info->name = name;
        info->create = [] { return std::make_unique<T>(); };
        AssetTypeInfo& ref = *info;
        assetTypes_[std::move(name)] = std::move(info);
        return AssetTypeBuilder<T>(ref);
    }

    const TypeInfo* Find(const std::string& name) const;
    const AssetTypeInfo* FindAsset(const std::string& name) const;
    // Creates a registered component with its type name attached.
    std::unique_ptr<Component> Create(const TypeInfo& info) const { return info.create(); }
    size_t size() const { return types_.size(); }
    // Every registered component type, by name.
    std::vector<const TypeInfo*> Types() const;
    // The record types of every registered saved record (each once, by type name), recorded under
    // the library name libraryName: the save file's schema.
    nrbf::Schema SavedSchema(std::string libraryName) const;
    // Every type that declares a saved record, by name.
    std::vector<const TypeInfo*> SavedTypes() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, std::unique_ptr<AssetTypeInfo>> assetTypes_;
};

}  // namespace engine
