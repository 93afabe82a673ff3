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
// The crops are low-poly items spanning the cube's full height, in the material's main colour and its
// accent colour: Crop an ear on a stalk (accent), CropDisc a flat flower head on a thin stalk whose
// stalk and the head's heart take the accent, CropGourd a round squat fruit under a short stem
// (accent). Each has a cheaper form for distant crops (CropFar, CropDiscFar, CropGourdFar: a card the
// renderer turns to the camera and cuts to the crop's outline), which the renderer picks by itself
// (scene data names only the near forms).
enum class PrimitiveMesh {
    Box,
    Cylinder,
    Sphere,
    Capsule,
    Cone,
    Plane,
    Quad,
    Crop,
    CropFar,
    CropDisc,
    CropDiscFar,
    CropGourd,
    CropGourdFar
};

class MeshRenderer : public Component {
public:
    ENGINE_COMPONENT_TYPE(MeshRenderer, Component);
    MeshRenderer() : look_(std::make_shared<Look>()) {}

    PrimitiveMesh mesh = PrimitiveMesh::Box;
    // Whether a soft blob shadow is drawn under the object.
    bool castShadows = false;

    // The mesh's pose in its object's local space: its centre, and its scale before the object's.
    Vector3 meshOffset() const { return look_->offset; }
    Vector3 meshScale() const { return look_->scale; }
    void setMeshOffset(Vector3 offset) { Own().offset = offset; }
    void setMeshScale(Vector3 scale) { Own().scale = scale; }
    // Whether the mesh pose moves or scales the mesh at all.
    bool hasMeshPose() const { return look_->offset != Vector3::zero() || look_->scale != Vector3::one(); }
    // From the mesh's space to its object's local space.
    Matrix4x4 meshMatrix() const {
        return Matrix4x4::TRS(look_->offset, Quaternion::identity(), look_->scale);
    }

    // This renderer's own material instance; changing it goes through here, so a reader of the scene
    // learns that the look changed (see ChangeFeed).
    Material& material() { return Own().material; }
    const Material& material() const { return look_->material; }

private:
    // The material and mesh pose: the copies of one template share their template's until one of
    // them changes its own.
    struct Look {
        Material material;
        Vector3 offset;
        Vector3 scale = Vector3::one();
    };
    // This renderer's own look, copied if shared; tells a reader of the scene that it changed.
    Look& Own() {
        if (attached()) transform().Changed();
        if (look_.use_count() > 1) look_ = std::make_shared<Look>(*look_);
        return *look_;
    }
    std::shared_ptr<Look> look_;  // never null
};

}  // namespace engine
