#pragma once
// The size and density of the screen the game draws to, set by the platform back end when the window
// or the browser viewport changes. Process-wide; headless runs keep the portrait phone default.

#include "engine/core/Vector2.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;    // pixels
    static constexpr int kDefaultHeight = 1920;   // pixels
    static constexpr float kDefaultDpi = 420.0f;  // a typical phone

    static int width();
    static int height();
    // Pixels per inch; 0 when the platform cannot tell.
    static float dpi();
    // The size in pixels as a vector (width, height).
    static Vector2 size();

    // Called by the platform (and tests); negative sizes are taken as 0.
    static void Set(int widthPixels, int heightPixels, float dotsPerInch = kDefaultDpi);
    // Back to the headless default.
    static void Reset() { Set(kDefaultWidth, kDefaultHeight, kDefaultDpi); }
};

}  // namespace engine
