/*
 * Keeps a local pose per node and derives world values through the parent chain. The world matrix
 * is computed on demand and cached, while rotation and scale are multiplied up the chain at each
 * call. World setters convert their value into the parent's space and end in the local setters,
 * which invalidate the subtree. A clean node has clean ancestors, because reading a matrix cleans
 * the chain above it; Invalidate relies on this to stop early.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

Transform::~Transform() = default;

void Transform::Invalidate() {
    // A dirty node has only dirty descendants, so there is nothing left to do below it.
    if (dirty_) return;
    dirty_ = true;
    ++poseVersion_;
    for (Transform* c : children_) c->Invalidate();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    // Clearing the flag forces Invalidate past its early return. Otherwise a second change before
    // the matrix is read would leave poseVersion_ as it was.
    dirty_ = false;
    Invalidate();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    dirty_ = false;
    Invalidate();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    dirty_ = false;
    Invalidate();
}
Vector3 Transform::GetLocalEulerAngles() const {
    return math::ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
    SetLocalRotation(math::Euler(d));
}

const Matrix4& Transform::LocalToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation. With position (1,0,0), scale 2 and
        // no rotation, the local point (1,0,0) lands at (3,0,0) in the parent's space.
        Matrix4 local = glm::translate(Matrix4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.f), localScale_);
        world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}
Matrix4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::GetPosition() const {
    return Vector3(LocalToWorldMatrix()[3]);
}
void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
// Multiplies quaternions instead of taking the matrix apart, so scale cannot distort the result.
Quaternion Transform::GetRotation() const {
    return parent_ ? glm::normalize(parent_->GetRotation() * localRotation_) : localRotation_;
}
void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(parent_ ? glm::inverse(parent_->GetRotation()) * q : q);
}
Vector3 Transform::GetEulerAngles() const {
    return math::ToEuler(GetRotation());
}
void Transform::SetEulerAngles(const Vector3& d) {
    SetRotation(math::Euler(d));
}
// A per-axis product that ignores rotation, so it is approximate when a rotated child sits under a
// non-uniformly scaled parent.
Vector3 Transform::GetLossyScale() const {
    return parent_ ? parent_->GetLossyScale() * localScale_ : localScale_;
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::Forward() const {
    return GetRotation() * math::kForward;
}
Vector3 Transform::Right() const {
    return GetRotation() * math::kRight;
}
Vector3 Transform::Up() const {
    return GetRotation() * math::kUp;
}
void Transform::SetForward(const Vector3& f) {
    SetRotation(math::LookRotation(f));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1.f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1.f));
}
// Directions are rotated and keep their length. TransformVector also applies scale, and its w of 0
// leaves out the translation that TransformPoint's w of 1 includes.
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return GetRotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(GetRotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return Vector3(LocalToWorldMatrix() * Vector4(v, 0.f));
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(WorldToLocalMatrix() * Vector4(v, 0.f));
}

void Transform::Translate(const Vector3& delta, bool self) {
    SetPosition(GetPosition() + (self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vector3& e, bool self) {
    Quaternion r = math::Euler(e);
    // Multiplying on the right turns around the object's own axes, on the left around the world's.
    if (self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * GetRotation());
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion r = math::AngleAxis(degrees, axis);
    // The offset from the pivot is rotated and added back: half a turn about the Y axis through
    // the origin takes (1,0,0) to (-1,0,0). The object's own rotation then turns by the same
    // amount.
    SetPosition(point + r * (GetPosition() - point));
    SetRotation(r * GetRotation());
}
void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 d = worldPoint - GetPosition();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, up));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    return owner_.RootSiblingIndex();
}

// The index counts positions after this node has been taken out. For A in [A, B, C], index 2 gives
// [B, C, A]. Values out of range are clamped, which is how SetAsLastSibling can pass a huge
// number.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_.SetRootSiblingIndex(index);
        return;
    }
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}
void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A node counts as a child of itself, so SetParent's cycle check also refuses making a node its
// own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Follows the first child with a matching name at each level and does not go back to try a
// namesake. An empty path returns this node.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->owner_.name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// Unlinks without invalidating the cache or telling the owner; SetParent does both afterwards.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;
    // The world pose has to be read while the old parent is still linked, since it is derived from
    // that chain.
    Vector3 wp = GetPosition();
    Quaternion wr = GetRotation();
    Vector3 ws = GetLossyScale();
    bool wasRoot = parent_ == nullptr;
    DetachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent ? parent->GetLossyScale() : Vector3(1.f);
        // Dividing by the new parent's scale restores the world scale: 2 under a parent of 4
        // becomes 0.5 locally. An axis where the parent's scale is zero takes the world value to
        // avoid dividing by zero.
        SetLocalScale(Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z));
    } else {
        // The local values stay, but the world pose now follows another parent, so the subtree's
        // cache must go.
        dirty_ = false;
        Invalidate();
    }
    // Last: OnEnable hooks that this may run must see the new pose.
    owner_.OnParentChanged(wasRoot, parent != nullptr ? &parent->gameObject() : nullptr);
}

}  // namespace engine
