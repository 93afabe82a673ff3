#pragma once
// The component types scene data may name: each registers its canonical type name (the same string
// the save file uses, such as "Corvel.Managers.GameplayManager" or "PlayerMovement"), a factory and
// its fields. Areas register their types from one function each (RegisterPhysicsTypes, ...).
//
//   registry.Register<PlayerMovement>("PlayerMovement")
//       .Field("movementSpeed", &PlayerMovement::movementSpeed)
//       .Field("movementEffect", &PlayerMovement::movementEffect);

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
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

    const StructField<Component>* FindField(const std::string& field) const;
    const Method* FindMethod(const std::string& method) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class V, class Base>
    requires std::is_base_of_v<Base, T> TypeBuilder& Field(std::string name, V Base::*member) {
        info_.fields.push_back(
            {std::move(name), [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                 FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
             }});
        return *this;
    }
    // A field read by a custom function (for setters or derived state).
    TypeBuilder& Field(std::string name, std::function<void(T&, const nlohmann::json&, FieldContext&)> read) {
        info_.fields.push_back(
            {std::move(name), [read](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                 read(static_cast<T&>(c), j, ctx);
             }});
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

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    // The registry holding every type of the engine and the game; apps and tests fill it once.
    static TypeRegistry& Global();

    template <class T>
    TypeBuilder<T> Register(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->create = [] { return std::make_unique<T>(); };
        info->callbacks = ComponentCallbacks<T>();
        info->isTransform = std::is_base_of_v<Transform, T>;
        TypeInfo& ref = *info;
        types_[std::move(name)] = std::move(info);
        return TypeBuilder<T>(ref);
    }

    const TypeInfo* Find(const std::string& name) const;
    // Creates a registered component with its type name attached.
    std::unique_ptr<Component> Create(const TypeInfo& info) const { return info.create(); }
    size_t size() const { return types_.size(); }

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> types_;
};

}  // namespace engine
