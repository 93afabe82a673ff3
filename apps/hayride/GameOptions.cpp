/*
 * Turns argv into GameOptions in two stages. CommandLine::Parse hands the arguments to a callback
 * that fills in the fields, then checks on the finished set refuse flags that don't go together.
 * Checking at the end lets the flags come in any order.
 */
#include "apps/hayride/GameOptions.h"

#include <stdexcept>
#include <tuple>

#include "apps/common/CommandLine.h"

namespace hayride::app {
namespace {

const char* kUsage =
    "usage: hayride [--scene N|NAME] [--data-dir DIR] [--size WxH] [--stats] [--frame-log FILE] [--stress "
    "N]\n"
    "               [--assets DIR]\n"
    "       hayride --screenshot FILE.png --at SECONDS [--script FILE] [--seed N] [--state FILE]\n"
    "               [--scene N|NAME] [--data-dir DIR] [--size WxH] [--stats] [--stress N] [--assets DIR]\n"
    "See docs/play.md.";

}  // namespace

std::optional<GameOptions> ParseGameOptions(int argc, char** argv, std::string& error) {
    GameOptions o;
    bool atGiven = false;
    std::string v;
    // Returns whether the argument was one of the flags below; v is shared by the branches and
    // holds the value of the flag just matched.
    auto take = [&](CommandLine& c) {
        if (c.Is("--stats")) {
            o.stats = true;
        } else if (c.Is("--frame-log", v)) {
            o.frameLog = v;
        } else if (c.Is("--scene", v)) {
            // A build index, or a scene's or sandbox's name from the build list.
            if (v.empty()) throw std::invalid_argument("scene");
            // An empty name would still count as a scene given, because the field is optional; the
            // throw above keeps it out.
            o.scene = v;
        } else if (c.Is("--assets", v)) {
            o.assets = v;
        } else if (c.Is("--data-dir", v)) {
            o.dataDir = v;
        } else if (c.Is("--size", v)) {
            std::tie(o.width, o.height) = CommandLine::Size(v);
            o.sizeGiven = true;
        } else if (c.Is("--stress", v)) {
            o.stress = static_cast<int>(CommandLine::Integer(v, 0, 1000000));
        } else if (c.Is("--screenshot", v)) {
            o.screenshot = v;
        } else if (c.Is("--at", v)) {
            o.at = CommandLine::Number(v, 0, 36000);
            // 0 is both the default and a valid time, so at alone can't show that the flag was
            // there: "--screenshot a.png --at 0" passes the check below, "--screenshot a.png"
            // doesn't.
            atGiven = true;
        } else if (c.Is("--script", v)) {
            o.script = v;
        } else if (c.Is("--seed", v)) {
            o.seed = CommandLine::Unsigned(v);
        } else if (c.Is("--state", v)) {
            o.state = v;
        } else {
            return false;
        }
        return true;
    };
    if (!CommandLine(argc, argv).Parse(take, kUsage, error)) return std::nullopt;
    if (!o.screenshot.empty() && !atGiven) {
        error = "--screenshot needs --at SECONDS";
        return std::nullopt;
    }
    if (!o.frameLog.empty() && !o.stats) {
        error = "--frame-log goes with --stats";
        return std::nullopt;
    }
    // The seed is tested for being present, not for being nonzero, so --seed 0 without
    // --screenshot is refused too.
    if (o.screenshot.empty() && (atGiven || !o.script.empty() || o.seed || !o.state.empty())) {
        error = "--at, --script, --seed and --state go with --screenshot";
        return std::nullopt;
    }
    return o;
}

}  // namespace hayride::app
