#pragma once
// The diagnostic log. Lines go to stderr unless a sink is installed (tests and the simulator capture
// them). Debug lines (details a developer follows, such as counts that change every few frames) are
// dropped, on stderr and before any sink, until SetDebugEnabled(true). Not thread-safe: all game code
// runs on the main thread.

#include <functional>
#include <string>
#include <string_view>

namespace engine::Log {

enum class Level { Debug, Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

void Debug(std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
// Replaces the sink; an empty sink restores stderr. Returns the previous one.
Sink SetSink(Sink sink);
const char* LevelName(Level level);
// Whether Debug lines are passed on (to the sink or stderr); off by default.
void SetDebugEnabled(bool enabled);
bool DebugEnabled();

}  // namespace engine::Log
