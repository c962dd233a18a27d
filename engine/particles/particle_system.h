#pragma once
// A particle system: emits particles from its object into the world (a jet of water, flames,
// smoke, sparks) and moves them until their lifetime ends. Particles are simulated in world
// space: once emitted they no longer follow the object.
//
// Emission runs in cycles of `duration` seconds: `rateOverTime` particles per second plus the
// `bursts` at their times in each cycle. A looping system starts the next cycle at once; a system
// that is not looping stops emitting after one cycle, and the particles already out finish
// their lives. Particles leave from the object's position (within `coneRadius` of it, across the
// object's forward axis) in a direction inside a cone of `coneAngle` degrees about the object's
// forward axis, at `startSpeed`, and fall with `gravityModifier` times the physics gravity.
//
// With `collides` on, each particle tests the segment it travels in a particle update against
// the scene's solid colliders of the `collidesWith` layers (a sphere of `collisionRadius`, or a
// ray when it is 0); a particle that hits dies there (or bounces, see `killOnHit`). With
// `reportHits` on as well, the scripts of the system's object then hear onParticleCollision with
// each struck object, and the struck object's scripts hear it with the system's object: at most
// once per struck object per particle update, however many particles hit it. Colliders of the
// system's own object or rigid body are never struck.
//
// Particle systems advance in each fixed step, after the physics step and its contacts; one
// particle update is one fixed step.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/math/vec.h"
#include "engine/particles/particle_burst.h"
#include "engine/physics/layer_mask.h"

namespace md {

template <class T>
class Reflector;
class GameObject;
class ParticleWorld;
class PhysicsWorld;
class Rigidbody;

struct Particle {
    Vec3 position;  // world
    Vec3 velocity;  // metres per second, world
    float age = 0;  // seconds since it was emitted
    float lifetime = 0;
    float size = 1;
};

class ParticleSystem : public Component {
public:
    ~ParticleSystem() override;

    // Every particle system of `object` and of its children, the object's own first; inactive
    // children only when asked.
    static std::vector<ParticleSystem*> allIn(const GameObject& object, bool includeInactive = false);

    // Starts a new emission cycle from its beginning, unless one is running.
    void play();
    // Stops emitting; particles already out finish their lives.
    void stop();
    // Stops emitting and removes every particle.
    void stopAndClear();
    void clear() { particles_.clear(); }
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    // Emits `count` particles now, whether playing or not.
    void emit(int count);

    bool looping() const { return looping_; }
    void setLooping(bool on) { looping_ = on; }
    float rateOverTime() const { return rateOverTime_; }
    void setRateOverTime(float perSecond) { rateOverTime_ = perSecond; }
    bool collides() const { return collides_; }
    void setCollides(bool on) { collides_ = on; }
    bool reportsHits() const { return reportHits_; }
    void setReportHits(bool on) { reportHits_ = on; }
    LayerMask collidesWith() const { return collidesWith_; }
    void setCollidesWith(LayerMask layers) { collidesWith_ = layers; }

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current emission cycle.
    float cycleTime() const { return cycleTime_; }

    // One particle update of `dt` seconds, from the engine's particle subsystem.
    void step(float dt, PhysicsWorld* physics);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;
    static void reflect(Reflector<ParticleSystem>& r);

private:
    void advanceEmission(float dt);
    void emitBurstsBetween(float from, float to);
    void emitOne(Vec3 origin, Quat rotation);
    Vec3 coneDirection();
    void move(float dt, PhysicsWorld* physics);
    void moveTestingHits(float dt, Vec3 fall, PhysicsWorld& physics);
    bool strikes(Particle& p, Vec3 to, PhysicsWorld& physics);
    void remember(GameObject& struck);
    void reportHits();

    // Main.
    float duration_ = 5;
    bool looping_ = true;
    bool playOnAwake_ = true;
    float startLifetime_ = 5;
    float startSpeed_ = 5;
    float startSize_ = 1;
    float gravityModifier_ = 0;
    int maxParticles_ = 1000;
    // Emission.
    float rateOverTime_ = 10;
    std::vector<ParticleBurst> bursts_;
    // Shape.
    float coneAngle_ = 25;
    float coneRadius_ = 0;
    // Collision.
    bool collides_ = false;
    bool reportHits_ = false;
    LayerMask collidesWith_ = LayerMask::everything();
    float collisionRadius_ = 0;
    bool hitTriggers_ = false;
    bool killOnHit_ = true;
    float bounce_ = 0.3f;  // the share of speed kept when a particle that survives a hit bounces

    std::vector<Particle> particles_;
    std::vector<Handle<GameObject>> struck_;  // this update's, each once
    const Rigidbody* ownBody_ = nullptr;      // during an update
    ParticleWorld* world_ = nullptr;
    Random random_;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float owed_ = 0;  // the fraction of a particle the rate has built up towards the next one
};

}  // namespace md
