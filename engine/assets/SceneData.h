#pragma once
// What a loaded scene keeps of its source: the file name, its templates, its data assets and its id
// table. Shared by
// the scene (kept alive with it) and its templates.

#include <map>
#include <memory>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

// Ids visible while building: a template instance's own ids shadow the scene's.
struct IdScope {
    std::map<std::string, ObjectId> ids;
    const IdScope* parent = nullptr;
};

// One asset of the scene data with its type.
struct LoadedAsset {
    const AssetTypeInfo* type = nullptr;
    std::unique_ptr<DataAsset> asset;
};

struct SceneData {
    std::string file;
    const TypeRegistry* registry = nullptr;
    std::map<std::string, std::unique_ptr<Prefab>> prefabs;
    std::map<std::string, LoadedAsset> assets;
    IdScope sceneIds;
};

}  // namespace engine
