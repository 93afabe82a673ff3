#pragma once
// An event whose listeners are bound in scene data (a button's click, a bar's "done"): each binding
// names a target by id and a method registered for the target's type, with at most one argument.
//
//   "onClick": [ { "target": "levelManager", "method": "LoadNextLevel" },
//                { "target": "settingsPanel", "method": "SetActive", "arg": false } ]
//
// Bindings run in order, then the listeners added by code. A binding whose target was destroyed is
// skipped.

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/scene/Event.h"

namespace engine {

class SceneEvent {
public:
    struct Binding {
        Handle<Object> target;  // component or object the method acts on
        std::function<void(Object&)> call;
        std::string label;   // "Type.Method", for diagnostics
        std::string method;  // as scene data names it
        nlohmann::json arg;  // as scene data gives it (null: none)
    };

    void Invoke();
    SubscriptionId AddListener(std::function<void()> listener) {
        return listeners_.Subscribe(std::move(listener));
    }
    void RemoveListener(SubscriptionId id) { listeners_.Unsubscribe(id); }
    void AddBinding(Binding binding) { bindings_.push_back(std::move(binding)); }
    const std::vector<Binding>& bindings() const { return bindings_; }

private:
    std::vector<Binding> bindings_;
    Event<> listeners_;
};

template <>
struct FieldCodec<SceneEvent> {
    static void Read(const nlohmann::json& j, SceneEvent& v, FieldContext& ctx);
    // The scene data's bindings (listeners added by code are not scene data).
    static nlohmann::json Write(const SceneEvent& v, FieldWriter& w);
};

}  // namespace engine
