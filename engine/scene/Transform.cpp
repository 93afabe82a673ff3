/*
 * Keeps a tree of local poses and works out world values on each call by walking up the parent
 * links, so a read costs the object's depth. World setters go the other way, turning the value
 * into a local one through the parent before calling Changed(). The hierarchy methods keep one
 * rule: a transform's siblingIndex_ matches its place in its parent's child list, or in the
 * scene's roots when it has no parent.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left; normalizing
    // stops rounding error from building up over repeated sets.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    Changed();
}

Vector3 Transform::lossyScale() const {
    // Multiplies per axis and ignores rotation, so under a rotated, unevenly scaled parent this
    // only approximates the matrix's scale.
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes TransformPoint from the outermost ancestor inwards: translation, then rotation, then
    // scale. An axis scaled to 0 yields 0 rather than a division by zero.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // Squared length, so a target closer than 1e-6 has no usable direction and the rotation stays
    // as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::List() {
    // A template's loose pose has no object, and a scene without a reader records nothing.
    if (!attached()) return;
    ChangeFeed& feed = gameObject().scene().changes_;
    if (!feed.reader) return;
    // Stays set until the scene's TakeChanges or ClaimChanges empties the feed.
    listed_ = true;
    feed.changed.push_back(this);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

const std::vector<Transform*> Transform::kNoChildren;

std::vector<Transform*>& Transform::ownChildren() {
    if (!children_) children_ = std::make_unique<std::vector<Transform*>>();
    return *children_;
}

std::vector<Transform*>& Transform::siblings() {
    return parent_ ? parent_->ownChildren() : gameObject().scene().roots_;
}

void Transform::Renumber(std::vector<Transform*>& list, size_t first) {
    for (size_t i = first; i < list.size(); ++i) list[i]->siblingIndex_ = static_cast<int>(i);
}

// Leaves parent_ and siblingIndex_ stale, so the caller must set them or reinsert. Removing B from
// [A, B, C] renumbers only C, from 2 to 1.
void Transform::detach() {
    auto& list = siblings();
    auto at = static_cast<size_t>(siblingIndex_);
    if (at >= list.size() || list[at] != this)  // not where the index says: search
        at = static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
    if (at >= list.size()) return;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    Renumber(list, at);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) {
        SetAsLastSibling();
        return;
    }
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values must be read before parent_ changes, since they are derived through it.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    detach();
    parent_ = newParent;
    siblingIndex_ = static_cast<int>(siblings().size());
    siblings().push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    Changed();
    gameObject().RefreshActivation();
}

void Transform::SetSiblingIndex(int index) {
    auto& list = siblings();
    detach();
    // The list is already one shorter here: moving A to 2 in [A, B, C] inserts at the end of [B,
    // C].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    Renumber(list, static_cast<size_t>(index));
}

void Transform::SetAsLastSibling() {
    detach();
    siblingIndex_ = static_cast<int>(siblings().size());
    siblings().push_back(this);
}

// Takes the first child matching each name and never backtracks: with two children "A", "A/B"
// looks only in the first. An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children())
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
