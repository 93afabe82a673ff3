/*
 * Turns three floats into a typed record and back. Both directions use the same type name and the
 * member names x, y and z, so a change to one must be made in the other.
 */
#include "game/saving/SerializableVector3.h"

#include "game/saving/ISaveable.h"

namespace hayride {

engine::nrbf::Record SerializableVector3::ToRecord() const {
    return {std::string(kSerializableVector3Type), {{"x", x}, {"y", y}, {"z", z}}};
}

SerializableVector3 SerializableVector3::FromRecord(const engine::nrbf::Record& record) {
    const float* fx = record.FindSingle("x");
    const float* fy = record.FindSingle("y");
    const float* fz = record.FindSingle("z");
    // The pointers are tested before they are read, so a missing member ends in CorruptSave, not a
    // null dereference.
    if (record.type != kSerializableVector3Type || !fx || !fy || !fz)
        throw CorruptSave("expected a " + std::string(kSerializableVector3Type) + " record, got " +
                          record.type);
    SerializableVector3 v;
    v.x = *fx, v.y = *fy, v.z = *fz;
    return v;
}

}  // namespace hayride
