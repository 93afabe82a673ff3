#pragma once
// Reading one field value from scene data (JSON) into its C++ type, and writing it back. Each
// supported field type has a FieldCodec<V> with `static void Read(const nlohmann::json&, V&,
// FieldContext&)` that reports a wrong value through ctx.Fail, and `static nlohmann::json Write(const
// V&, FieldWriter&)` that gives the JSON Read takes back (a scene dump). Plain structs read and write
// as JSON objects once they list their fields in StructFields<S> (see BindField).
//
// A float field takes a number within the float range only (JSON has no infinity either).
//
// Supported: bool, int, float, double, std::string, Vector2, Vector3, Quaternion (Euler degrees),
// Color ("#RRGGBB[AA]" or [r, g, b, a]), Handle<GameObject>, Handle<AnyComponent> (an id string or
// null), PrefabRef (a template name), AssetRef<T> (an asset name or null), enums with EnumNames<E>,
// std::vector<V>, bound structs.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Prefab;
class TypeRegistry;

// A reference to a template of the scene data; set by the loader, null when the field is absent.
struct PrefabRef {
    const Prefab* prefab = nullptr;
    explicit operator bool() const { return prefab != nullptr; }
};

// What a codec may ask of the loader while reading one field.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Reports a bad value; does not return.
    [[noreturn]] virtual void Fail(const std::string& message) = 0;
    // The object or component carrying this id in the scene being built; fails when unknown.
    virtual Object& ResolveId(const std::string& id) = 0;
    // The named template; fails when unknown.
    virtual const Prefab& ResolvePrefab(const std::string& name) = 0;
    // The named asset of the scene data; fails when unknown.
    virtual const DataAsset& ResolveAsset(const std::string& name) = 0;
    // The registry the scene is read with (for method bindings).
    virtual const TypeRegistry& registry() = 0;
    // Names of nested array elements or struct members, for error messages.
    virtual void PushPath(const std::string& part) = 0;
    virtual void PopPath() = 0;
};

// What a codec may ask while writing one field value.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    // The id under which the written scene names this object or component; null when it is not part
    // of it (a destroyed object, another scene).
    virtual nlohmann::json IdOf(const Object& object) = 0;
};

// Map an enum to the strings scene data uses: specialise with `static constexpr std::pair<E, const
// char*> names[] = {...};`.
template <class E>
struct EnumNames;

template <class S>
struct StructFields;  // specialise: static const std::vector<StructField<S>>& Get();

template <class V, class = void>
struct FieldCodec;

template <class Owner>
struct StructField {
    std::string name;
    std::function<void(Owner&, const nlohmann::json&, FieldContext&)> read;
    // The current value as Read takes it; null for a field that cannot be written.
    std::function<nlohmann::json(const Owner&, FieldWriter&)> write;
};

// A member pointer bound to its codec.
template <class Owner, class V>
StructField<Owner> BindField(std::string name, V Owner::*member) {
    return {std::move(name),
            [member](Owner& o, const nlohmann::json& j, FieldContext& ctx) {
                FieldCodec<V>::Read(j, o.*member, ctx);
            },
            [member](const Owner& o, FieldWriter& w) { return FieldCodec<V>::Write(o.*member, w); }};
}

namespace detail {
[[noreturn]] void FailType(FieldContext& ctx, const char* expected, const nlohmann::json& got);
float ReadNumber(const nlohmann::json& j, FieldContext& ctx);
void ReadFloats(const nlohmann::json& j, float* out, size_t count, FieldContext& ctx);
template <class Owner>
void ReadStruct(const nlohmann::json& j, Owner& o, const std::vector<StructField<Owner>>& fields,
                FieldContext& ctx) {
    if (!j.is_object()) FailType(ctx, "an object", j);
    for (auto& [key, value] : j.items()) {
        const StructField<Owner>* f = nullptr;
        for (auto& candidate : fields)
            if (candidate.name == key) f = &candidate;
        if (!f) ctx.Fail("unknown field '" + key + "'");
        ctx.PushPath(key);
        f->read(o, value, ctx);
        ctx.PopPath();
    }
}
template <class Owner>
nlohmann::json WriteStruct(const Owner& o, const std::vector<StructField<Owner>>& fields, FieldWriter& w) {
    nlohmann::json out = nlohmann::json::object();
    for (auto& f : fields)
        if (f.write) out[f.name] = f.write(o, w);
    return out;
}
nlohmann::json WriteFloats(const float* v, size_t count);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& v, FieldContext& ctx) {
        if (!j.is_boolean()) detail::FailType(ctx, "true or false", j);
        v = j.get<bool>();
    }
    static nlohmann::json Write(const bool& v, FieldWriter&) { return v; }
};
template <>
struct FieldCodec<int> {
    static void Read(const nlohmann::json& j, int& v, FieldContext& ctx) {
        if (!j.is_number_integer()) detail::FailType(ctx, "an integer", j);
        auto n = j.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) ctx.Fail("integer out of range");
        v = static_cast<int>(n);
    }
    static nlohmann::json Write(const int& v, FieldWriter&) { return v; }
};
template <>
struct FieldCodec<float> {
    static void Read(const nlohmann::json& j, float& v, FieldContext& ctx) { v = detail::ReadNumber(j, ctx); }
    static nlohmann::json Write(const float& v, FieldWriter&) { return v; }
};
template <>
struct FieldCodec<double> {
    static void Read(const nlohmann::json& j, double& v, FieldContext& ctx) {
        if (!j.is_number()) detail::FailType(ctx, "a number", j);
        v = j.get<double>();
    }
    static nlohmann::json Write(const double& v, FieldWriter&) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, FieldContext& ctx) {
        if (!j.is_string()) detail::FailType(ctx, "a string", j);
        v = j.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v, FieldWriter&) { return v; }
};
template <>
struct FieldCodec<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& v, FieldContext& ctx) {
        detail::ReadFloats(j, &v.x, 2, ctx);
    }
    static nlohmann::json Write(const Vector2& v, FieldWriter&) { return detail::WriteFloats(&v.x, 2); }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& v, FieldContext& ctx) {
        detail::ReadFloats(j, &v.x, 3, ctx);
    }
    static nlohmann::json Write(const Vector3& v, FieldWriter&) { return detail::WriteFloats(&v.x, 3); }
};
template <>
struct FieldCodec<Quaternion> {
    static void Read(const nlohmann::json& j, Quaternion& v, FieldContext& ctx) {
        Vector3 e;
        detail::ReadFloats(j, &e.x, 3, ctx);
        v = Quaternion::Euler(e);
    }
    static nlohmann::json Write(const Quaternion& v, FieldWriter&) {
        Vector3 e = v.eulerAngles();
        return detail::WriteFloats(&e.x, 3);
    }
};
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& v, FieldContext& ctx);
    static nlohmann::json Write(const Color& v, FieldWriter&) { return detail::WriteFloats(&v.r, 4); }
};
template <>
struct FieldCodec<PrefabRef> {
    static void Read(const nlohmann::json& j, PrefabRef& v, FieldContext& ctx);
    static nlohmann::json Write(const PrefabRef& v, FieldWriter&);
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static void Read(const nlohmann::json& j, AssetRef<T>& v, FieldContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) detail::FailType(ctx, "an asset name or null", j);
        const DataAsset& asset = ctx.ResolveAsset(j.get<std::string>());
        v.asset = dynamic_cast<const T*>(&asset);
        if (!v.asset) ctx.Fail("asset '" + j.get<std::string>() + "' is not of the field's type");
    }
    static nlohmann::json Write(const AssetRef<T>& v, FieldWriter&) {
        return v ? nlohmann::json(v->name()) : nlohmann::json();
    }
};

template <class T>
struct FieldCodec<Handle<T>> {
    static void Read(const nlohmann::json& j, Handle<T>& v, FieldContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) detail::FailType(ctx, "an id string or null", j);
        Object& target = ctx.ResolveId(j.get<std::string>());
        T* resolved = nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            if (auto* go = dynamic_cast<GameObject*>(&target))
                resolved = go;
            else if (auto* c = dynamic_cast<Component*>(&target))
                resolved = &c->gameObject();
        } else {
            if (auto* go = dynamic_cast<GameObject*>(&target))
                resolved = go->GetComponent<T>();
            else
                resolved = dynamic_cast<T*>(&target);
            if (!resolved)
                if (auto* c = dynamic_cast<Component*>(&target)) resolved = c->gameObject().GetComponent<T>();
        }
        if (!resolved) ctx.Fail("'" + j.get<std::string>() + "' has no component of the field's type");
        v = resolved;
    }
    static nlohmann::json Write(const Handle<T>& v, FieldWriter& w) {
        const T* target = v.get();
        return target ? w.IdOf(*target) : nlohmann::json();
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void Read(const nlohmann::json& j, std::vector<V>& v, FieldContext& ctx) {
        if (!j.is_array()) detail::FailType(ctx, "an array", j);
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.PushPath("[" + std::to_string(i) + "]");
            FieldCodec<V>::Read(j[i], v[i], ctx);
            ctx.PopPath();
        }
    }
    static nlohmann::json Write(const std::vector<V>& v, FieldWriter& w) {
        nlohmann::json out = nlohmann::json::array();
        for (const V& item : v) out.push_back(FieldCodec<V>::Write(item, w));
        return out;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& j, E& v, FieldContext& ctx) {
        if (!j.is_string()) detail::FailType(ctx, "a name string", j);
        std::string s = j.get<std::string>();
        for (auto& [value, name] : EnumNames<E>::names)
            if (s == name) {
                v = value;
                return;
            }
        ctx.Fail("unknown value '" + s + "'");
    }
    static nlohmann::json Write(const E& v, FieldWriter&) {
        for (auto& [value, name] : EnumNames<E>::names)
            if (value == v) return name;
        return nullptr;
    }
};

template <class S>
struct FieldCodec<S, std::void_t<decltype(StructFields<S>::Get())>> {
    static void Read(const nlohmann::json& j, S& v, FieldContext& ctx) {
        detail::ReadStruct(j, v, StructFields<S>::Get(), ctx);
    }
    static nlohmann::json Write(const S& v, FieldWriter& w) {
        return detail::WriteStruct(v, StructFields<S>::Get(), w);
    }
};

}  // namespace engine
