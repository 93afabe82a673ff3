/*
 * Builds save graphs in memory as plain values, without touching a file. Small helpers make single
 * records, and the graph functions put those into component maps, the component maps into entity
 * maps, and the entities into one root map. Each inner map is completed before it is moved into
 * its parent, so it must not be filled afterwards.
 */
#pragma once
// Save graphs for tests: records of the game's schema, and the sample of every record kind that
// the C# peer (tests/interop/Peer.cs, Sample()) builds too.

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/nrbf/Value.h"
#include "game/saving/SaveRecords.h"

namespace nrbftest {

using namespace engine::nrbf;

// Takes the bit pattern so that tests can name an exact NaN payload or denormal, which a decimal
// literal cannot do reliably.
inline float FloatBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

inline Record Vector3(float x, float y, float z) {
    return Record{std::string(hayride::kSerializableVector3Type), {{"x", x}, {"y", y}, {"z", z}}};
}

// Either argument may be an empty RecordRef, which leaves that member null, as PeerSample does for
// a rotation.
inline Record Movement(RecordRef position, RecordRef rotation) {
    return Record{std::string(hayride::kMovementSaveDataType),
                  {{"position", std::move(position)}, {"rotation", std::move(rotation)}}};
}

inline Record Capacity(std::int32_t level, std::int32_t carts, std::int32_t hay) {
    return Record{std::string(hayride::kCapacitySaveDataType),
                  {{"currentLevel", level}, {"unlockedCarts", carts}, {"currentCartHayCount", hay}}};
}

// The same graph as Peer.cs Sample().
inline Value PeerSample() {
    Map player;
    // These floats are the ones a careless conversion changes: negative zero, the smallest
    // denormal, infinity, a NaN with a payload and the largest finite value.
    Set(player, "PlayerMovement",
        Movement(Vector3(12.5f, -0.0f, FloatBits(0x00000001)),
                 Vector3(std::numeric_limits<float>::infinity(), FloatBits(0x7fc00001),
                         std::numeric_limits<float>::max())));
    Set(player, "Corvel.Currency.CurrencyManager", std::numeric_limits<std::int32_t>::max());

    Map level1;
    Set(level1, "FieldManager", IntList{-3, 4, 11, 18, 25});
    Set(level1, "TutorialManager", -1);
    Set(level1, "CapacityUpgradeManager", Capacity(3, 2, std::numeric_limits<std::int32_t>::min()));
    Set(level1, "RangeUpgradeManager", 0);
    Set(level1, "SpeedUpgradeManager", 4);
    // The escapes are UTF-8 sequences of two, three and four bytes, so byte length and character
    // count differ. The last item is an empty string, which must stay an item.
    Set(level1, "Corvel.Store.StoreUI",
        StringList{"hat", "Strohhut \xc3\xa4\xc3\xb6\xc3\xbc \xe2\x98\x83 \xf0\x9f\x8c\xbe", ""});

    Map level2;
    Set(level2, "FieldManager", IntList{});
    Set(level2, "Corvel.Store.StoreUI", StringList{"a", "b", "c"});
    Set(level2, "Corvel.Store.StoreUI.Empty", StringList{});
    Set(level2, "FieldManager.Empty", IntList{});
    // A null component, a record with a null member and an empty list are distinct values and must
    // not collapse into one another.
    Set(level2, "PlayerMovement", Value());
    Set(level2, "PlayerMovement.Half", Movement(Vector3(1, 2, 3), RecordRef()));

    Map root;
    Set(root, "Player", std::move(player));
    Set(root, "Level 1 Field", std::move(level1));
    Set(root, "Level 2 Field", std::move(level2));
    Set(root, "Empty", Map{});
    Set(root, "Cleared", Map{});
    return root;
}

// A save as the game writes it after harvesting `harvested` items of one field.
inline Value HarvestSave(int harvested) {
    IntList indices;
    indices.reserve(static_cast<std::size_t>(harvested));
    // With harvested = 3 the indices are 1, 4, 7, and 0 gives an empty list. A negative count is
    // not allowed, because the cast for reserve would turn it into a huge size.
    for (int i = 0; i < harvested; ++i) indices.push_back(i * 3 + 1);
    Map field;
    Set(field, "FieldManager", std::move(indices));
    Map player;
    Set(player, "PlayerMovement", Movement(Vector3(10.25f, 0.5f, -3.75f), Vector3(0, 90, 0)));
    Set(player, "Corvel.Currency.CurrencyManager", 1250);
    Set(player, "CapacityUpgradeManager", Capacity(2, 3, 40));
    Set(player, "Corvel.Store.StoreUI", StringList{"hat", "scarecrow"});
    Map root;
    Set(root, "Level 1 Field", std::move(field));
    Set(root, "Player", std::move(player));
    return root;
}

}  // namespace nrbftest
