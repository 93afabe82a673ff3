#pragma once
// The game's command line (docs/play.md):
//   hayride [--scene N|NAME] [--data-dir DIR] [--size WxH] [--stats [--frame-log FILE]] [--stress N]
//   hayride --screenshot FILE --at SECONDS [--script FILE] [--seed N] [--state FILE] [--scene N|NAME]
//           [--data-dir DIR] [--size WxH]

#include <cstdint>
#include <optional>
#include <string>

namespace hayride::app {

struct GameOptions {
    std::optional<std::string> scene;  // build index or name; unset: the loader scene (0)
    std::string assets;                // empty: found beside the binary (AssetRoot.h)
    std::string dataDir;
    int width = 540, height = 960;  // window size, or the picture's pixels with --screenshot
    bool sizeGiven = false;
    bool stats = false;
    std::string frameLog;  // with --stats: one line per frame written here
    int stress = 0;        // extra boxes laid on the ground, to measure the renderer
    std::string screenshot;
    double at = 0;
    std::string script;
    std::optional<std::uint64_t> seed;  // the world's random generator's seed; unset: the clock
    std::string state;                  // where the game's state after the last frame goes (JSON)
};

// Parses argv; nullopt with the message in error (usage on --help).
std::optional<GameOptions> ParseGameOptions(int argc, char** argv, std::string& error);

}  // namespace hayride::app
