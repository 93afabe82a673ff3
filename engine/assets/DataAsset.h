#pragma once
// A named piece of scene data that is not a scene object: a catalogue, one item of it. Scene files
// declare assets under "assets" ({"<name>": {"type": "<registered asset type>", <fields>}}); fields of
// components and of other assets refer to one by its name (AssetRef<T>). An asset is made when its
// scene data is read, lives as long as that data (the scene and its templates) and does not change
// at run time. Its name is its identity.

#include <string>

namespace engine {

class DataAsset {
public:
    virtual ~DataAsset() = default;
    // The name the scene data declares it under.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// A field that refers to an asset of type T, or to none. Does not own it.
template <class T>
struct AssetRef {
    const T* asset = nullptr;

    explicit operator bool() const { return asset != nullptr; }
    const T* operator->() const { return asset; }
    const T& operator*() const { return *asset; }
    const T* get() const { return asset; }
};

}  // namespace engine
