#pragma once
// One item of the store's catalogue, a data asset: the image its row shows, its price and the
// material it carries (the vehicle body's look). Its asset name is its identity and its shown name.

#include <string>

#include "engine/anim/Material.h"
#include "engine/assets/DataAsset.h"

namespace hayride {

class StoreItem : public engine::DataAsset {
public:
    std::string image;  // sprite name (a painted "look:" design or an image asset)
    int price = 0;      // currency units
    engine::Material material;

    const std::string& GetImage() const { return image; }
    int GetPrice() const { return price; }
    const engine::Material& GetMaterial() const { return material; }
};

}  // namespace hayride
