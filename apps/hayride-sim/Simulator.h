#pragma once
// The headless runner: loads a scene of the build (or a scene file), runs it at a fixed frame rate,
// replays a touch script and writes the transcript. The command line is in docs/sim.md.

#include <optional>
#include <string>

namespace hayride::sim {

struct Options {
    std::string scene = "1";  // build index or scene name
    std::string sceneFile;    // a scene file instead of a build scene
    std::string assets;       // assets folder
    std::string dataDir;      // data folder override
    std::string script;       // touch script file
    std::string transcript = "-";
    double fps = 60;
    int width = 1080, height = 1920;  // the screen, in pixels
    std::optional<double> seconds;
    std::optional<long> frames;
    std::optional<unsigned long long> seed;
    bool check = false;
    bool autopilot = false;  // play the level to its end (docs/sim.md)
    std::string touches;     // with autopilot: where its touches go as a touch script
    std::string dumpScene;   // where to write the live scene at the end of the run (empty: nowhere)
    long long killAt = 0;    // crash tests: the process is killed at this kill point (1-based; 0: never)
    std::string killPoints;  // crash tests: every kill point passed is listed in this file
    std::string timing;      // benchmarks: the frame loop's frame count and wall time go here (or nowhere)
    int jobs = 1;            // with several scenes ("1,2,3"): how many run at once, each on its own thread
};

// Parses argv; on failure returns nullopt and sets error (usage on --help).
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
// Runs the simulator; the process exit status. With several scenes (--scene 1,2,3) each runs in a
// world of its own, up to jobs at once, in <dataDir>/<scene>/ with its transcript in
// <dataDir>/<scene>.jsonl; the status is the worst of theirs.
int Run(const Options& options);
// Loads every scene of the build (and sceneFile if given) and prints each error; 1 if any.
int Check(const Options& options);

}  // namespace hayride::sim
