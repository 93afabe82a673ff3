#pragma once
// The diagnostic log. Lines go to stderr unless a sink is installed (tests and the simulator capture
// them). Debug lines (details a developer follows, such as counts that change every few frames) are
// dropped, on stderr and before any sink, until SetDebugEnabled(true). The sink is set before worlds
// run; a host running worlds on several threads gives each thread a sink of its own (ThreadSink).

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
// While it lives, the lines logged on this thread go to sink instead of the process's sink (the
// simulator's worlds, one per thread, each log into their own transcript).
class ThreadSink {
public:
    explicit ThreadSink(Sink sink);
    ~ThreadSink();
    ThreadSink(const ThreadSink&) = delete;
    ThreadSink& operator=(const ThreadSink&) = delete;

private:
    Sink sink_;
    Sink* previous_;
};
const char* LevelName(Level level);
// Whether Debug lines are passed on (to the sink or stderr); off by default.
void SetDebugEnabled(bool enabled);
bool DebugEnabled();

}  // namespace engine::Log
