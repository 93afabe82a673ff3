/*
 * Decodes a save's bytes and accepts the result only if the root maps entities to maps of
 * component records. Either the decoder's single error or the full list of shape problems ends up
 * in the result, and the root is filled in only when there are none.
 */
#include "game/saving/SaveRead.h"

#include "engine/nrbf/Reader.h"
#include "game/saving/SaveRecords.h"

namespace hayride::saveread {

using engine::nrbf::KindName;

SaveRead ReadSave(const std::vector<std::uint8_t>& bytes) {
    // SaveSchema() throws while no component types are registered, so an empty save is answered
    // before it is called.
    if (bytes.empty()) return ReadSave(bytes, engine::nrbf::Schema{});  // no schema asked for: no read
    return ReadSave(bytes, SaveSchema());
}

SaveRead ReadSave(const std::vector<std::uint8_t>& bytes, const engine::nrbf::Schema& schema) {
    SaveRead out;
    if (bytes.empty()) {
        out.root = engine::nrbf::Map{};
        return out;
    }
    auto read = engine::nrbf::Read(bytes, schema);
    if (!read) {
        out.problems.push_back(read.error().ToString());
        return out;
    }
    out.problems = CheckShape(read.value());
    if (out.problems.empty()) out.root = std::move(read).value();
    return out;
}

std::vector<std::string> CheckShape(const engine::nrbf::Value& root) {
    std::vector<std::string> problems;
    const engine::nrbf::Map* entities = root.AsMap();
    if (!entities) return {"the root is a " + std::string(KindName(root.kind())) + ", not a map of entities"};
    for (const auto& entity : *entities) {
        const engine::nrbf::Map* state = entity.value.AsMap();
        if (!state) {
            problems.push_back("entity \"" + entity.key + "\" holds a " + KindName(entity.value.kind()) +
                               ", not a map of component records");
            continue;
        }
        for (const auto& component : *state) {
            // Only a map is refused here. A number in a record's place passes, and the component's
            // own restore has to judge it.
            if (component.value.kind() == engine::nrbf::Kind::Dictionary) {
                problems.push_back("entity \"" + entity.key + "\", component \"" + component.key +
                                   "\": a map is not a component record");
            }
        }
    }
    return problems;
}

}  // namespace hayride::saveread
