#pragma once
// What the last frame cost the renderer.

#include <cstddef>

namespace hayride::render {

struct RenderStats {
    int drawCalls = 0;
    size_t meshRenderers = 0;  // active mesh renderers in the scenes
    size_t instances = 0;      // of those, drawn (inside the view)
    size_t shadows = 0;
    size_t particles = 0;
    size_t uiQuads = 0;
    size_t rendererReads = 0;  // mesh renderers read this frame (all of a scene not read before)
    size_t masksPainted = 0;   // far surfaces' masks painted this frame
    double gatherMs = 0;       // walking the scenes and the UI on the CPU
    double submitMs = 0;       // uploads and draw calls
};

}  // namespace hayride::render
