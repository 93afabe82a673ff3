#pragma once
// The diagnostic log. Lines go to stderr unless a sink is installed (tests and the simulator capture
// them). Not thread-safe: all game code runs on the main thread.

#include <functional>
#include <string>
#include <string_view>

namespace engine::Log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
// Replaces the sink; an empty sink restores stderr. Returns the previous one.
Sink SetSink(Sink sink);
const char* LevelName(Level level);

}  // namespace engine::Log
