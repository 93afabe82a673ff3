// libFuzzer target of the preferences file reader: the input is the file. Besides "no crash, no leak,
// no undefined behaviour": a file that loads keeps its values through a write and a second load, and
// a damaged one is moved aside whole, leaving the store empty.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/AtomicFile.h"
#include "engine/io/FilePreferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "hayride-fuzz-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) __builtin_trap();
        std::atexit([] { std::filesystem::remove_all(folder); });
        return std::filesystem::path(pattern);
    }();
    const std::string path = (folder / "prefs.json").string();
    if (!engine::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(data), size)))
        __builtin_trap();
    {
        engine::FilePreferences store(path);
        const bool kept = std::filesystem::exists(path);
        const int before = store.GetInt("a", -7);
        store.SetString("fuzz", "x");
        engine::FilePreferences again(path);
        if (again.GetString("fuzz", "") != "x" || again.GetInt("a", -7) != before) __builtin_trap();
        if (!kept && before != -7) __builtin_trap();  // moved aside, yet values were kept
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(entry.path());
    return 0;
}
