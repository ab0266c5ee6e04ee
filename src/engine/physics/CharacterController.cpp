/*
 * Sweeps an upright Bullet capsule through the collision world and writes where it ends up back to
 * the object's transform. Move turns the transform into a capsule centre, asks Repeat for a
 * remembered answer and otherwise pushes the capsule out of overlaps, runs MoveCapsule, places the
 * result with PlaceAt and stores it with Remember. The sweeps work on capsule centres, not object
 * origins; Move and PlaceAt convert with the same offset. flags_ carries over between calls: the
 * ground contact of one Move decides whether the next may step and whether SimpleMove restarts its
 * fall.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/internal/PhysicsNative.h"

namespace engine {

REGISTER_COMPONENT(CharacterController);

namespace {
// Compared with lengths in the sweeps but with a squared length in Move's sideways test, where it
// stands for about 1 mm of horizontal motion.
constexpr float kTiny = 1e-6f;
const Vector3 kUpAxis(0, 1, 0);

// Deepest overlap of the capsule with a solid collider it collides with.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    uint32_t mask;
    const btCollisionObject* self;
    btScalar depth = 0;
    btVector3 push{0, 0, 0};
    PenetrationCallback(uint32_t m, const btCollisionObject* s) : mask(m), self(s) {}
    // Looks only at the other object's group against our mask. Objects without contact response
    // are skipped, so they never push the capsule out.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && o->hasContactResponse();
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        btScalar d = cp.getDistance();
        // Distance is negative when the shapes overlap. As depth starts at 0, points that merely
        // touch or lie apart never set a push.
        if (-d > depth) {
            depth = -d;
            // Bullet's normal points from B toward A, so it is flipped when the capsule is B; push
            // then leads the capsule out in both orders.
            push = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
};
// What a collider near the capsule was when the last move was swept: any change to it may change
// the result.
struct NearObject {
    const btCollisionObject* object;
    const btCollisionShape* shape;
    btTransform pose;
    btVector3 aabbMin, aabbMax;
    int group, mask, collisionFlags;

    // Exact float comparison on purpose of strictness: the slightest change counts as a difference
    // and costs no more than a fresh sweep.
    bool operator==(const NearObject& o) const {
        return object == o.object && shape == o.shape && pose == o.pose && aabbMin == o.aabbMin &&
               aabbMax == o.aabbMax && group == o.group && mask == o.mask &&
               collisionFlags == o.collisionFlags;
    }
};

struct NearCollector final : btBroadphaseAabbCallback {
    const btCollisionObject* self;
    std::vector<NearObject>& out;
    NearCollector(const btCollisionObject* s, std::vector<NearObject>& o) : self(s), out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The capsule itself is left out because its own pose changes with each placement; Memo
        // compares its start, object and shape separately.
        if (o == self) return true;
        out.push_back({o, o->getCollisionShape(), o->getWorldTransform(), proxy->m_aabbMin, proxy->m_aabbMax,
                       proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask, o->getCollisionFlags()});
        return true;
    }
};
}  // namespace

// The fields from start to skinWidth, with near, are the key; end and flags are the result. object
// and shape serve only as identities to compare. scratch is kept here so that Repeat can reuse its
// storage.
struct CharacterController::Memo {
    Vector3 start{0}, motion{0};
    bool allowStep = false;
    uint32_t mask = 0;
    const btCollisionObject* object = nullptr;
    const btCollisionShape* shape = nullptr;
    float slopeLimit = 0, stepOffset = 0, skinWidth = 0;
    std::vector<NearObject> near;
    Vector3 end{0};
    int flags = 0;
    std::vector<NearObject> scratch;
};

// Defined here, where Memo is complete, because destroying a unique_ptr<Memo> needs the full type.
CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

namespace {
// Everything a move from `start` by `motion` can touch: the capsule's box there grown by the
// motion, the step and the skin, with room for the probes past a ledge.
void CollectNear(btCollisionWorld& world, const btCollisionShape& shape, const btCollisionObject* self,
                 const Vector3& start, const Vector3& motion, float reach, std::vector<NearObject>& out) {
    out.clear();
    btVector3 lo, hi;
    shape.getAabb(btTransform(btQuaternion::getIdentity(), ToBt(start)), lo, hi);
    const btVector3 grow(reach, reach, reach);
    const btVector3 m = ToBt(motion);
    // Makes the box cover both the start and the end of the motion: a motion of -2 along x lowers
    // lo.x by 2 and leaves hi.x alone.
    lo.setMin(lo + m);
    hi.setMax(hi + m);
    lo -= grow;
    hi += grow;
    NearCollector cb(self, out);
    world.getBroadphase()->aabbTest(lo, hi, cb);
    // The lists are compared element by element, so their order must not depend on how the
    // broadphase happens to walk its objects.
    std::sort(out.begin(), out.end(),
              [](const NearObject& a, const NearObject& b) { return a.object < b.object; });
}
}  // namespace

// Compares the cheap inputs first and queries the broadphase only when they all match. The start
// must equal the remembered start, which is typical of a capsule whose last move left it in place.
const CharacterController::Memo* CharacterController::Repeat(const Vector3& start, const Vector3& motion,
                                                             bool allowStep, uint32_t mask) {
    Memo* m = memo_.get();
    if (!m || m->start != start || m->motion != motion || m->allowStep != allowStep || m->mask != mask ||
        m->object != object_.get() || m->shape != shape_.get() || m->slopeLimit != slopeLimit ||
        m->stepOffset != stepOffset || m->skinWidth != skinWidth)
        return nullptr;
    // The reach must be computed exactly as in Remember, or the two lists would cover different
    // boxes. With the default settings it is 0.3 + 0.08 + 0.25 = 0.63 m.
    CollectNear(world_->impl().world, *shape_, object_.get(), start, motion,
                std::max(stepOffset, 0.f) + std::max(skinWidth, 0.f) + 0.25f, m->scratch);
    return m->scratch == m->near ? m : nullptr;
}

void CharacterController::Remember(const Vector3& start, const Vector3& motion, bool allowStep, uint32_t mask,
                                   const Vector3& end, int flags) {
    if (!memo_) memo_ = std::make_unique<Memo>();
    Memo& m = *memo_;
    m.start = start;
    m.motion = motion;
    m.allowStep = allowStep;
    m.mask = mask;
    m.object = object_.get();
    m.shape = shape_.get();
    m.slopeLimit = slopeLimit;
    m.stepOffset = stepOffset;
    m.skinWidth = skinWidth;
    m.end = end;
    m.flags = flags;
    CollectNear(world_->impl().world, *shape_, object_.get(), start, motion,
                std::max(stepOffset, 0.f) + std::max(skinWidth, 0.f) + 0.25f, m.near);
}

// Sweeps of this controller's capsule through the world.
struct CharacterController::Pass {
    const PhysicsWorld::Impl& impl;
    const btConvexShape& shape;
    const btCollisionObject* self;
    uint32_t mask;
    float skin;

    // Moves `p` along `dir` by up to `dist`, staying `skin` short of the first surface on the way;
    // returns the distance travelled. `hit` tells whether a surface limited or touched the move.
    float Straight(Vector3& p, const Vector3& dir, float dist, bool& hit, Vector3& normal) const {
        Vector3 unused;
        return Straight(p, dir, dist, hit, normal, unused);
    }
    // When nothing is hit, or dist is too small to sweep, normal and point keep their old values,
    // so callers must check hit first.
    float Straight(Vector3& p, const Vector3& dir, float dist, bool& hit, Vector3& normal,
                   Vector3& point) const {
        hit = false;
        if (dist <= kTiny) return 0;
        // Reach skin further than asked so that we never end closer than skin to a surface.
        float reach = dist + skin;
        ClosestSweepCallback cb(mask, false, false, self);
        btTransform from(btQuaternion::getIdentity(), ToBt(p));
        btTransform to(btQuaternion::getIdentity(), ToBt(p + dir * reach));
        if (!impl.Sweep(shape, from, to, cb)) {
            p += dir * dist;
            return dist;
        }
        // For dist 1 and skin 0.08 the sweep covers 1.08; a hit at fraction 0.5 lies at 0.54 and
        // allows 0.46 of travel. A surface already nearer than skin gives a negative value,
        // clamped to 0 so the capsule never backs off.
        float travel = std::clamp(cb.m_closestHitFraction * reach - skin, 0.f, dist);
        p += dir * travel;
        hit = true;
        point = ToGlm(cb.point);
        Vector3 n = ToGlm(cb.normal);
        float len = glm::length(n);
        // A degenerate normal is replaced by one squarely facing the motion, which keeps the
        // callers' slope tests and slides free of a division by zero.
        normal = len > kTiny ? n / len : -dir;
        return travel;
    }
    // Whether the ground just past `contact` (seen from the capsule's centre) is walkable.
    bool WalkableBeyond(const Vector3& center, const Vector3& contact, float cosLimit) const;
};

// On the edge of a step the round end of the capsule gets a slanted normal although the top is
// flat. A short ray 2 cm further out, from 5 cm above the contact to 5 cm below, reads the slope
// of the top itself.
bool CharacterController::Pass::WalkableBeyond(const Vector3& center, const Vector3& contact,
                                               float cosLimit) const {
    Vector3 out(contact.x - center.x, 0, contact.z - center.z);
    float len = glm::length(out);
    // A contact straight below the centre gives no outward direction to probe.
    if (len < 1e-4f) return false;
    Vector3 probe = contact + out / len * 0.02f + Vector3(0, 0.05f, 0);
    ClosestRayCallback cb(mask, false);
    impl.world.rayTest(ToBt(probe), ToBt(probe - Vector3(0, 0.1f, 0)), cb);
    if (!cb.m_collisionObject) return false;
    return cb.normal.normalized().y() >= cosLimit;
}

void CharacterController::SetCenter(const Vector3& c) {
    ApplyShapeChange([&] { center_ = c; });
}

void CharacterController::SetRadius(float r) {
    // Written as a negation so that NaN is rejected too.
    if (!(r > 0)) throw std::invalid_argument("character controller radius must be positive");
    ApplyShapeChange([&] { radius_ = r; });
}

void CharacterController::SetHeight(float h) {
    if (!(h >= 0)) throw std::invalid_argument("character controller height must not be negative");
    ApplyShapeChange([&] { height_ = h; });
}

void CharacterController::Configure(ConfigReader& reader) {
    Collider::Configure(reader);
    reader.Field("center", center_);
    reader.Field("radius", radius_);
    reader.Field("height", height_);
    reader.Field("slopeLimit", slopeLimit);
    reader.Field("stepOffset", stepOffset);
    reader.Field("skinWidth", skinWidth);
    reader.Field("minMoveDistance", minMoveDistance);
    if (!(radius_ > 0)) reader.Fail("radius", "must be positive");
    if (!(height_ >= 0)) reader.Fail("height", "must not be negative");
    if (!(slopeLimit >= 0 && slopeLimit <= 180)) reader.Fail("slopeLimit", "must be 0..180 degrees");
    if (!(stepOffset >= 0)) reader.Fail("stepOffset", "must not be negative");
    if (!(skinWidth >= 0)) reader.Fail("skinWidth", "must not be negative");
}

// Bullet's capsule height excludes the end caps, so both radii are taken off: radius 0.5 and
// height 2 give a cylinder of 1. With a scale of 2 along x the radius becomes 1, the cylinder 0
// and the shape a sphere.
std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vector3& scale) {
    float r = radius_ * std::max(std::abs(scale.x), std::abs(scale.z));
    float h = height_ * std::abs(scale.y);
    return std::make_unique<btCapsuleShape>(r, std::max(0.f, h - 2 * r));
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    Transform& t = transform();
    float dt = Time::deltaTime();
    Vector3 before = t.GetPosition();
    // Outside the physics world the motion is applied whole, without collision, and the controller
    // counts as not grounded.
    if (!world_ || !object_) {
        t.SetPosition(before + motion);
        velocity_ = dt > 0 ? motion / dt : Vector3(0);
        flags_ = kCollidedNone;
        return flags_;
    }
    // The old flags are kept, so a grounded controller stays grounded through a tiny or zero
    // motion.
    if (glm::length(motion) < minMoveDistance) {
        velocity_ = Vector3(0);
        return flags_;
    }
    Vector3 offset = t.GetRotation() * (center_ * t.GetLossyScale());
    Vector3 p = before + offset;
    auto mask = static_cast<uint32_t>(world_->LayerCollisionMask(gameObject().layer()));
    bool sideways = motion.x * motion.x + motion.z * motion.z > kTiny;
    // isGrounded still reports the previous Move here; flags_ must not be overwritten before this
    // line.
    const bool allowStep = isGrounded() && stepOffset > 0 && sideways;
    // Taken before the overlap push below, because the next call's Repeat also compares its
    // position before any push.
    const Vector3 start = p;
    if (const Memo* m = Repeat(start, motion, allowStep, mask)) {
        PlaceAt(m->end);
        velocity_ = dt > 0 ? (t.GetPosition() - before) / dt : Vector3(0);
        flags_ = static_cast<CollisionFlags>(m->flags);
        return flags_;
    }

    // Out of anything that moved into us since the last move.
    for (int i = 0; i < 4; ++i) {
        // contactTest reads the pose from the object, so each round must write the corrected p
        // before testing. A round resolves only the deepest overlap, hence up to four.
        object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(p)));
        PenetrationCallback cb(mask, object_.get());
        world_->impl().world.contactTest(object_.get(), cb);
        if (cb.depth <= 1e-4f) break;
        // The extra millimetre leaves a small gap: a depth of 0.05 moves the capsule by 0.051, so
        // the same surface is not found again.
        p += ToGlm(cb.push) * static_cast<float>(cb.depth + 1e-3f);
    }

    int flags = 0;
    p = MoveCapsule(p, motion, allowStep, flags);
    PlaceAt(p);
    Remember(start, motion, allowStep, mask, p, flags);
    velocity_ = dt > 0 ? (t.GetPosition() - before) / dt : Vector3(0);
    flags_ = static_cast<CollisionFlags>(flags);
    return flags_;
}

Vector3 CharacterController::MoveCapsule(const Vector3& start, const Vector3& motion, bool allowStep,
                                         int& flags) {
    Pass pass{world_->impl(), static_cast<const btConvexShape&>(*shape_), object_.get(),
              static_cast<uint32_t>(world_->LayerCollisionMask(gameObject().layer())),
              std::max(0.f, skinWidth)};
    // For a unit normal, n.y is the cosine of the slope. At 45 degrees the limit is about 0.707,
    // so n.y = 0.8 (about 37 degrees) is walkable.
    float cosLimit = std::cos(slopeLimit * math::kDeg2Rad);
    int f = 0;
    Vector3 p = start;
    bool hit = false;
    Vector3 n(0);

    float up = std::max(motion.y, 0.f);
    float down = std::max(-motion.y, 0.f);
    float step = allowStep ? stepOffset : 0.f;
    float rose = pass.Straight(p, kUpAxis, up + step, hit, n);
    // A ceiling that only shortens the step raise is not reported; it must cut into the upward
    // motion itself.
    if (hit && up > 0 && rose < up - 1e-5f) f |= kCollidedAbove;
    // With up 0.1 and step 0.3, a ceiling that allows 0.25 leaves 0.15 of step, which the down
    // pass has to give back.
    float stepTaken = std::max(0.f, rose - up);

    Vector3 rest(motion.x, 0, motion.z);
    Vector3 first = rest;
    Vector3 lastNormal(0);
    for (int bend = 0; bend < 4; ++bend) {
        float len = glm::length(rest);
        if (len <= kTiny) break;
        Vector3 dir = rest / len;
        float travelled = pass.Straight(p, dir, len, hit, n);
        if (!hit) break;
        if (n.y >= cosLimit)
            f |= kCollidedBelow;
        else if (n.y <= -0.5f)
            f |= kCollidedAbove;
        else
            f |= kCollidedSides;
        // Too steep to walk: slide along it as along a vertical wall.
        Vector3 wall = n;
        // On walkable ground wall keeps its y part, so the slide below turns sideways motion into
        // climbing. A nearly vertical normal has no usable flat part and is kept as it is.
        if (n.y < cosLimit) {
            Vector3 flat(n.x, 0, n.z);
            float fl = glm::length(flat);
            if (fl > 1e-4f) wall = flat / fl;
        }
        rest = dir * (len - travelled);
        // Removes the part of the remainder that runs into the wall. With 0.6 left along x and
        // wall (-0.707, 0, 0.707), rest becomes (0.3, 0, 0.3).
        rest -= wall * glm::dot(rest, wall);
        if (bend > 0 && glm::dot(rest, lastNormal) < 0) {
            // In a corner: only the crease of the two surfaces is left.
            Vector3 crease = glm::cross(lastNormal, wall);
            float cl = glm::length(crease);
            // Two upright walls have a vertical crease, onto which horizontal motion projects to
            // zero, so the capsule stops in the corner instead of bouncing between them.
            rest = cl > 1e-4f ? crease / cl * glm::dot(rest, crease / cl) : Vector3(0);
        }
        // Ends the slide when nothing is left, as after a head-on hit, or when it would turn back
        // against the requested direction.
        if (glm::dot(rest, first) <= 0) break;
        lastNormal = wall;
    }

    // The raise is taken back even if no step was met: 0.3 of raise with 0.02 of fall sweeps down
    // 0.32.
    float drop = down + stepTaken;
    if (drop > 0) {
        Vector3 contact(0);
        pass.Straight(p, -kUpAxis, drop, hit, n, contact);
        if (hit) {
            // slopeLimit plays no part here: any surface facing upward counts as ground.
            f |= n.y > 1e-3f ? kCollidedBelow : kCollidedSides;
            // A step is taken onto ground at most stepOffset above our feet, and onto ground we can
            // stand on (or the edge of such a top); anything else is replayed as a plain move.
            if (stepTaken > 0 && p.y > start.y + 1e-4f) {
                auto& capsule = static_cast<const btCapsuleShape&>(*shape_);
                // The feet are the lowest point of the capsule at the start, already skinWidth
                // above the floor. With the defaults, a ledge 0.4 above the floor is 0.32 above
                // the feet and too high, while one of 0.35 passes.
                float feet = start.y - capsule.getHalfHeight() - capsule.getRadius();
                bool tooHigh = contact.y - feet > stepOffset + 1e-3f;
                bool tooSteep = n.y < cosLimit && !pass.WalkableBeyond(p, contact, cosLimit);
                // The replay starts from the original position, and the flags gathered in f are
                // dropped with this attempt. It has no step to take, so it cannot replay again.
                if (tooHigh || tooSteep) return MoveCapsule(start, motion, false, flags);
            }
        }
    }
    flags |= f;
    return p;
}

// Needs world_ and object_, which Move has checked. The offset is the one Move added, so the
// object's origin lands where the capsule centre requires.
void CharacterController::PlaceAt(const Vector3& capsuleCenter) {
    Transform& t = transform();
    Vector3 offset = t.GetRotation() * (center_ * t.GetLossyScale());
    t.SetPosition(capsuleCenter - offset);
    object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(capsuleCenter)));
    // Refreshes the broadphase box at once, so queries made before the next physics step find the
    // capsule in its new place.
    world_->impl().world.updateSingleAabb(object_.get());
    syncedPose_ = t.LocalToWorldMatrix();
    syncedVersion_ = 0;
}

// The y of speed is ignored. On the ground the fall restarts but still gains one frame of gravity,
// which presses the capsule down and renews the ground contact: at dt 0.02 that is -0.196 m/s, or
// about 4 mm.
bool CharacterController::SimpleMove(const Vector3& speed) {
    float dt = Time::deltaTime();
    float g = world_ ? world_->gravity().y : -9.81f;
    if (isGrounded()) fallSpeed_ = 0;
    fallSpeed_ += g * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    return isGrounded();
}

}  // namespace engine
