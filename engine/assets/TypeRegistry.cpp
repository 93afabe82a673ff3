/*
 * Looks up component and asset types by name and gathers the saved record types into one schema.
 * The lookups return null for an unknown name. The registry owns what the returned pointers refer
 * to, and registering a name again destroys the earlier entry.
 */
#include "engine/assets/TypeRegistry.h"

namespace engine {

const StructField<Component>* TypeInfo::FindField(const std::string& field) const {
    // The result points into the fields vector, so adding another field may invalidate it.
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const TypeInfo::Method* TypeInfo::FindMethod(const std::string& method) const {
    for (auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

const StructField<DataAsset>* AssetTypeInfo::FindField(const std::string& field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const AssetTypeInfo* TypeRegistry::FindAsset(const std::string& name) const {
    auto it = assetTypes_.find(name);
    return it == assetTypes_.end() ? nullptr : it->second.get();
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

nrbf::Schema TypeRegistry::SavedSchema(std::string libraryName) const {
    nrbf::Schema schema{std::move(libraryName), {}};
    // Record types are matched by fullName alone: when two components nest the same type, the
    // first in name order adds it and the second is skipped.
    for (const TypeInfo* info : SavedTypes())
        for (const nrbf::RecordType& type : info->saved->types)
            if (!schema.Find(type.fullName)) schema.types.push_back(type);
    return schema;
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : types_) out.push_back(info.get());
    return out;
}

std::vector<const TypeInfo*> TypeRegistry::SavedTypes() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : types_)
        if (info->saved) out.push_back(info.get());
    return out;
}

}  // namespace engine
