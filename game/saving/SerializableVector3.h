#pragma once
// Three 32-bit floats x, y, z as a record of the save file ("Corvel.Utilities.SerializableVector3").

#include "engine/core/Vector3.h"
#include "engine/nrbf/Value.h"
#include "game/saving/SaveRecords.h"

namespace hayride {

struct SerializableVector3 {
    float x = 0, y = 0, z = 0;

    SerializableVector3() = default;
    explicit SerializableVector3(engine::Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    engine::Vector3 ToVector() const { return {x, y, z}; }

    engine::nrbf::Record ToRecord() const;
    // Throws CorruptSave when the record is not a SerializableVector3.
    static SerializableVector3 FromRecord(const engine::nrbf::Record& record);
};

}  // namespace hayride
