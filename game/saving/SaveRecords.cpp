#include "game/saving/SaveRecords.h"

namespace hayride {

const engine::nrbf::Schema& SaveSchema() {
    using engine::nrbf::MemberKind;
    static const engine::nrbf::Schema schema{
        std::string(kSaveLibraryName),
        {
            {std::string(kCapacitySaveDataType),
             {{"currentLevel", MemberKind::Int32, {}},
              {"unlockedCarts", MemberKind::Int32, {}},
              {"currentCartHayCount", MemberKind::Int32, {}}}},
            {std::string(kMovementSaveDataType),
             {{"position", MemberKind::Record, std::string(kSerializableVector3Type)},
              {"rotation", MemberKind::Record, std::string(kSerializableVector3Type)}}},
            {std::string(kSerializableVector3Type),
             {{"x", MemberKind::Single, {}}, {"y", MemberKind::Single, {}}, {"z", MemberKind::Single, {}}}},
        }};
    return schema;
}

}  // namespace hayride
