#pragma once
// Draws one of the renderer's built-in shapes at its object's transform with its own material.
// Models are composed in scene data from child objects, each with a mesh renderer.

#include "engine/anim/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

// The shapes the renderer builds in code; each fits a unit cube centred on the origin (the plane
// and quad are 1 x 1 and flat: the plane in x-z facing +Y, the quad in x-y facing -Z).
// Crop is a low-poly crop item in two parts: a stalk in the material's accent colour under an ear in
// its main colour, spanning the cube's full height; CropFar is its cheaper form for distant crops,
// which the renderer picks by itself (scene data names only Crop).
enum class PrimitiveMesh { Box, Cylinder, Sphere, Capsule, Cone, Plane, Quad, Crop, CropFar };

class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    // Whether a soft blob shadow is drawn under the object.
    bool castShadows = false;

    // This renderer's own material instance; changing it goes through here, so a reader of the scene
    // learns that the look changed (see ChangeFeed).
    Material& material() {
        if (attached()) transform().Changed();
        return material_;
    }
    const Material& material() const { return material_; }

private:
    friend void RegisterAnimTypes(class TypeRegistry&);
    Material material_;
};

}  // namespace engine
