#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy itself:
// the parent, the ordered children (sibling index) and re-parenting.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform : public Component {
public:
    ENGINE_COMPONENT_TYPE(Transform, Component);
    // Local pose (relative to the parent).
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    void setLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Changed();
    }
    void setLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        Changed();
    }

    // World pose.
    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
    // World scale as the product of the local scales (exact without rotated, non-uniform parents).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    // Turns so that forward points at target, with worldUp as the up hint.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void Translate(Vector3 worldDelta) { setPosition(position() + worldDelta); }
    void Rotate(Vector3 localEulerDelta) {
        setLocalRotation(localRotation_ * Quaternion::Euler(localEulerDelta));
    }

    // Hierarchy. The parent and children are owned by the scene; these are non-owning.
    Transform* parent() const { return parent_; }
    Transform* root();
    // Moves this transform under newParent (nullptr: a scene root) as its last child. With
    // worldPositionStays the world pose is kept; otherwise the local pose is.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children().size()); }
    Transform* GetChild(int index) const { return children().at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_ ? *children_ : kNoChildren; }
    // Kept up to date by every change of the sibling list: constant time.
    int GetSiblingIndex() const { return siblingIndex_; }
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The direct child with this name, or a path "a/b/c" of names; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Lists this transform in its scene's change feed (see ChangeFeed): its pose, activity, components
    // or look changed. Called by the setters here and by the engine; once per take.
    void Changed() {
        if (!listed_) List();
    }

private:
    friend class GameObject;
    friend class Scene;

    std::vector<Transform*>& siblings();
    std::vector<Transform*>& ownChildren();  // children_, made if absent
    void detach();
    // Renumbers the siblings from position first on.
    static void Renumber(std::vector<Transform*>& list, size_t first);
    void List();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    // Made with the first child: most transforms (a field's crops) have none.
    std::unique_ptr<std::vector<Transform*>> children_;
    static const std::vector<Transform*> kNoChildren;
    int siblingIndex_ = 0;
    bool listed_ = false;  // in the scene's change feed
};

}  // namespace engine
