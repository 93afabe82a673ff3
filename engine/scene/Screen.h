#pragma once
// The size and density of the screen a world draws to (World::screen()), set by the platform back end
// when the window or the browser viewport changes. Headless worlds keep the portrait phone default.

#include <algorithm>

#include "engine/core/Vector2.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;    // pixels
    static constexpr int kDefaultHeight = 1920;   // pixels
    static constexpr float kDefaultDpi = 420.0f;  // a typical phone

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels per inch; 0 when the platform cannot tell.
    float dpi() const { return dpi_; }
    // The size in pixels as a vector (width, height).
    Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    // Called by the platform (and tests); negative sizes are taken as 0.
    void Set(int widthPixels, int heightPixels, float dotsPerInch = kDefaultDpi) {
        width_ = std::max(widthPixels, 0);
        height_ = std::max(heightPixels, 0);
        dpi_ = std::max(dotsPerInch, 0.0f);
    }
    // Back to the headless default.
    void Reset() { Set(kDefaultWidth, kDefaultHeight, kDefaultDpi); }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float dpi_ = kDefaultDpi;
};

}  // namespace engine
