/*
 * Sends a log line to the first destination that is set: the calling thread's sink, then the
 * process's sink, then stderr. The level functions all end in write(), and Debug first checks a
 * flag of its own. ThreadSink swaps the thread's pointer for as long as it lives, while SetSink
 * swaps the process's sink itself.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace engine::Log {
namespace {

Sink& currentSink() {
    static Sink sink;
    return sink;
}

// Atomic, so one thread may switch it while others log.
std::atomic<bool>& debugEnabled() {
    static std::atomic<bool> enabled{false};
    return enabled;
}

thread_local Sink* tSink = nullptr;

void write(Level level, std::string_view message) {
    // An empty thread sink does not silence the thread; the line falls through to the process's
    // sink.
    if (tSink && *tSink) {
        (*tSink)(level, message);
        return;
    }
    if (const Sink& sink = currentSink()) {
        sink(level, message);
        return;
    }
    // A string_view need not end in a NUL, so the precision carries its length.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

}  // namespace

const char* LevelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}

void Debug(std::string_view message) {
    if (debugEnabled()) write(Level::Debug, message);
}
void Info(std::string_view message) {
    write(Level::Info, message);
}
void Warning(std::string_view message) {
    write(Level::Warning, message);
}
void Error(std::string_view message) {
    write(Level::Error, message);
}

void SetDebugEnabled(bool enabled) {
    debugEnabled() = enabled;
}
bool DebugEnabled() {
    return debugEnabled();
}

Sink SetSink(Sink sink) {
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

// previous_ keeps the outer pointer before the body replaces it, so nested ThreadSinks must end in
// reverse order, on the thread that made them.
ThreadSink::ThreadSink(Sink sink) : sink_(std::move(sink)), previous_(tSink) {
    tSink = &sink_;
}

ThreadSink::~ThreadSink() {
    tSink = previous_;
}

}  // namespace engine::Log
