#pragma once
// The in-memory preferences store: values live as long as the object; nothing is written anywhere.

#include <functional>
#include <map>

#include "engine/io/Preferences.h"

namespace engine {

// Values owned by the object and lost with it; Save always succeeds.
class MemoryPreferences final : public Preferences {
public:
    bool Save() override { return true; }

protected:
    const Value* Find(std::string_view key) const override;
    void Store(std::string_view key, Value value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override { values_.clear(); }
    bool Empty() const override { return values_.empty(); }

private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
