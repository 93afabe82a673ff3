#pragma once
// Draws one of the renderer's built-in shapes at its object's transform, moved and scaled by the
// renderer's own mesh pose, with its own material. Models are composed in scene data from child
// objects, each with a mesh renderer; a model of one part needs no child: its mesh pose places it.

#include <memory>

#include "engine/anim/Material.h"
#include "engine/core/Matrix4x4.h"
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
    MeshRenderer() : material_(std::make_shared<Material>()) {}

    PrimitiveMesh mesh = PrimitiveMesh::Box;
    // Whether a soft blob shadow is drawn under the object.
    bool castShadows = false;
    // The mesh's pose in its object's local space: its centre, and its scale before the object's.
    Vector3 meshOffset;
    Vector3 meshScale = Vector3::one();

    // Whether the mesh pose moves or scales the mesh at all.
    bool hasMeshPose() const { return meshOffset != Vector3::zero() || meshScale != Vector3::one(); }
    // From the mesh's space to its object's local space.
    Matrix4x4 meshMatrix() const { return Matrix4x4::TRS(meshOffset, Quaternion::identity(), meshScale); }

    // This renderer's own material instance; changing it goes through here, so a reader of the scene
    // learns that the look changed (see ChangeFeed). The copies of one template share its material
    // until one of them asks for it here.
    Material& material() {
        if (attached()) transform().Changed();
        if (material_.use_count() > 1) material_ = std::make_shared<Material>(*material_);
        return *material_;
    }
    const Material& material() const { return *material_; }

private:
    friend void RegisterAnimTypes(class TypeRegistry&);
    std::shared_ptr<Material> material_;  // never null
};

}  // namespace engine
