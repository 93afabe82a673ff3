#include "engine/scene/NameTable.h"

#include <mutex>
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
    std::mutex lock;  // worlds on several threads name their objects at once
};

// Objects are often made in runs of one name: the last one this thread kept.
thread_local const std::string* tLast = nullptr;

NameTable& table() {
    // Never destroyed: objects of static lifetime may ask for their names after any static table went.
    static NameTable* t = new NameTable;
    return *t;
}

}  // namespace

const std::string& InternName(std::string_view name) {
    if (tLast && *tLast == name) return *tLast;
    NameTable& t = table();
    std::lock_guard<std::mutex> held(t.lock);
    auto it = t.names.find(name);
    if (it == t.names.end()) it = t.names.emplace(name).first;
    tLast = &*it;
    return *it;
}

}  // namespace engine
