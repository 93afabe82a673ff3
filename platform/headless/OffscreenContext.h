#pragma once
// A GL ES 3 context without any window or display server: EGL on Mesa's surfaceless platform, made
// current with no surface, drawing into a framebuffer object (4x multisampled, resolved on read).
// For screenshots and render tests on machines without X or a GPU.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hayride::platform {

class OffscreenContext {
public:
    // Makes a context and a width x height framebuffer, current and bound; nullptr with the reason in
    // error when EGL cannot (no surfaceless platform, no ES 3 config).
    static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Binds the drawing framebuffer (the renderer draws into it).
    void Bind() const;
    // The picture as RGBA rows from the top down (as image files store them); alpha forced opaque.
    std::vector<uint8_t> ReadPixels() const;
    // Waits until every queued GL command has run (timing a frame of a software GL needs it).
    void Finish() const;
    // The GL renderer string (for instance "llvmpipe ...").
    std::string rendererName() const;

private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    unsigned resolveFbo_ = 0, resolveColor_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace hayride::platform
