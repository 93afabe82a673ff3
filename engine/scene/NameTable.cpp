#include "engine/scene/NameTable.h"

#include <unordered_set>

namespace engine {
namespace {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct NameTable {
    // Node-based, so a kept name never moves.
    std::unordered_set<std::string, NameHash, std::equal_to<>> names;
    const std::string* last = nullptr;  // objects are often made in runs of one name
};

NameTable& table() {
    // Never destroyed: objects of static lifetime may ask for their names after any static table went.
    static NameTable* t = new NameTable;
    return *t;
}

}  // namespace

const std::string& InternName(std::string_view name) {
    NameTable& t = table();
    if (t.last && *t.last == name) return *t.last;
    auto it = t.names.find(name);
    if (it == t.names.end()) it = t.names.emplace(name).first;
    t.last = &*it;
    return *it;
}

}  // namespace engine
