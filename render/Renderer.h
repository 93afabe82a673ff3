#pragma once
// Draws a World with OpenGL ES 3 (WebGL2 in the browser) into the current framebuffer: the main
// camera's view of the mesh renderers (one instanced draw per mesh, texture and lighting mode), blob
// shadows, particles, then the UI canvases on top. Reads the scene, never changes it. Needs a current
// GL context from construction (Initialize) to destruction.

#include <memory>
#include <string>

#include "render/FontAtlas.h"
#include "render/RenderStats.h"

namespace engine {
class World;
}

namespace hayride::render {

struct RendererOptions {
    std::string font = HAYRIDE_DEFAULT_FONT;
    std::string boldFont = HAYRIDE_DEFAULT_BOLD_FONT;
    // An atlas baked already (FontAtlas::Begin, then BakeSome until done), taken over instead of
    // baking the two font files; one that is not loaded leaves text undrawn.
    FontAtlas* bakedFont = nullptr;
    // The samples of the framebuffer drawn into, where the caller knows them; 0 asks GL_SAMPLES each
    // time the frame's size changes (a query that waits for the GPU where GL runs in another process).
    int targetSamples = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the shaders, meshes and textures and bakes the font. false with error when GL cannot;
    // a missing font is logged and leaves text undrawn.
    bool Initialize(std::string& error, const RendererOptions& options = {});
    // Initialize in two steps, for a caller that does other work while the shaders compile: Begin
    // hands the shaders to the driver without waiting for them; ShadersReady says, without waiting,
    // whether they are built (true where the driver cannot tell); Finish waits for them where they
    // are not and does the rest of Initialize.
    void Begin(const RendererOptions& options = {});
    bool ShadersReady() const;
    bool Finish(std::string& error);

    // Readies the drawing of world's loaded scenes outside the frames: reads a scene not read before
    // whole and paints the far surfaces of all its tiles of crops, which its first frames would do
    // otherwise. The hosts call it once a scene has loaded (GameHost::SetPrepare).
    void Prepare(const engine::World& world);

    // Draws one frame of world into a viewport of width x height pixels.
    RenderStats Render(const engine::World& world, int width, int height);

    const FontAtlas& font() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hayride::render
