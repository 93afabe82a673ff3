#include "apps/hayride/GameOptions.h"

#include <cstdio>
#include <stdexcept>

#include "apps/common/AppSetup.h"

namespace hayride::app {
namespace {

const char* kUsage =
    "usage: hayride [--scene N] [--data-dir DIR] [--size WxH] [--stats] [--stress N] [--assets DIR]\n"
    "       hayride --screenshot FILE.png --at SECONDS [--script FILE] [--scene N] [--data-dir DIR]\n"
    "               [--size WxH] [--stats] [--stress N]\n"
    "See docs/play.md.";

}  // namespace

std::optional<GameOptions> ParseGameOptions(int argc, char** argv, std::string& error) {
    GameOptions o;
    o.assets = DefaultAssetsFolder();
    bool atGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        auto value = [&] {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        try {
            if (a == "--help" || a == "-h") {
                error = kUsage;
                return std::nullopt;
            } else if (a == "--stats") {
                o.stats = true;
            } else if (a == "--scene" && value()) {
                size_t used = 0;
                o.scene = std::stoi(v, &used);
                if (used != v.size() || *o.scene < 0) throw std::invalid_argument("scene");
            } else if (a == "--assets" && value()) {
                o.assets = v;
            } else if (a == "--data-dir" && value()) {
                o.dataDir = v;
            } else if (a == "--size" && value()) {
                int w = 0, h = 0;
                char tail = 0;
                if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192)
                    throw std::invalid_argument("size");
                o.width = w;
                o.height = h;
                o.sizeGiven = true;
            } else if (a == "--stress" && value()) {
                o.stress = std::stoi(v);
                if (o.stress < 0 || o.stress > 1000000) throw std::invalid_argument("stress");
            } else if (a == "--screenshot" && value()) {
                o.screenshot = v;
            } else if (a == "--at" && value()) {
                o.at = std::stod(v);
                if (!(o.at >= 0 && o.at < 36000)) throw std::invalid_argument("at");
                atGiven = true;
            } else if (a == "--script" && value()) {
                o.script = v;
            } else {
                error = "unknown or incomplete option '" + a + "'\n" + kUsage;
                return std::nullopt;
            }
        } catch (const std::exception&) {
            error = "bad value '" + v + "' for " + a;
            return std::nullopt;
        }
    }
    if (!o.screenshot.empty() && !atGiven) {
        error = "--screenshot needs --at SECONDS";
        return std::nullopt;
    }
    if (o.screenshot.empty() && (atGiven || !o.script.empty())) {
        error = "--at and --script go with --screenshot";
        return std::nullopt;
    }
    return o;
}

}  // namespace hayride::app
