/*
 * Looks for a folder that holds assets/build.json by testing base folders in order and taking the
 * first hit. The list starts at the running binary's folder, read from /proc/self/exe, and ends
 * with the file system's root, which is tried even when the binary can't be located. Each folder
 * tested goes into the search text.
 */
#include "apps/common/AssetRoot.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace hayride::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu";

fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

}  // namespace

AssetRoot FindAssetRoot() {
    std::vector<fs::path> candidates;
    fs::path exe = ExecutableFolder();
    if (!exe.empty()) {
        // A build tree keeps the binary a few folders below the place that holds assets/.
        fs::path dir = exe;
        // For a binary in /a/b/c/d/e this adds /a/b/c/d/e, /a/b/c/d, /a/b/c and /a/b. The root is
        // its own parent, which is how the check below ends the climb early.
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            candidates.push_back(dir);
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
        candidates.push_back(exe.parent_path() / "share" / "hayride");
    }
    candidates.push_back("/");

    AssetRoot root;
    for (const fs::path& base : candidates) {
        root.searched += (root.searched.empty() ? "" : ", ") + base.string();
        if (!Exists(base / "assets" / "build.json")) continue;
        root.assets = (base / "assets").string();
        fs::path fonts = base / "fonts";
        if (!Exists(fonts / "DejaVuSans.ttf")) fonts = kSystemFonts;
        root.font = (fonts / "DejaVuSans.ttf").string();
        root.boldFont = (fonts / "DejaVuSans-Bold.ttf").string();
        return root;
    }
    // No base folder matched: assets stays empty, which is how a caller sees the failure, while
    // the font paths are still filled in.
    root.font = std::string(kSystemFonts) + "/DejaVuSans.ttf";
    root.boldFont = std::string(kSystemFonts) + "/DejaVuSans-Bold.ttf";
    return root;
}

}  // namespace hayride::app
