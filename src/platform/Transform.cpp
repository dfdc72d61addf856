/*
 * Keeps a tree of objects, each with a position, rotation and scale relative to its parent, and
 * derives world values from them. Setters store local values and call MarkDirty, which spreads to
 * the children; the world matrix is rebuilt on the next read, parents first. World setters convert
 * their input to local values through the parent and then go through the local setters.
 * Reparenting must keep parent_ and the parent's child list in step.
 */
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace sw {

SW_REGISTER_COMPONENT(Transform);

// Rule kept here: below a dirty transform everything is dirty. LocalToWorldMatrix relies on it,
// since it trusts its own flag alone and never asks whether an ancestor moved.
void Transform::MarkDirty() {
    ++version_;
    OnTransformChanged();
    if (dirty_) {
        // Descendants of a dirty transform are dirty already, but their versions must move.
        for (auto* c : children_) c->MarkDirty();
        return;
    }
    dirty_ = true;
    for (auto* c : children_) c->MarkDirty();
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (dirty_) {
        // A point is scaled first, then rotated, then moved, so the local position is not affected
        // by the transform's own scale or rotation.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

void Transform::SetLocalPosition(const Vector3& p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); MarkDirty(); }
void Transform::SetLocalScale(const Vector3& s) { localScale_ = s; MarkDirty(); }

Vector3 Transform::Position() const {
    if (!parent_) return localPosition_;
    return Vector3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vector3& p) {
    if (!parent_) { SetLocalPosition(p); return; }
    // Example: under an unrotated, unscaled parent at x = 10, a world x of 12 is stored as local x
    // = 2.
    SetLocalPosition(Vector3(glm::inverse(parent_->LocalToWorldMatrix()) * glm::vec4(p, 1.0f)));
}

Quaternion Transform::Rotation() const {
    Quaternion q = localRotation_;
    for (Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    Quaternion parentRot = parent_ ? parent_->Rotation() : Quaternion(1, 0, 0, 0);
    // Rotation() gives parent * local, so the parent's inverse on the left makes that product come
    // out as q.
    SetLocalRotation(glm::inverse(parentRot) * q);
}

// Multiplies the scales axis by axis and ignores rotations between the levels, so it is exact only
// while no rotated child sits under an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(LocalToWorldMatrix() * glm::vec4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(p, 1.0f));
}
// Uses the rotation alone: a direction keeps its length and ignores position and scale.
Vector3 Transform::TransformDirection(const Vector3& d) const { return Rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }

void Transform::Translate(const Vector3& d, bool worldSpace) {
    if (worldSpace) SetPosition(Position() + d);
    else SetPosition(Position() + TransformDirection(d));
}

// The new turn is multiplied on the right, so it happens about the transform's own axes.
void Transform::Rotate(const Vector3& e) { SetLocalRotation(localRotation_ * EulerToQuat(e)); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // World values are read before relinking, because they are computed through the old parent.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    Transform* old = parent_;
    if (old) std::erase(old->children_, this);
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (auto* go = gameObject()) World::Get().RootChanged(go, old, parent);
    if (worldPositionStays) {
        dirty_ = true;
        Quaternion pr = parent ? parent->Rotation() : Quaternion(1, 0, 0, 0);
        Vector3 ps = parent ? parent->LossyScale() : Vector3(1);
        localRotation_ = glm::normalize(glm::inverse(pr) * wr);
        // A world scale of 6 under a parent scale of 2 becomes 3; an axis the parent flattens to 0
        // gets 0 instead of a division by zero.
        localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        localPosition_ = parent ? Vector3(glm::inverse(parent->LocalToWorldMatrix()) * glm::vec4(wp, 1.0f)) : wp;
    }
    MarkDirty();
    if (auto* go = gameObject()) World::Get().RefreshActivation(go);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& c = parent_->children_;
        return int(std::find(c.begin(), c.end(), this) - c.begin());
    }
    if (auto* go = gameObject(); go && go->GetScene()) {
        auto& r = go->GetScene()->Roots();
        return int(std::find(r.begin(), r.end(), go) - r.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& vec, auto* item) {
        auto it = std::find(vec.begin(), vec.end(), item);
        if (it == vec.end()) return;
        vec.erase(it);
        // Clamped after the removal, so the index counts the other siblings: moving A to 1 in A,
        // B, C gives B, A, C.
        int i = std::clamp(index, 0, int(vec.size()));
        vec.insert(vec.begin() + i, item);
    };
    if (parent_) move(parent_->children_, this);
    else if (auto* go = gameObject(); go && go->scene_) move(go->scene_->roots_, go);
    MarkDirty();  // draw order of UI depends on sibling order
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Looks only at direct children for each part and takes the first of that name, without
// backtracking. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->gameObject()->Name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as its own child, which SetParent's cycle check accepts because it has
// already turned away parent == this.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::Fields(FieldVisitor& v) {
    Vector3 p = localPosition_, e = LocalEulerAngles(), s = localScale_;
    v("position", p);
    v("rotation", e);
    v("scale", s);
    if (v.IsReading()) {
        localPosition_ = p;
        localRotation_ = EulerToQuat(e);
        localScale_ = s;
        MarkDirty();
    }
}

}  // namespace sw
