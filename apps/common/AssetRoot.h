#pragma once
// Where a binary finds its read-only data: the assets folder (build list, scenes) and the fonts. No
// source-tree path is compiled in; the build places `assets/` and `fonts/` in its own folder, an
// install puts them under <prefix>/share/hayride, and the web build packs them at the root.

#include <string>

namespace hayride::app {

struct AssetRoot {
    std::string assets;    // folder holding build.json; empty when none was found
    std::string font;      // regular text font file
    std::string boldFont;  // bold text font file
    std::string searched;  // the folders looked at, for the error message
};

// Looks next to the running binary and in each of its parent folders (a build tree), then in
// ../share/hayride beside it (an install), then at the file system's root (the web build's packed
// files). Fonts are taken from the same place, else from the system's font folder.
AssetRoot FindAssetRoot();

}  // namespace hayride::app
