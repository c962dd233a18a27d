#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/registry.h"

namespace md {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
// A particle that bounces is put back this far in front of the surface it hit, so its next
// segment does not start inside it.
constexpr float kSurfaceGap = 0.001f;

// Whether an object may still hear callbacks: in the hierarchy and not about to be destroyed.
bool listening(const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroyRequested()) return false;
    return true;
}

// Calls onParticleCollision(other) on the enabled components of `to`, while both exist.
void tell(const Handle<GameObject>& to, const Handle<GameObject>& other) {
    if (!to || !other || !listening(*to)) return;
    for (size_t i = 0; to && other && i < to->components().size(); ++i) {
        Component* c = to->components()[i].get();
        if (c->isActiveAndEnabled()) c->onParticleCollision(*other);
    }
}

}  // namespace

ParticleSystem::~ParticleSystem() {
    if (world_) world_->remove(*this);
}

std::vector<ParticleSystem*> ParticleSystem::allIn(const GameObject& object, bool includeInactive) {
    return object.getAllInChildren<ParticleSystem>(includeInactive);
}

void ParticleSystem::play() {
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    owed_ = 0;
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::stopAndClear() {
    stop();
    clear();
}

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    // Where the object is, worked out through its parents once for the whole batch.
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rotation = t.rotation();
    for (int i = 0; i < count; ++i) emitOne(origin, rotation);
}

void ParticleSystem::awake() {
    // A source of its own, seeded from the engine's, so particles neither shift nor follow the
    // random numbers the scripts draw.
    random_.setSeed(engine().random().nextBits());
}

void ParticleSystem::onEnable() {
    world_ = engine().subsystem<ParticleWorld>();
    if (world_) world_->add(*this);
    if (playOnAwake_) play();
}

void ParticleSystem::onDisable() {
    if (world_) world_->remove(*this);
}

// ---- one update ---------------------------------------------------------------------------------

void ParticleSystem::step(float dt, PhysicsWorld* physics) {
    ownBody_ = gameObject().getInParent<Rigidbody>();
    advanceEmission(dt);
    move(dt, physics);
    reportHits();
    ownBody_ = nullptr;
}

void ParticleSystem::advanceEmission(float dt) {
    if (!emitting_) return;
    const float duration = std::max(duration_, 1e-3f);
    const float from = cycleTime_;
    const float to = from + dt;
    // The rate runs across the end of a looping cycle, but stops at the end of the last one.
    const float emittingFor = looping_ ? dt : std::max(0.0f, std::min(to, duration) - from);
    owed_ += std::max(rateOverTime_, 0.0f) * emittingFor * engine().quality().particleDensity;
    const int due = static_cast<int>(owed_);
    owed_ -= static_cast<float>(due);
    emit(due);
    if (to < duration) {
        emitBurstsBetween(from, to);
        cycleTime_ = to;
        return;
    }
    emitBurstsBetween(from, duration);
    if (!looping_) {
        emitting_ = false;
        cycleTime_ = duration;
        return;
    }
    cycleTime_ = std::fmod(to - duration, duration);
    emitBurstsBetween(0, cycleTime_);
}

// Bursts whose time is in [from, to): each fires once per cycle.
void ParticleSystem::emitBurstsBetween(float from, float to) {
    for (const ParticleBurst& b : bursts_)
        if (b.time >= from && b.time < to)
            emit(static_cast<int>(std::lround(static_cast<float>(b.count) * engine().quality().particleDensity)));
}

void ParticleSystem::emitOne(Vec3 origin, Quat rotation) {
    if (static_cast<int>(particles_.size()) >= maxParticles_) return;
    const float r = std::max(coneRadius_, 0.0f) * std::sqrt(random_.value());
    const float around = random_.range(0.0f, 2 * std::numbers::pi_v<float>);
    Particle p;
    p.position = origin + rotation * Vec3{r * std::cos(around), r * std::sin(around), 0};
    p.velocity = rotation * coneDirection() * startSpeed_;
    p.lifetime = startLifetime_;
    p.size = startSize_;
    particles_.push_back(p);
}

// A direction within the cone about +Z, spread evenly over the cone's cap.
Vec3 ParticleSystem::coneDirection() {
    const float angle = std::clamp(coneAngle_, 0.0f, 180.0f) * kRadiansPerDegree;
    const float cosTheta = 1 - random_.value() * (1 - std::cos(angle));
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random_.range(0.0f, 2 * std::numbers::pi_v<float>);
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

void ParticleSystem::move(float dt, PhysicsWorld* physics) {
    const Vec3 gravity = (physics ? physics->gravity() : Vec3{0, PhysicsWorld::kDefaultGravity, 0}) * gravityModifier_;
    const Vec3 fall = gravity * dt;
    if (collides_ && physics) return moveTestingHits(dt, fall, *physics);
    // The common case, and the hot one (a level's snow, smoke): first every particle moves in
    // place, a loop of plain arithmetic with no branch; then, only when some life ended, the
    // survivors close up. Copying each particle out and back in one loop made the processor wait
    // on its own stores for every particle. The arithmetic and its order are as before.
    bool someEnded = false;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
        someEnded |= p.age >= p.lifetime;
    }
    if (someEnded)
        particles_.erase(
            std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
            particles_.end());
}

void ParticleSystem::moveTestingHits(float dt, Vec3 fall, PhysicsWorld& physics) {
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += fall;
        const Vec3 to = p.position + p.velocity * dt;
        if (strikes(p, to, physics)) {
            if (killOnHit_) continue;
        } else {
            p.position = to;
        }
        particles_[kept++] = p;
    }
    particles_.resize(kept);
}

// Tests the particle's path to `to`; on a hit remembers the struck object and, for a particle
// that survives hits, puts it at the surface and bounces it.
bool ParticleSystem::strikes(Particle& p, Vec3 to, PhysicsWorld& physics) {
    const Vec3 path = to - p.position;
    const float length = path.length();
    if (!(length > 0)) return false;
    const QueryTriggers triggers = hitTriggers_ ? QueryTriggers::Collide : QueryTriggers::Ignore;
    RaycastHit hit;
    const bool found = collisionRadius_ > 0 ? physics.spherecast(p.position, collisionRadius_, path, length, hit,
                                                                 collidesWith_, triggers)
                                            : physics.raycast(p.position, path, length, hit, collidesWith_, triggers);
    if (!found) return false;
    GameObject* struck = hit.gameObject();
    // Its own colliders (a water cannon on a truck) are not in the way of its particles.
    if (struck == &gameObject() || (ownBody_ && hit.rigidbody == ownBody_)) return false;
    remember(*struck);
    if (!killOnHit_) {
        const Vec3 n = hit.normal;
        const Vec3 v = p.velocity;
        p.velocity = (v - n * (2 * dot(v, n))) * std::clamp(bounce_, 0.0f, 1.0f);
        p.position = p.position + path.normalized() * hit.distance + n * kSurfaceGap;
    }
    return true;
}

void ParticleSystem::remember(GameObject& struck) {
    for (const Handle<GameObject>& h : struck_)
        if (h.get() == &struck) return;
    struck_.emplace_back(&struck);
}

// Once per struck object: the system's scripts with the struck object, and the struck object's
// scripts with the system's object.
void ParticleSystem::reportHits() {
    if (struck_.empty()) return;
    std::vector<Handle<GameObject>> struck;
    struck.swap(struck_);
    if (!reportHits_) return;
    const Handle<GameObject> self(&gameObject());
    for (const Handle<GameObject>& other : struck) {
        tell(self, other);
        tell(other, self);
    }
}

// ---- the dump and the registry -------------------------------------------------------------------

void ParticleSystem::describe(nlohmann::json& out) const {
    out["playing"] = isPlaying();
    out["emitting"] = emitting_;
    out["particleCount"] = particleCount();
    out["cycleTime"] = cycleTime_;
}

void ParticleSystem::reflect(Reflector<ParticleSystem>& r) {
    r.field<&ParticleSystem::duration_>("duration")
        .field<&ParticleSystem::looping_>("looping")
        .field<&ParticleSystem::playOnAwake_>("playOnAwake")
        .field<&ParticleSystem::startLifetime_>("startLifetime")
        .field<&ParticleSystem::startSpeed_>("startSpeed")
        .field<&ParticleSystem::startSize_>("startSize")
        .field<&ParticleSystem::gravityModifier_>("gravityModifier")
        .field<&ParticleSystem::maxParticles_>("maxParticles")
        .field<&ParticleSystem::rateOverTime_>("rateOverTime")
        .field<&ParticleSystem::bursts_>("bursts")
        .field<&ParticleSystem::coneAngle_>("coneAngle")
        .field<&ParticleSystem::coneRadius_>("coneRadius")
        .field<&ParticleSystem::collides_>("collides")
        .field<&ParticleSystem::reportHits_>("reportHits")
        .field<&ParticleSystem::collidesWith_>("collidesWith")
        .field<&ParticleSystem::collisionRadius_>("collisionRadius")
        .field<&ParticleSystem::hitTriggers_>("hitTriggers")
        .field<&ParticleSystem::killOnHit_>("killOnHit")
        .field<&ParticleSystem::bounce_>("bounce")
        .op<&ParticleSystem::play>("play")
        .op<&ParticleSystem::stop>("stop")
        .op<&ParticleSystem::stopAndClear>("stopAndClear")
        .op<&ParticleSystem::setLooping>("setLooping")
        .op<&ParticleSystem::emit>("emit");
}

}  // namespace md
