// libFuzzer target of the scene loader with the game's component types. The input is a set of files:
// segments separated by NUL bytes, each "<path>\n<content>"; the first is the scene, the others the
// parts it may include. Besides "no crash, no leak, no undefined behaviour": a load either gives a
// scene or names at least one error, never both.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/assets/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/world/StandardSystems.h"
#include "game/GameTypes.h"

namespace {

std::map<std::string, std::string> SplitFiles(std::string_view input) {
    std::map<std::string, std::string> files;
    std::string first;
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\0'), input.size());
        const std::string_view segment = input.substr(0, end);
        const std::size_t newline = std::min(segment.find('\n'), segment.size());
        const std::string path(segment.substr(0, newline));
        files.emplace(path, std::string(segment.substr(std::min(newline + 1, segment.size()))));
        if (first.empty()) first = path.empty() ? std::string("?") : path;
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    if (!files.empty() && first != files.begin()->first) files.emplace("", "");
    files.emplace("?first", first);
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::TypeRegistry* registry = [] {
        auto* r = new engine::TypeRegistry();
        hayride::RegisterGameTypes(*r);
        return r;
    }();
    static engine::World world{engine::StandardSystems()};

    std::map<std::string, std::string> files =
        SplitFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string scene = files["?first"];
    files.erase("?first");
    engine::SceneFileReader reader = [&files](const std::string& path, std::size_t maxBytes) {
        using Read = engine::Result<std::vector<std::uint8_t>>;
        auto it = files.find(path);
        if (it == files.end())
            return Read(engine::Error::Of("cannot open '" + path + "'", engine::ErrorKind::Missing));
        if (it->second.size() > maxBytes)
            return Read(engine::Error::Of("too large", engine::ErrorKind::TooLarge));
        return Read(std::vector<std::uint8_t>(it->second.begin(), it->second.end()));
    };
    engine::SceneLoadResult result = engine::SceneLoader(*registry, reader).LoadFile(scene);
    // A scene, or an error that says what is wrong.
    if (result.ok() ? result.value() == nullptr : result.error().message.empty()) __builtin_trap();
    return 0;
}
