/*
 * Steps a Bullet world and keeps it matched with the game's transforms. A collider is either a
 * member of its nearest body's compound shape or stands alone in `colliders`; triggers and shapes
 * that can't join a body take the second way. FixedStep copies changed poses, layers and scales
 * into Bullet, simulates, writes moved bodies back, then compares the new touching pairs with the
 * previous ones to call the hooks. Both sides are linked by raw pointers, so colliders and bodies
 * have to leave through RemoveCollider and RemoveBody before they die.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsNative.h"

namespace engine {

namespace {
// One-entry cache for Current(). ~PhysicsWorld clears it, so it can't hand out a destroyed system.
World* g_cachedWorld = nullptr;
PhysicsWorld* g_cachedPhysics = nullptr;

// Contacts closer than this count as touching (Bullet keeps points a little apart too).
constexpr btScalar kContactOffset = 0.01f;

// Exact, without tolerance: the stored matrix must be the one read back from the transform, or an
// untouched object would count as moved.
bool SamePose(const Matrix4& a, const Matrix4& b) {
    return a == b;
}

// Keeps one failing hook from stopping the rest of the dispatch: standard exceptions are logged
// and swallowed, while a ContentError still reaches the caller of FixedStep.
template <class F>
void GuardHook(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("{} of a component on '{}' failed: {}", hook, c.gameObject().name, e.what());
    }
}
}  // namespace

// Bullet asks this when it is about to create a pair, not in each step. A group is a single layer
// bit, so counting trailing zeros gives the layer: layer 13 has group 8192, and row 13 of the
// matrix is tested against the other object's bit. Zero is turned away first because
// __builtin_ctz(0) is undefined. Only the first object's row is read, which is why the matrix has
// to be symmetric.
bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto g0 = static_cast<uint32_t>(p0->m_collisionFilterGroup);
    auto g1 = static_cast<uint32_t>(p1->m_collisionFilterGroup);
    if (g0 == 0 || g1 == 0) return false;
    if ((matrix[__builtin_ctz(g0)] & g1) == 0) return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // From here neither object is dynamic. Such a pair matters only when one side is a trigger,
    // and even then not when both are static, as neither is expected to move.
    if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
    if (a->hasContactResponse() && b->hasContactResponse()) return false;
    return !(a->isStaticObject() && b->isStaticObject());
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o)
    : owner(o), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    for (int layer = 0; layer < 32; ++layer) matrix[layer] = LayerTable::CollisionRow(layer);
    filter.matrix = matrix;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects get their bounds refreshed when they move, not every step.
    world.setForceUpdateAllAabbs(false);
    // A moved collider's new pairs are found once in the step, not at each move: a crowd of bots
    // moves many hit boxes a frame.
    broadphase.m_deferedcollide = true;
    world.setGravity(ToBt(o.gravity_));
}

PhysicsWorld::Impl::~Impl() {
    // Tells RemoveBody not to add the freed colliders back, which would refill `colliders` during
    // teardown.
    closing = true;
    while (!bodies.empty()) RemoveBody(*bodies.back());
    while (!colliders.empty()) RemoveCollider(*colliders.back());
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    if (g_cachedPhysics == this) {
        g_cachedPhysics = nullptr;
        g_cachedWorld = nullptr;
    }
    // Torn down here rather than with the members, so that Impl's destructor runs while its owner
    // is still whole.
    impl_.reset();
}

PhysicsWorld* PhysicsWorld::Current() {
    if (!World::HasCurrent()) return nullptr;
    World* w = &World::Current();
    // A missing system isn't cached: the lookup repeats until the world has one, so a PhysicsWorld
    // added later is found.
    if (w == g_cachedWorld && g_cachedPhysics) return g_cachedPhysics;
    g_cachedPhysics = w->GetSystem<PhysicsWorld>();
    g_cachedWorld = g_cachedPhysics ? w : nullptr;
    return g_cachedPhysics;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warn("IgnoreLayerCollision: layers must be 0..31 (got {} and {})", a, b);
        return;
    }
    // Both directions change together, so comparing row `a` alone shows whether anything changed.
    // Ignoring 11 and 13 clears bit 13 in row 11 and bit 11 in row 13. Existing pairs were
    // filtered by the old matrix, hence the refresh.
    uint32_t before = impl_->matrix[a];
    auto setBit = [&](int row, int col) {
        if (ignore)
            impl_->matrix[row] &= ~(uint32_t{1} << col);
        else
            impl_->matrix[row] |= uint32_t{1} << col;
    };
    setBit(a, b);
    setBit(b, a);
    if (impl_->matrix[a] != before) impl_->RefreshLayers(a, b);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->matrix[a] & (uint32_t{1} << b)) == 0;
}

int PhysicsWorld::LayerCollisionMask(int layer) const {
    return layer < 0 || layer > 31 ? 0 : static_cast<int>(impl_->matrix[layer]);
}

// Compound members are kept in their body's list and not in `colliders`, so the sum counts none
// twice.
size_t PhysicsWorld::colliderCount() const {
    size_t n = impl_->colliders.size();
    for (Rigidbody* rb : impl_->bodies) n += rb->colliders_.size();
    return n;
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

void PhysicsWorld::FixedStep(float dt) {
    // The negated test also stops NaN, which would spread into every pose.
    if (!(dt > 0)) return;
    impl_->SyncBeforeStep(dt);
    // Zero substeps makes Bullet advance by exactly `dt` in one step, with no time accumulated or
    // interpolated.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->SyncAfterStep();
    // The last step's pairs move to `scratch` for the comparison, and CollectTouches clears and
    // refills the other buffer, so both keep their capacity.
    std::swap(impl_->scratch, impl_->touching);
    impl_->CollectTouches();
    impl_->DispatchNotices(impl_->scratch);
}

btTransform PhysicsWorld::Impl::ObjectPose(const GameObject& go) {
    const Transform& t = go.transform();
    return btTransform(ToBt(t.GetRotation()), ToBt(t.GetPosition()));
}

// The centre is scaled, then rotated, then moved: centre (0,1,0) under scale 2 on an unrotated
// object at (5,0,0) lands at (5,2,0). A collider moved by code keeps its shape upright whatever
// the object's rotation, though the centre offset still turns with it.
btTransform PhysicsWorld::Impl::ColliderPose(const Collider& c) {
    const Transform& t = c.gameObject().transform();
    Quaternion rot = t.GetRotation();
    Vector3 pos = t.GetPosition() + rot * (c.ShapeCenter() * t.GetLossyScale());
    if (c.MovesByCode()) return btTransform(btQuaternion::getIdentity(), ToBt(pos));
    return btTransform(ToBt(rot), ToBt(pos));
}

// A standalone object carries its collider in the user pointer. A body's object carries none, so
// the contact's child index picks the compound child, whose own user pointer was set by
// RebuildCompound.
Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (void* p = o->getUserPointer()) return static_cast<Collider*>(p);
    const btCollisionShape* s = o->getCollisionShape();
    if (!s || !s->isCompound()) return nullptr;
    auto* comp = static_cast<const btCompoundShape*>(s);
    if (childIndex < 0 || childIndex >= comp->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(comp->getChildShape(childIndex)->getUserPointer());
}

bool PhysicsWorld::Impl::WantsWorld(const Component& c) {
    if (c.IsDestroyed() || !c.enabled()) return false;
    // Walk the flags rather than activeInHierarchy: during a deactivation cascade the children's
    // cached flag is still stale.
    for (const Transform* t = &c.gameObject().transform(); t; t = t->GetParent()) {
        const GameObject& g = t->gameObject();
        if (!g.activeSelf() || g.IsDestroyed()) return false;
    }
    return true;
}

// Searches from the collider's own object upwards, so the innermost body wins. Bodies not yet in
// this world are passed over; AddBody claims their colliders later.
Rigidbody* PhysicsWorld::Impl::NearestBody(const Collider& c) const {
    for (const Transform* t = &c.gameObject().transform(); t; t = t->GetParent())
        for (auto& comp : t->gameObject().Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                rb && rb->world_ == &owner && !rb->IsDestroyed())
                return rb;
    return nullptr;
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    if (c.world_) return;
    GameObject& go = c.gameObject();
    c.world_ = &owner;
    Rigidbody* rb = NearestBody(c);
    c.attached_ = rb;
    // Members share the body's Bullet object and get no `object_` of their own. A trigger or a
    // shape that can't join still remembers the body in `attached_` but goes on below as a
    // separate object.
    if (rb && !c.isTrigger_ && c.CanJoinBody()) {
        c.inCompound_ = true;
        rb->colliders_.push_back(&c);
        RebuildCompound(*rb);
        return;
    }
    c.inCompound_ = false;
    c.shapeScale_ = go.transform().GetLossyScale();
    c.shape_ = c.BuildShape(c.shapeScale_);
    c.syncedPose_ = go.transform().LocalToWorldMatrix();
    c.syncedVersion_ = 0;
    c.syncedLayer_ = go.layer();
    c.slot_ = colliders.size();
    colliders.push_back(&c);
    // Stays listed even without a shape, so SyncBeforeStep can still notice a new scale and try to
    // build one again.
    if (!c.shape_) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape_.get());
    obj->setUserPointer(&c);
    // Followers of a body count as kinematic, so LayerPairFilter keeps their trigger pairs with
    // static objects. They also never sleep, because Bullet skips pairs in which neither object is
    // active.
    bool moving = rb || c.MovesByCode();
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    obj->setFriction(0.6f);
    btTransform pose = ColliderPose(c);
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    // The mask of -1 is only a filler: LayerPairFilter decides by group and matrix.
    world.addCollisionObject(obj.get(), LayerBit(c.syncedLayer_), -1);
    c.object_ = std::move(obj);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    if (c.world_ != &owner) return;
    if (c.inCompound_) {
        Rigidbody* rb = c.attached_;
        // Must come before the shape is reset below: the rebuild empties the compound, which holds
        // a raw pointer to that shape. It is skipped when RemoveBody is the caller, since the body
        // has already left the world.
        std::erase(rb->colliders_, &c);
        if (rb->world_ == &owner) RebuildCompound(*rb);
    } else {
        if (c.object_) world.removeCollisionObject(c.object_.get());
        // The last entry fills the gap, so removal takes constant time but changes the order. With
        // five colliders, removing slot 1 moves the one in slot 4 there. Loops over `colliders`
        // therefore can't remove as they go.
        if (c.slot_ < colliders.size() && colliders[c.slot_] == &c) {
            colliders[c.slot_] = colliders.back();
            colliders[c.slot_]->slot_ = c.slot_;
            colliders.pop_back();
        }
        c.slot_ = static_cast<size_t>(-1);
    }
    PurgeTouches(&c);
    c.object_.reset();
    c.shape_.reset();
    c.world_ = nullptr;
    c.attached_ = nullptr;
    c.inCompound_ = false;
}

// Keeps dangling pointers out of the next comparison. The pair is forgotten without an exit
// notice, and if the collider returns and touches again, it counts as a new contact.
void PhysicsWorld::Impl::PurgeTouches(const Collider* c) {
    std::erase_if(touching, [c](const Touch& t) { return t.a == c || t.b == c; });
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    if (rb.world_) return;
    rb.world_ = &owner;
    rb.compound_ = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rb.compound_.get());
    info.m_friction = 0.6f;
    info.m_restitution = 0;
    rb.body_ = std::make_unique<btRigidBody>(info);
    btTransform pose = ObjectPose(rb.gameObject());
    rb.body_->setWorldTransform(pose);
    rb.body_->setInterpolationWorldTransform(pose);
    rb.syncedPose_ = rb.gameObject().transform().LocalToWorldMatrix();
    rb.syncedLayer_ = rb.gameObject().layer();
    rb.slot_ = bodies.size();
    bodies.push_back(&rb);
    // Runs before the body is added, so Bullet and the filter see the right static, kinematic or
    // dynamic flags when the first pairs are made.
    ApplyBodyMode(rb);
    world.addRigidBody(rb.body_.get(), LayerBit(rb.syncedLayer_), -1);
    rb.body_->setLinearVelocity(ToBt(rb.pendingVelocity_));
    rb.body_->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
    // Colliders that came first join now (or become kinematic followers, for triggers).
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
        if (c->world_ != &owner || c->attached_ == &rb) continue;
        // A body further down the hierarchy keeps its own colliders.
        if (NearestBody(*c) != &rb) continue;
        RemoveCollider(*c);
        AddCollider(*c);
    }
    // Also covers a body that gained no colliders, for which the loop never rebuilt anything.
    RebuildCompound(rb);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
    if (rb.world_ != &owner) return;
    // Saved so that a body that is disabled and added again goes on with its old speed; AddBody
    // reads these back.
    rb.pendingVelocity_ = ToGlm(rb.body_->getLinearVelocity());
    rb.pendingAngularVelocity_ = ToGlm(rb.body_->getAngularVelocity());
    world.removeRigidBody(rb.body_.get());
    // Cleared before the colliders are moved: RemoveCollider then skips rebuilding this compound,
    // and NearestBody no longer finds this body when they are added again.
    rb.world_ = nullptr;
    if (rb.slot_ < bodies.size() && bodies[rb.slot_] == &rb) {
        bodies[rb.slot_] = bodies.back();
        bodies[rb.slot_]->slot_ = rb.slot_;
        bodies.pop_back();
    }
    rb.slot_ = static_cast<size_t>(-1);
    // Members and followers go back to standing on their own (or to a body further up).
    std::vector<Collider*> affected = rb.colliders_;
    // Gathered into a separate list first, because removing and adding changes both `colliders_`
    // and `colliders`.
    for (Collider* c : colliders)
        if (c->attached_ == &rb) affected.push_back(c);
    for (Collider* c : affected) {
        RemoveCollider(*c);
        if (!closing && WantsWorld(*c)) AddCollider(*c);
    }
    rb.colliders_.clear();
    rb.body_.reset();
    rb.compound_.reset();
}

// Rebuilds the child list from scratch; a shape is reused unless the scale it was built for has
// changed. Scale lives in the shapes, so the child poses use only rotation and position: with an
// unrotated body at (10,0,0), a collider centred at (10,1,0) becomes a child at (0,1,0).
void PhysicsWorld::Impl::RebuildCompound(Rigidbody& rb) {
    btCompoundShape& comp = *rb.compound_;
    while (comp.getNumChildShapes() > 0) comp.removeChildShapeByIndex(comp.getNumChildShapes() - 1);
    const Transform& bodyT = rb.gameObject().transform();
    btTransform bodyPose(ToBt(bodyT.GetRotation()), ToBt(bodyT.GetPosition()));
    btTransform toBody = bodyPose.inverse();
    Matrix4 bodyInverse = glm::inverse(bodyT.LocalToWorldMatrix());
    for (Collider* c : rb.colliders_) {
        const Transform& t = c->gameObject().transform();
        Vector3 scale = t.GetLossyScale();
        if (!c->shape_ || scale != c->shapeScale_) {
            c->shapeScale_ = scale;
            c->shape_ = c->BuildShape(scale);
        }
        // For members this pose is relative to the body, while a standalone collider stores its
        // world matrix. SyncBeforeStep relies on the difference.
        c->syncedPose_ = bodyInverse * t.LocalToWorldMatrix();
        c->syncedVersion_ = 0;
        c->syncedLayer_ = c->gameObject().layer();
        if (!c->shape_) continue;
        c->shape_->setUserPointer(c);
        comp.addChildShape(toBody * ColliderPose(*c), c->shape_.get());
    }
    // The inertia depends on the children, so it is worked out again once the list is complete.
    ApplyBodyMode(rb);
    if (rb.body_->getBroadphaseHandle()) {
        world.updateSingleAabb(rb.body_.get());
        // Cached child algorithms and manifolds name old child numbers.
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rb.body_->getBroadphaseHandle(),
                                                                  &dispatcher);
    }
}

void PhysicsWorld::Impl::ApplyBodyMode(Rigidbody& rb) {
    btRigidBody& body = *rb.body_;
    btCompoundShape& comp = *rb.compound_;
    if (rb.kinematic_) {
        // A zero mass marks the body static; it is kinematic instead, so pairs with triggers stay.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        btScalar m = rb.mass_;
        int n = comp.getNumChildShapes();
        // A lone child at the body's origin supplies its own inertia, as the compound only
        // estimates one from its bounding box. With no child at all, the values are those of a
        // solid sphere of radius 1, two fifths of the mass: mass 10 gives 4 per axis, so the body
        // can still turn.
        if (n == 1 && comp.getChildTransform(0).getOrigin().length2() < 1e-8f)
            comp.getChildShape(0)->calculateLocalInertia(m, inertia);
        else if (n > 0)
            comp.calculateLocalInertia(m, inertia);
        else
            inertia.setValue(0.4f * m, 0.4f * m, 0.4f * m);
        body.setMassProps(m, inertia);
        body.updateInertiaTensor();
        // Plain setActivationState can't leave DISABLE_DEACTIVATION, so a body that was kinematic
        // has to be forced back or it would never sleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // Bits 2, 4 and 8 freeze movement along x, y and z; 16, 32 and 64 freeze rotation about them.
    // A value of 10 gives the linear factor (0,1,0), leaving only vertical movement.
    auto c = static_cast<int>(rb.constraints_);
    body.setLinearFactor(btVector3(c & 2 ? 0.f : 1.f, c & 4 ? 0.f : 1.f, c & 8 ? 0.f : 1.f));
    body.setAngularFactor(btVector3(c & 16 ? 0.f : 1.f, c & 32 ? 0.f : 1.f, c & 64 ? 0.f : 1.f));
}

// Drops and recreates the proxies of objects on either layer, so their pairs pass through the
// filter again under the changed matrix.
void PhysicsWorld::Impl::RefreshLayers(int a, int b) {
    auto refresh = [&](btCollisionObject* o, int layer) {
        if (o && (layer == a || layer == b) && o->getBroadphaseHandle()) world.refreshBroadphaseProxy(o);
    };
    for (Collider* c : colliders) refresh(c->object_.get(), c->syncedLayer_);
    for (Rigidbody* rb : bodies) refresh(rb->body_.get(), rb->syncedLayer_);
}

void PhysicsWorld::Impl::SyncBeforeStep(float dt) {
    std::vector<Collider*> rescaled;
    for (Collider* c : colliders) {
        btCollisionObject* o = c->object_.get();
        const GameObject& go = c->gameObject();
        if (go.layer() != c->syncedLayer_) {
            c->syncedLayer_ = go.layer();
            if (o) {
                // The group is written before the refresh, which recreates the proxy from the
                // values it finds there.
                o->getBroadphaseHandle()->m_collisionFilterGroup = LayerBit(c->syncedLayer_);
                world.refreshBroadphaseProxy(o);
            }
        }
        // Untouched since the last look: nothing to compare.
        const unsigned long long version = go.transform().poseVersion();
        if (version == c->syncedVersion_) continue;
        const Matrix4& m = go.transform().LocalToWorldMatrix();
        c->syncedVersion_ = version;
        if (SamePose(m, c->syncedPose_)) continue;
        c->syncedPose_ = m;
        Vector3 scale = go.transform().GetLossyScale();
        if (scale != c->shapeScale_) {
            // Postponed because the exchange reorders `colliders`, which this loop is walking.
            rescaled.push_back(c);
            continue;
        }
        if (!o) continue;
        btTransform pose = ColliderPose(*c);
        o->setWorldTransform(pose);
        if (o->isStaticObject()) o->setInterpolationWorldTransform(pose);
        world.updateSingleAabb(o);
    }
    // A new scale means a new shape and so a fresh object.
    for (Collider* c : rescaled) {
        RemoveCollider(*c);
        AddCollider(*c);
    }
    btVector3 g = ToBt(owner.gravity_);
    for (Rigidbody* rb : bodies) {
        btRigidBody& body = *rb->body_;
        const GameObject& go = rb->gameObject();
        if (go.layer() != rb->syncedLayer_) {
            rb->syncedLayer_ = go.layer();
            body.getBroadphaseHandle()->m_collisionFilterGroup = LayerBit(rb->syncedLayer_);
            world.refreshBroadphaseProxy(&body);
        }
        const Matrix4& m = go.transform().LocalToWorldMatrix();
        bool rebuild = false;
        if (!SamePose(m, rb->syncedPose_)) {
            rb->syncedPose_ = m;
            btTransform pose = ObjectPose(go);
            body.setWorldTransform(pose);
            // A kinematic body keeps its old interpolation pose, from which Bullet derives the
            // velocity it pushes others with. A dynamic one is teleported instead, and woken in
            // case it was asleep.
            if (!rb->kinematic_) {
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
            }
            world.updateSingleAabb(&body);
        }
        Matrix4 inverse{0.f};
        bool haveInverse = false;
        for (Collider* c : rb->colliders_) {
            const Transform& t = c->gameObject().transform();
            // On the body's own object the relative pose can't change, so only the scale is
            // compared.
            if (&c->gameObject() == &go) {
                if (t.GetLossyScale() != c->shapeScale_) rebuild = true;
                continue;
            }
            // Inverted at most once per body, and only if a member sits on another object.
            if (!haveInverse) {
                inverse = glm::inverse(m);
                haveInverse = true;
            }
            if (!SamePose(inverse * t.LocalToWorldMatrix(), c->syncedPose_)) rebuild = true;
        }
        if (rebuild) RebuildCompound(*rb);
        if (rb->kinematic_) {
            // A part without a target keeps its current value. The transform follows in
            // SyncAfterStep, which also clears the requests.
            if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
                btTransform target = body.getWorldTransform();
                if (rb->hasMovePosition_) target.setOrigin(ToBt(rb->movePosition_));
                if (rb->hasMoveRotation_) target.setRotation(ToBt(glm::normalize(rb->moveRotation_)));
                body.setWorldTransform(target);
                world.updateSingleAabb(&body);
            }
            continue;
        }
        body.setGravity(rb->useGravity ? g : btVector3(0, 0, 0));
        // Turns drag into Bullet's damping, which scales velocity by (1 - damping)^dt. Drag 1 at
        // dt 0.02 should leave 0.98 per step, so damping is 1 - 0.98^50, about 0.64, and Bullet's
        // power brings back 0.98. Once drag times dt reaches 1, the damping is 1 and the body
        // stops.
        auto damping = [dt](float d) {
            if (d <= 0) return 0.f;
            float perStep = std::max(0.f, 1.f - d * dt);
            return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
        };
        body.setDamping(damping(rb->drag), damping(rb->angularDrag));
        btVector3 w = body.getAngularVelocity();
        float maxW = std::max(0.f, rb->maxAngularVelocity);
        // Shortens the spin without turning its axis: a length of 14 with a limit of 7 is halved.
        if (w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
        // Kept for the collision hooks, because by the time they run the solver has already
        // changed the velocity.
        rb->preStepVelocity_ = ToGlm(body.getLinearVelocity());
    }
}

void PhysicsWorld::Impl::SyncAfterStep() {
    for (Rigidbody* rb : bodies) {
        btRigidBody& body = *rb->body_;
        if (rb->kinematic_) {
            if (!rb->hasMovePosition_ && !rb->hasMoveRotation_) continue;
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        } else {
            // A sleeping body hasn't moved, so its transform is left alone.
            if (!body.isActive()) continue;
            btVector3 w = body.getAngularVelocity();
            float maxW = std::max(0.f, rb->maxAngularVelocity);
            // Limited again, since contacts in the step may have spun the body faster.
            if (w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
        }
        const btTransform& pose = body.getWorldTransform();
        Transform& t = rb->gameObject().transform();
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        // Read back after the write, so the next SyncBeforeStep doesn't take this move for one
        // made by game code.
        rb->syncedPose_ = t.LocalToWorldMatrix();
    }
}

void PhysicsWorld::Impl::CollectTouches() {
    std::vector<Touch>& out = touching;
    out.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // A collider pair has one manifold, so repeats are only looked for within it.
        auto first = static_cast<std::ptrdiff_t>(out.size());
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > kContactOffset) continue;
            Collider* a = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* b = ColliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            btVector3 normalToA = pt.m_normalWorldOnB;
            // Each pair is stored with the lower pointer first, so it looks the same in each step
            // whichever order Bullet reports. The normal flips along with the swap and keeps
            // pointing towards `a`.
            if (b < a) {
                std::swap(a, b);
                normalToA = -normalToA;
            }
            auto it = std::find_if(out.begin() + first, out.end(),
                                   [&](const Touch& t) { return t.a == a && t.b == b; });
            if (it != out.end()) {
                // Further contact points add their impulse to the pair; point and normal stay
                // those of the first one accepted.
                it->impulse += pt.getAppliedImpulse();
                continue;
            }
            out.push_back({a, b, pt.getPositionWorldOnB(), normalToA, pt.getAppliedImpulse(),
                           a->isTrigger_ || b->isTrigger_});
        }
    }
    // DispatchNotices merges two lists and needs both in exactly this order.
    std::sort(out.begin(), out.end(), [](const Touch& x, const Touch& y) {
        return x.a != y.a ? std::less<>()(x.a, y.a) : std::less<>()(x.b, y.b);
    });
}

namespace {
enum class NoticeKind { CollisionEnter, TriggerEnter, TriggerExit };

struct Notice {
    NoticeKind kind;
    Ref<Collider> a;
    Ref<Collider> b;
    PhysicsWorld::Impl::Touch touch;
};

// Calls `hook` on the enabled components of the collider's object, and of its body's object when
// that is another one. Refs guard against hooks that destroy or disable things.
template <class F>
void Notify(Collider& self, const Ref<Collider>& selfRef, const Ref<Collider>& otherRef, const char* name,
            F&& hook) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
        targets[1] = &rb->gameObject();
    std::vector<Ref<Component>> comps;
    for (GameObject* g : targets) {
        if (!g) continue;
        comps.clear();
        // Copied first, because a hook may add or remove components while the list is being
        // walked.
        for (auto& c : g->Components()) comps.emplace_back(c.get());
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            Collider* other = otherRef.Get();
            if (!other || !selfRef) return;
            GuardHook(*c, name, [&] { hook(*c, *other); });
        }
    }
}
}  // namespace

// Walks both sorted lists side by side. A pair only in the old list has ended, one only in the new
// list has begun, and one in both is passed over. With old pairs P, Q and new pairs Q, R, P ends
// and R begins. An ended pair is reported only for triggers.
void PhysicsWorld::Impl::DispatchNotices(std::vector<Touch>& previous) {
    // A kinematic body counts as standing still here, as does a collider with neither a dynamic
    // body nor a controller.
    auto preStepVelocity = [](const Collider& c) -> Vector3 {
        if (Rigidbody* rb = c.attached_; rb && !rb->kinematic_) return rb->preStepVelocity_;
        if (auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
        return {0, 0, 0};
    };
    std::vector<Notice> notices;
    auto less = [](const Touch& x, const Touch& y) {
        return x.a != y.a ? std::less<>()(x.a, y.a) : std::less<>()(x.b, y.b);
    };
    size_t i = 0, j = 0;
    while (i < previous.size() || j < touching.size()) {
        if (j == touching.size() || (i < previous.size() && less(previous[i], touching[j]))) {
            const Touch& t = previous[i++];
            if (t.trigger) notices.push_back({NoticeKind::TriggerExit, t.a, t.b, t});
        } else if (i == previous.size() || less(touching[j], previous[i])) {
            const Touch& t = touching[j++];
            notices.push_back(
                {t.trigger ? NoticeKind::TriggerEnter : NoticeKind::CollisionEnter, t.a, t.b, t});
        } else {
            ++i;
            ++j;
        }
    }
    // Starts only after the merge is complete: a hook may remove colliders, and PurgeTouches would
    // then shrink `touching` in the middle of it.
    for (Notice& n : notices) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& selfRef = side == 0 ? n.a : n.b;
            const Ref<Collider>& otherRef = side == 0 ? n.b : n.a;
            Collider* self = selfRef.Get();
            Collider* other = otherRef.Get();
            // Checked again for the second side, since the first side's hooks may have destroyed a
            // collider or taken it out of the world.
            if (!self || !other || self->world_ != &owner || other->world_ != &owner) break;
            switch (n.kind) {
                case NoticeKind::TriggerEnter:
                    Notify(*self, selfRef, otherRef, "OnTriggerEnter",
                           [](Component& c, Collider& o) { c.OnTriggerEnter(o); });
                    break;
                case NoticeKind::TriggerExit:
                    Notify(*self, selfRef, otherRef, "OnTriggerExit",
                           [](Component& c, Collider& o) { c.OnTriggerExit(o); });
                    break;
                case NoticeKind::CollisionEnter: {
                    Collision col;
                    col.collider = other;
                    col.gameObject = &other->gameObject();
                    col.rigidbody = other->attachedRigidbody();
                    col.transform = col.rigidbody ? &col.rigidbody->transform() : &other->transform();
                    col.point = ToGlm(n.touch.point);
                    Vector3 normal = ToGlm(n.touch.normalToA);
                    // The stored normal points to `a`, so it is turned for `b`; each receiver sees
                    // a normal pointing towards itself.
                    if (side == 1) normal = -normal;
                    col.normal = normal;
                    // The other's velocity as seen from the receiver: falling at (0,-5,0) onto a
                    // static floor gives (0,5,0).
                    col.relativeVelocity = preStepVelocity(*other) - preStepVelocity(*self);
                    col.impulse = normal * static_cast<float>(n.touch.impulse);
                    Notify(*self, selfRef, otherRef, "OnCollisionEnter",
                           [&col](Component& c, Collider&) { c.OnCollisionEnter(col); });
                    break;
                }
            }
        }
    }
}

}  // namespace engine
