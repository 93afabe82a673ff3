/*
 * Looks up a named operation for a target and returns a ready call, trying the target itself
 * before its components.
 */
#include "engine/ui/UiActions.h"

namespace engine {

UiActions& UiActions::Global() {
    static UiActions registry;
    return registry;
}

UiActions::UiActions() {
    Register("SetActive", &GameObject::SetActive);
}

std::function<void()> UiActions::Bind(Object& target, const std::string& method,
                                      const nlohmann::json* argument, std::string& error) const {
    std::vector<Object*> candidates{&target};
    if (auto* go = dynamic_cast<GameObject*>(&target))
        for (auto& c : go->components()) candidates.push_back(c.get());
    std::string expected;
    for (Object* candidate : candidates)
        for (const Entry& e : entries_) {
            if (e.method != method || !e.accepts(*candidate)) continue;
            // A wrong argument does not end the search, since a later entry or component with the
            // same name may fit. The error names what the last mismatch wanted; on success error
            // is left untouched.
            if (e.fits(argument)) return e.bind(*candidate, argument);
            expected = e.argumentName;
        }
    error = expected.empty() ? "no operation '" + method + "' on the target"
                             : "operation '" + method + "' takes " + expected;
    return {};
}

}  // namespace engine
