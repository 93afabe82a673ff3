#pragma once
// A script of timed inputs for the headless runner, one command per line:
//   <seconds> down <x> <y> [pointer]     finger down at screen pixels (origin bottom-left)
//   <seconds> move <x> <y> [pointer]     finger moves
//   <seconds> up [pointer]               finger lifted
//   <seconds> pause | resume             the app loses or regains focus
//   screen <width> <height>              the screen the positions are pixels of (once, before the
//                                        first command; without it 1080 x 1920)
// Blank lines and lines starting with '#' are ignored. Times and coordinates are finite numbers,
// times start at 0 or later and never decrease; nothing may follow a command.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace hayride::sim {

struct ScriptCommand {
    enum class Kind { Down, Move, Up, Pause, Resume };
    double time = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0;
    int pointer = 0;
};

// The largest script file read: a minute of touches at 60 frames a second is about 100 KB.
inline constexpr std::size_t kMaxTouchScriptBytes = std::size_t{16} << 20;

struct TouchScript {
    std::vector<ScriptCommand> commands;
    // The screen the positions are pixels of: a replay on another surface scales them to it.
    int screenWidth = 1080, screenHeight = 1920;

    // Parses script text; on a bad line returns nullopt with "line N: reason" in error.
    static std::optional<TouchScript> Parse(const std::string& text, std::string& error);
    // Reads and parses a script file; on failure error names the file and the reason.
    static std::optional<TouchScript> Load(const std::string& path, std::string& error);
};

}  // namespace hayride::sim
