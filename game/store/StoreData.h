#pragma once
// The store's catalogue, a data asset: its items in display order.

#include <vector>

#include "engine/assets/DataAsset.h"
#include "game/store/StoreItem.h"

namespace hayride {

class StoreData : public engine::DataAsset {
public:
    std::vector<engine::AssetRef<StoreItem>> storeItems;

    const std::vector<engine::AssetRef<StoreItem>>& GetAllItems() const { return storeItems; }
};

}  // namespace hayride
