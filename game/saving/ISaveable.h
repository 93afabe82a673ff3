#pragma once
// The contract of a saveable component: it hands out its state as one record of the save file's
// object graph and takes back a record of exactly that shape. A record of another shape is a corrupt
// save: RestoreState throws CorruptSave, which ends the restore at that component.

#include <stdexcept>

#include "engine/nrbf/Value.h"

namespace hayride {

struct CorruptSave : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ISaveable {
public:
    virtual ~ISaveable() = default;
    virtual engine::nrbf::Value CaptureState() = 0;
    virtual void RestoreState(const engine::nrbf::Value& state) = 0;
};

}  // namespace hayride
