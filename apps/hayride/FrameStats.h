#pragma once
// Frame timing for --stats: where each frame's time goes (logic, physics, render) and what the
// renderer drew, averaged (the gather too; what was drawn is the last frame's) and printed every few
// seconds of real time; with a frame log, every frame's own figures too.

#include <cstdio>

#include "apps/common/GameHost.h"
#include "render/RenderStats.h"

namespace hayride::app {

// One frame's timing (frameMs is the wall time of the whole frame: tick, render and swap) and what
// the renderer drew.
struct FrameSample : FrameTiming {
    render::RenderStats render;
};

class FrameStats {
public:
    explicit FrameStats(double intervalSeconds = 3.0) : interval_(intervalSeconds) {}
    // Adds a frame; prints a line to out when the interval has passed.
    void Add(const FrameSample& s, std::FILE* out);
    // Prints what has been gathered since the last line (if anything).
    void Flush(std::FILE* out);
    // From now on Add also writes each frame to log (not owned; nullptr: none): its time, split and
    // what was drawn, one line a frame, for a benchmark's per-frame figures.
    void LogFrames(std::FILE* log) { log_ = log; }

private:
    double interval_;
    int frames_ = 0;
    FrameSample sum_;
    render::RenderStats last_;
    std::FILE* log_ = nullptr;
};

}  // namespace hayride::app
