/*
 * Gathers frame samples into a window and prints their means as one line when the summed frame
 * time fills the interval; Flush then empties the window.
 */
#include "apps/hayride/FrameStats.h"

namespace hayride::app {

void FrameStats::Add(const FrameSample& s, std::FILE* out) {
    ++frames_;
    sum_.frameMs += s.frameMs;
    sum_.logicMs += s.logicMs;
    sum_.physicsMs += s.physicsMs;
    sum_.renderMs += s.renderMs;
    sum_.render.gatherMs += s.render.gatherMs;
    last_ = s.render;
    if (log_)
        std::fprintf(log_,
                     "frame %.3f logic %.3f physics %.3f render %.3f gather %.3f draws %d instances %zu"
                     " read %zu masks %zu\n",
                     s.frameMs, s.logicMs, s.physicsMs, s.renderMs, s.render.gatherMs, s.render.drawCalls,
                     s.render.instances, s.render.rendererReads, s.render.masksPainted);
    // The window is measured by the frames' own summed time, not by a clock: at the default 3.0 s
    // it closes at 3000 ms, so after 180 frames of 16.7 ms.
    if (sum_.frameMs >= interval_ * 1000.0) Flush(out);
}

void FrameStats::Flush(std::FILE* out) {
    // With no frames the means below would divide by zero.
    if (frames_ == 0) return;
    double n = frames_;
    std::fprintf(
        out,
        "stats: %.1f fps  frame %.2f ms = logic %.2f + physics %.2f + render %.2f (+ wait/swap)  "
        "(gather %.2f)  draw calls %d  instances %zu of %zu  shadows %zu  particles %zu  ui quads %zu\n",
        sum_.frameMs > 0 ? n * 1000.0 / sum_.frameMs : 0.0, sum_.frameMs / n, sum_.logicMs / n,
        sum_.physicsMs / n, sum_.renderMs / n, sum_.render.gatherMs / n, last_.drawCalls, last_.instances,
        last_.meshRenderers, last_.shadows, last_.particles, last_.uiQuads);
    std::fflush(out);
    // last_ can stay as it is, since the next Add overwrites it before another line can be
    // printed.
    frames_ = 0;
    sum_ = {};
}

}  // namespace hayride::app
