#pragma once
// The operations scene data may bind to UI events, such as a button's click calling a level operation:
// a method name on a component type (or on GameObject), taking no argument or one bool, int, float or
// string. Areas and the game register theirs next to their types:
//   UiActions::Global().Register("LoadNextLevel", &LevelManager::LoadNextLevel);
// A binding names a target by id; for an object id, the first of its components with a method of
// that name is taken (GameObject's own methods first).

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class UiActions {
public:
    // The registry every scene load reads; registered once at start-up.
    static UiActions& Global();

    UiActions();

    template <class T>
    void Register(std::string method, void (T::*fn)()) {
        Add<T>(std::move(method), "no argument", [fn](T& t, const nlohmann::json*) { (t.*fn)(); });
    }
    template <class T, class A>
    void Register(std::string method, void (T::*fn)(A)) {
        using V = std::decay_t<A>;
        static_assert(std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, float> ||
                          std::is_same_v<V, std::string>,
                      "an action takes no argument or one bool, int, float or string");
        Add<T>(
            std::move(method), ArgumentName<V>(),
            [fn](T& t, const nlohmann::json* a) { (t.*fn)(a->get<V>()); },
            [](const nlohmann::json& a) { return Fits<V>(a); });
    }

    // A call of method on target (with argument, null for none) that does nothing once the target is
    // gone. Returns an empty function and sets error when nothing registered fits.
    std::function<void()> Bind(Object& target, const std::string& method, const nlohmann::json* argument,
                               std::string& error) const;

private:
    struct Entry {
        std::string method;
        std::string argumentName;  // for error messages
        std::function<bool(Object&)> accepts;
        std::function<bool(const nlohmann::json*)> fits;
        std::function<std::function<void()>(Object&, const nlohmann::json*)> bind;
    };

    template <class T, class Call>
    void Add(std::string method, std::string argumentName, Call call,
             std::function<bool(const nlohmann::json&)> fitsValue = nullptr) {
        Entry e;
        e.method = std::move(method);
        e.argumentName = std::move(argumentName);
        e.accepts = [](Object& o) { return dynamic_cast<T*>(&o) != nullptr; };
        e.fits = [fitsValue](const nlohmann::json* a) {
            return fitsValue ? a && fitsValue(*a) : a == nullptr;
        };
        e.bind = [call](Object& o, const nlohmann::json* a) -> std::function<void()> {
            Handle<T> target(dynamic_cast<T*>(&o));
            std::shared_ptr<nlohmann::json> arg = a ? std::make_shared<nlohmann::json>(*a) : nullptr;
            return [target, arg, call] {
                if (T* t = target.get()) call(*t, arg.get());
            };
        };
        entries_.push_back(std::move(e));
    }

    template <class V>
    static const char* ArgumentName() {
        if constexpr (std::is_same_v<V, bool>)
            return "a bool argument";
        else if constexpr (std::is_same_v<V, int>)
            return "an int argument";
        else if constexpr (std::is_same_v<V, float>)
            return "a float argument";
        else
            return "a string argument";
    }
    template <class V>
    static bool Fits(const nlohmann::json& a) {
        if constexpr (std::is_same_v<V, bool>)
            return a.is_boolean();
        else if constexpr (std::is_same_v<V, int>)
            return a.is_number_integer();
        else if constexpr (std::is_same_v<V, float>)
            return a.is_number();
        else
            return a.is_string();
    }

    std::vector<Entry> entries_;
};

}  // namespace engine
