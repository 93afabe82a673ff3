/*
 * Decodes a save's bytes, then checks the shape of the result, giving either a root or the
 * problems of the first stage that failed.
 */
#include "apps/hayride-save/SaveRead.h"

#include "apps/hayride-save/SaveJson.h"
#include "engine/nrbf/Reader.h"
#include "game/saving/SaveRecords.h"

namespace hayride::saveread {

SaveRead ReadSave(const std::vector<std::uint8_t>& bytes) {
    SaveRead out;
    if (bytes.empty()) {
        // An explicit map, because callers dereference root.AsMap() once ok() holds.
        out.root = engine::nrbf::Map{};
        return out;
    }
    auto read = engine::nrbf::Read(bytes, SaveSchema());
    if (!read) {
        out.problems.push_back(read.error().ToString());
        return out;
    }
    out.problems = savejson::CheckShape(read.value());
    // Moved only after CheckShape has read it; with problems, root stays default.
    if (out.problems.empty()) out.root = std::move(read).value();
    return out;
}

}  // namespace hayride::saveread
