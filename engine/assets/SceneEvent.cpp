/*
 * Turns the bindings described in scene data into callable actions, runs them, and writes them
 * back as JSON. Read resolves each target and method while the data loads, so a wrong id or method
 * name is reported then and not at the first call. The stored call acts on its target through a
 * handle, and the method name and argument are kept beside it so that Write can rebuild the
 * description.
 */
#include "engine/assets/SceneEvent.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

void SceneEvent::Invoke() {
    // Copy: a listener may change the bindings (a scene switch destroys their owners).
    auto bindings = bindings_;
    // The handle is looked up just before its own call, because an earlier binding of the same run
    // may have destroyed a later one's target.
    for (auto& b : bindings)
        if (Object* target = b.target.get()) b.call(*target);
    listeners_.Raise();
}

void FieldCodec<SceneEvent>::Read(const nlohmann::json& j, SceneEvent& v, FieldContext& ctx) {
    if (!j.is_array()) detail::FailType(ctx, "an array of {target, method, arg?} bindings", j);
    // Reading replaces what the event held, listeners added by code included, instead of adding to
    // it.
    v = SceneEvent{};
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& b = j[i];
        // When Fail throws, this index stays on the path, so the error can name the binding, as in
        // "[2]".
        ctx.PushPath("[" + std::to_string(i) + "]");
        if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("method") ||
            !b["method"].is_string())
            ctx.Fail("each binding needs a \"target\" id and a \"method\" name");
        for (auto& [key, value] : b.items())
            if (key != "target" && key != "method" && key != "arg")
                ctx.Fail("unknown binding key '" + key + "'");
        const std::string method = b["method"].get<std::string>();
        const nlohmann::json arg = b.contains("arg") ? b["arg"] : nlohmann::json();
        Object& target = ctx.ResolveId(b["target"].get<std::string>());
        auto* go = dynamic_cast<GameObject*>(&target);
        // An object's SetActive is handled here, ahead of the component lookup, so on an object
        // target it wins over a component method of the same name.
        if (go && method == "SetActive") {
            bool active = false;
            FieldCodec<bool>::Read(arg, active, ctx);
            v.AddBinding({go, [active](Object& o) { static_cast<GameObject&>(o).SetActive(active); },
                          "GameObject.SetActive", method, arg});
            ctx.PopPath();
            continue;
        }
        // The method of the target component, or of the first component of the target object that has it.
        std::vector<Component*> candidates;
        if (go)
            for (auto& c : go->components()) candidates.push_back(c.get());
        else if (auto* c = dynamic_cast<Component*>(&target))
            candidates.push_back(c);
        bool bound = false;
        for (Component* c : candidates) {
            const TypeInfo* type = ctx.registry().Find(c->typeName());
            const TypeInfo::Method* m = type ? type->FindMethod(method) : nullptr;
            if (!m) continue;
            // The argument is bound once, at load; the lambda keeps its own copy of the resulting
            // call.
            auto call = m->bind(arg, ctx);
            v.AddBinding({c,
                          [call](Object& o) {
                              auto& comp = static_cast<Component&>(o);
                              comp.world().Invoke(comp, "event binding", [&] { call(comp); });
                          },
                          type->name + "." + method, method, arg});
            bound = true;
            break;
        }
        if (!bound) ctx.Fail("'" + b["target"].get<std::string>() + "' has no method '" + method + "'");
        ctx.PopPath();
    }
}

nlohmann::json FieldCodec<SceneEvent>::Write(const SceneEvent& v, FieldWriter& w) {
    nlohmann::json out = nlohmann::json::array();
    for (const SceneEvent::Binding& b : v.bindings()) {
        const Object* target = b.target.get();
        nlohmann::json binding = {{"target", target ? w.IdOf(*target) : nlohmann::json()},
                                  {"method", b.method}};
        // Read stores null when "arg" is absent, so leaving out a null gives back the same
        // binding.
        if (!b.arg.is_null()) binding["arg"] = b.arg;
        out.push_back(std::move(binding));
    }
    return out;
}

}  // namespace engine
