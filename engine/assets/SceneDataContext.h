#pragma once
// Reading field values against one scene's data: templates, assets and the registry resolve there, a
// bad value throws SceneDataContext::Error, and path() names the nested element being read. Subclasses
// decide what an object id refers to. Lives on the stack of one field read; holds `data` by reference.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/SceneData.h"

namespace engine {

class SceneDataContext : public FieldContext {
public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    explicit SceneDataContext(SceneData& data) : data_(data) {}

    [[noreturn]] void Fail(const std::string& message) override { throw Error(message); }

    const Prefab& ResolvePrefab(const std::string& name) override {
        auto it = data_.prefabs.find(name);
        if (it == data_.prefabs.end()) Fail("unknown template '" + name + "'");
        return *it->second;
    }

    const DataAsset& ResolveAsset(const std::string& name) override {
        auto it = data_.assets.find(name);
        if (it == data_.assets.end()) Fail("unknown asset '" + name + "'");
        return *it->second.asset;
    }

    const TypeRegistry& registry() override { return *data_.registry; }
    void PushPath(const std::string& part) override { path_.push_back(part); }
    void PopPath() override { path_.pop_back(); }

    // The nested element being read, to follow a field's name: ".member", "[2].member"; empty at the top.
    std::string path() const {
        std::string out;
        for (auto& p : path_) out += (p.starts_with("[") ? "" : ".") + p;
        return out;
    }

protected:
    SceneData& data_;

private:
    std::vector<std::string> path_;
};

}  // namespace engine
