#pragma once
// The UI canvases as one vertex list: every visible Image, Text and UiConfetti of the root canvases, in
// canvas sorting order and then hierarchy order, as quads for the UI shader. Pure CPU work over the scene.
//
// Image sprites the renderer draws as shapes (any other name draws as "rounded"):
//   ""         a plain rectangle of the image colour
//   "rounded"  a panel with rounded corners (bars, buttons, pop-ups); a bar as thin as the radius is a pill
//   "circle"   a filled disc inscribed in the rectangle (the joystick handle, round buttons)
//   "ring"     a circle outline, about a tenth of the diameter thick (the joystick ring)
//   "square"   a plain rectangle, like ""
//   "triangle" a triangle pointing right (+x of the rectangle; rotate the object for other directions)
// Filled images clip horizontally, vertically or radially by fillAmount. A Button's target graphic is
// tinted by the button's state, sits on a darker lip, and sinks onto the lip while pressed. Light text
// gets a dark outline so that it reads over the 3D view.

#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "render/CameraView.h"
#include "render/FontAtlas.h"

namespace engine {
class Canvas;
class WorldText;
}  // namespace engine

namespace hayride::render {

// Floats per UI vertex: position (2, pixels), local (2, 0..1 across the quad), atlas uv (2), quad size
// in pixels (2), colour (4), outline colour (4), shape parameters (4: shape, corner radius, outline
// width, unused), radial fill (4: centre u, v, start angle, signed sweep; sweep 0 for none), clip
// (4: local u0, v0, u1, v1).
constexpr int kUiVertexFloats = 28;

// A world label as the scene walk found it: the component and its world position.
struct WorldLabel {
    const engine::WorldText* text = nullptr;
    engine::Vector3 position;
};

enum class UiShape { Rect = 0, Rounded = 1, Circle = 2, Ring = 3, Glyph = 4, Triangle = 5 };

struct UiBatch {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    size_t quads = 0;
    void Clear() {
        vertices.clear();
        indices.clear();
        quads = 0;
    }
};

// Appends the canvases' graphics to batch (cleared first). atlas may be unloaded: text is then skipped.
void BuildUi(const std::vector<engine::Canvas*>& rootCanvases, const FontAtlas& atlas, UiBatch& batch);
// The same, appended after what batch holds.
void AppendUi(const std::vector<engine::Canvas*>& rootCanvases, const FontAtlas& atlas, UiBatch& batch);
// Appends the world's labels, projected through camera onto a viewport of the given size in pixels,
// each facing the screen at the size its fontSize has at its distance; labels behind the camera are
// skipped.
void AppendWorldText(const std::vector<WorldLabel>& labels, const CameraView& camera,
                     engine::Vector2 viewport, const FontAtlas& atlas, UiBatch& batch);

}  // namespace hayride::render
