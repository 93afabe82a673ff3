#include "engine/core/Log.h"

#include <cstdio>

namespace engine::Log {
namespace {

Sink& currentSink() {
    static Sink sink;
    return sink;
}

bool& debugEnabled() {
    static bool enabled = false;
    return enabled;
}

void write(Level level, std::string_view message) {
    if (const Sink& sink = currentSink()) {
        sink(level, message);
        return;
    }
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

}  // namespace engine::Log
