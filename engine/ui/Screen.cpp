/*
 * Holds one process-wide screen size and density in three variables that Set replaces together and
 * the getters read. There is no locking and no change notice, so callers see new values when they
 * next ask.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
float gDpi = Screen::kDefaultDpi;
}  // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}
float Screen::dpi() {
    return gDpi;
}
Vector2 Screen::size() {
    return {static_cast<float>(gWidth), static_cast<float>(gHeight)};
}

void Screen::Set(int widthPixels, int heightPixels, float dotsPerInch) {
    gWidth = std::max(widthPixels, 0);
    gHeight = std::max(heightPixels, 0);
    gDpi = std::max(dotsPerInch, 0.0f);
}

}  // namespace engine
