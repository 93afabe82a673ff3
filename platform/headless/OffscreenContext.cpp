/*
 * Brings up EGL without a window, makes a GL ES 3 context current and builds two framebuffers in
 * it: one to draw into, multisampled where the driver can, and a single-sampled one for reading
 * back. ReadPixels resolves the first into the second, copies the pixels out and binds the first
 * again. The GL calls act on whichever context is current, so an object has to be used and
 * destroyed with its own context current.
 */
#include "platform/headless/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string_view>

namespace hayride::platform {
namespace {

// Keeps the GL driver that EGL loaded mapped until the process ends. The driver keeps a few buffers
// for the whole process, held by its own globals; unloaded at eglTerminate, those globals vanish and
// the sanitizer build's leak check at exit reports the buffers (with stacks in no known module) as
// leaks, hiding any real leak of ours behind a failure every run.
void KeepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            // RTLD_NOLOAD loads nothing new: it finds the library already mapped, and
            // RTLD_NODELETE then marks it to stay.
            if (name.ends_with("_dri.so") || name.find("libgallium") != std::string_view::npos)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

EGLDisplay SurfacelessDisplay(std::string& error) {
    // With no display this asks for the client's extensions; the result is null when EGL has no
    // such query.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return EGL_NO_DISPLAY;
    }
    auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) {
        error = "EGL lacks eglGetPlatformDisplayEXT";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay d = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) error = "EGL cannot open the surfaceless display";
    return d;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the picture needs a positive size";
        return nullptr;
    }
    EGLDisplay display = SurfacelessDisplay(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = "eglInitialize failed on the surfaceless display";
        return nullptr;
    }
    // Comes after eglInitialize, which loads the driver, and before any eglTerminate below could
    // unload it.
    KeepDriverLoaded();
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        error = "EGL has no GL ES 3 config";
        eglTerminate(display);
        return nullptr;
    }
    // Chooses which API eglCreateContext makes a context for, so it has to come first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = "EGL cannot create a GL ES 3 context";
        eglTerminate(display);
        return nullptr;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "EGL cannot make a context current without a surface";
        eglDestroyContext(display, context);
        eglTerminate(display);
        return nullptr;
    }
    // From here the object owns the display and the context, so a later return of nullptr cleans
    // up through the destructor.
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->display_ = display;
    c->context_ = context;
    c->width_ = width;
    c->height_ = height;

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Four samples or none; with 0 the storage is single-sampled and the rest works unchanged.
    // Colour and depth share the count, since a framebuffer with mixed counts is incomplete.
    GLsizei samples = maxSamples >= 4 ? 4 : 0;
    glGenRenderbuffers(1, &c->msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, c->msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &c->msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, c->msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &c->msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, c->msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, c->msaaDepth_);
    // Checks the framebuffer bound at this moment, so it must run before the resolve one is bound
    // below.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // glReadPixels cannot read a multisampled framebuffer, hence this second one. It has no depth,
    // as only colour is copied.
    glGenRenderbuffers(1, &c->resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, c->resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &c->resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, c->resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->resolveColor_);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        error = "the offscreen framebuffer is incomplete";
        return nullptr;
    }
    c->Bind();
    return c;
}

OffscreenContext::~OffscreenContext() {
    if (!display_) return;
    // GL objects go while the context is still current. The context is then released before it is
    // destroyed, as a current one would only be marked for deletion.
    GLuint fbos[] = {msaaFbo_, resolveFbo_};
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {msaaColor_, msaaDepth_, resolveColor_};
    glDeleteRenderbuffers(3, rbs);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

void OffscreenContext::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
}

void OffscreenContext::Finish() const {
    glFinish();
}

std::vector<uint8_t> OffscreenContext::ReadPixels() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // The two rectangles are the same because a multisampled blit in ES 3 may neither scale nor
    // shift.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // Puts the drawing framebuffer back for reading and drawing, so the next frame does not land
    // in the resolve one.
    Bind();
    std::vector<uint8_t> out(bottomUp.size());
    size_t row = static_cast<size_t>(width_) * 4;
    // GL's first row is the bottom one: with a height of 3, output row 0 comes from row 2, row 1
    // from row 1 and row 2 from row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height_ - 1 - y) * row],
                    row);
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

std::string OffscreenContext::rendererName() const {
    // glGetString gives null on an error, and a std::string cannot be built from null.
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

}  // namespace hayride::platform
