#pragma once
// The headless back end: a surface of a fixed size that nothing shows, a fixed frame step, no input
// (touches come from a script or the autopilot) and files already durable. With an OffscreenContext
// current, frames still draw into its framebuffer.

#include "platform/Platform.h"

namespace hayride::platform {

class HeadlessPlatform : public Platform {
public:
    // A width x height pixel surface stepped by step seconds a frame.
    HeadlessPlatform(int width, int height, float step) : width_(width), height_(height), step_(step) {}

    void PollEvents(PlatformEvents&) override {}
    Surface surface() const override { return {width_, height_, 1.0f, 0.0f}; }
    float FrameSeconds() override { return step_; }
    void Present() override {}
    bool ShouldQuit() const override { return false; }
    void SyncStorage() override {}
    const char* name() const override { return "headless"; }

private:
    int width_, height_;
    float step_;
};

}  // namespace hayride::platform
