// The physics step of a level: 100 props and 8 driving cars on a ground of 144 tiles. `Step`
// steps it through PhysicsWorld::fixedStep and, alternating with it, a bare Bullet world built
// from the same description (shapes, margins, masses, placements, drag, sleeping and fast-motion
// settings, the cars as btRaycastVehicle with the same wheels and tuning); its time is our step's,
// `bullet_us` the bare world's, `ratio` ours / bare. What the ratio prices is our layer: the
// placements read from and written back to the objects, the drag, the layer filter on every
// pair, the filtered wheel rays, and the contact tracking and callbacks to the scripts. The bare
// world is set up as ours sets up Bullet where that changes Bullet's own work: resting bodies keep
// their bounds, and the wheel rays skip their own chassis and use the GJK ray test (Bullet's
// defaults do none of these). Should the two set-ups part, the worlds drift apart and the
// benchmark fails instead of timing two different levels.
//
// The step is called directly, not through Engine::tick, because a frame also samples input and
// runs the update passes, none of which the bare world has. The level is chosen to stay in one
// state while it is measured: 60 props rest on the ground (asleep after the warm-up), 32 balls
// roll along lanes across the tile seams (awake, touching the ground, each with a script that
// hears its collisions), 8 crates spin in the air without gravity, and the cars drive circles.
// `EngineOnly` and `BulletOnly` step one side alone, for a profiler.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench/bench_support.h"
#include "engine/core/behaviour.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/setup/engine_setup.h"

namespace md::bench {
namespace {

constexpr float kStep = 0.02f;  // the engine's fixed step
// Five seconds: the resting props settle and fall asleep before the measured steps begin.
constexpr int kWarmupSteps = 250;
// Forty seconds of simulation; a fixed count, so every repetition measures the same steps.
constexpr int kMeasuredSteps = 2000;
// Metres a prop may stray from its twin in the other world by the end (they end in the same
// places, but the order in which each world meets its pairs may move the last bits). The cars are
// compared by their mean speed instead: a lap adds up the last bits of every wheel ray's answer,
// so each car soon runs its circle a little ahead of or behind its twin.
constexpr double kMostPropDrift = 0.1;
constexpr double kMostSpeedDifference = 0.1;  // relative
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

// ---- the level, as both worlds build it ---------------------------------------------------------

struct PropSpec {
    bool sphere = false;
    Vec3 half;         // box
    float radius = 0;  // sphere
    float mass = 1;
    Vec3 position;
    Quat rotation;
    Vec3 velocity;
    Vec3 angularVelocity;
    bool gravity = true;
    float drag = 0;
    float angularDrag = 0.05f;  // Rigidbody's default
    bool listens = false;       // has a script that counts its collisions
};

struct CarSpec {
    Vec3 half{0.9f, 0.3f, 2.1f};
    float mass = 1200;
    float drag = 0.3f;  // holds the car to a steady speed on its circle
    float angularDrag = 0.05f;
    Vec3 position;
    std::array<WheelSettings, 4> wheels;
    float rearEngineForce = 1000;  // newtons per rear wheel
    float frontSteering = 15;      // degrees, to the right
};

struct TileSpec {
    Vec3 half;
    Vec3 position;
};

struct LevelSpec {
    std::vector<TileSpec> ground;
    std::vector<PropSpec> props;
    std::vector<CarSpec> cars;
};

void addGround(LevelSpec& level) {
    for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 12; ++k)
            level.ground.push_back(
                {{10, 0.5f, 10},
                 {-110.0f + 20.0f * static_cast<float>(i), -0.5f, -110.0f + 20.0f * static_cast<float>(k)}});
}

void addRestingProps(LevelSpec& level) {
    for (int i = 0; i < 60; ++i) {
        PropSpec p;
        p.sphere = i % 3 == 2;
        p.mass = 10.0f + 5.0f * static_cast<float>(i % 7);
        const float x = -22.0f + 4.0f * static_cast<float>(i % 12), z = -100.0f + 4.0f * static_cast<float>(i / 12);
        if (p.sphere) {
            p.radius = 0.3f + 0.05f * static_cast<float>(i % 4);
            p.position = {x, p.radius, z};
        } else {
            p.half = {0.3f + 0.05f * static_cast<float>(i % 5), 0.25f + 0.05f * static_cast<float>(i % 3),
                      0.3f + 0.05f * static_cast<float>(i % 4)};
            p.position = {x, p.half.y, z};
            p.rotation = Quat::angleAxis(17.0f * static_cast<float>(i), Vec3::up());
        }
        level.props.push_back(p);
    }
}

void addRollingBalls(LevelSpec& level) {
    constexpr float kRadius = 0.4f, kSpeed = 3;
    for (int i = 0; i < 32; ++i) {
        PropSpec p;
        p.sphere = true;
        p.radius = kRadius;
        p.mass = 20;
        p.position = {-110, kRadius, -60.0f + 2.5f * static_cast<float>(i)};
        p.velocity = {kSpeed, 0, 0};
        p.angularVelocity = {0, 0, -kSpeed / kRadius};  // rolling, not sliding
        p.listens = true;
        level.props.push_back(p);
    }
}

void addFloatingCrates(LevelSpec& level) {
    for (int i = 0; i < 8; ++i) {
        PropSpec p;
        p.half = {0.5f, 0.5f, 0.5f};
        p.mass = 30;
        p.position = {-70.0f + 20.0f * static_cast<float>(i), 4, 100};
        p.angularVelocity = {0.2f, 1.0f, 0.3f};
        p.gravity = false;
        p.angularDrag = 0;
        level.props.push_back(p);
    }
}

// Each car starts one turning radius left of its circle's centre, facing +Z: 2.8 m between the
// axles over tan 15 degrees of steering.
void addCars(LevelSpec& level) {
    constexpr float kTurningRadius = 10.5f;
    for (int i = 0; i < 8; ++i) {
        CarSpec c;
        c.position = {-87.5f + 25.0f * static_cast<float>(i) - kTurningRadius, 1, 60};
        int w = 0;
        for (Vec3 at : {Vec3{-0.85f, 0, 1.4f}, Vec3{0.85f, 0, 1.4f}, Vec3{-0.85f, 0, -1.4f}, Vec3{0.85f, 0, -1.4f}}) {
            c.wheels[static_cast<size_t>(w)].connectionPoint = at;
            c.wheels[static_cast<size_t>(w++)].front = at.z > 0;
        }
        level.cars.push_back(c);
    }
}

LevelSpec makeLevel() {
    LevelSpec level;
    addGround(level);
    addRestingProps(level);
    addRollingBalls(level);
    addFloatingCrates(level);
    addCars(level);
    return level;
}

// ---- our side -----------------------------------------------------------------------------------

struct ContactCounter : Behaviour {
    uint64_t events = 0;
    void onCollisionEnter(const Collision&) override { ++events; }
    void onCollisionExit(const Collision&) override { ++events; }
};

void registerClasses(Registry& r) {
    registerEngineClasses(r);
    r.add<ContactCounter>("BenchContactCounter");
}

class EngineLevel {
public:
    explicit EngineLevel(const LevelSpec& level) : bench_(registerClasses) {
        bench_->addSubsystem(std::make_unique<PhysicsWorld>(bench_.engine()));
        physics_ = bench_->subsystem<PhysicsWorld>();
        for (const TileSpec& t : level.ground) {
            GameObject& o = bench_->createObject("Ground");
            o.transform().setPosition(t.position);
            o.addComponent<BoxCollider>().setSize(t.half * 2);
        }
        for (const PropSpec& p : level.props) addProp(p);
        for (const CarSpec& c : level.cars) addCar(c);
    }

    void step() { physics_->fixedStep(kStep); }
    int awake() const { return physics_->awakeBodyCount(); }
    uint64_t contactEvents() const {
        uint64_t n = 0;
        for (const ContactCounter* c : listeners_) n += c->events;
        return n;
    }
    // Props first, then the cars' chassis, in the order of the level's description.
    Vec3 position(size_t body) const { return bodies_[body]->transform().position(); }
    const std::vector<RaycastVehicle*>& cars() const { return cars_; }
    double meanCarSpeed() const {
        double sum = 0;
        for (const RaycastVehicle* car : cars_) sum += car->forwardSpeed();
        return sum / static_cast<double>(cars_.size());
    }

private:
    void addProp(const PropSpec& p) {
        GameObject& o = bench_->createObject("Prop");
        o.transform().setPosition(p.position);
        o.transform().setRotation(p.rotation);
        Rigidbody& rb = addBody(o, p.mass, p.drag, p.angularDrag);
        rb.setUseGravity(p.gravity);
        if (p.sphere) o.addComponent<SphereCollider>().setRadius(p.radius);
        else o.addComponent<BoxCollider>().setSize(p.half * 2);
        rb.setVelocity(p.velocity);
        rb.setAngularVelocity(p.angularVelocity);
        if (p.listens) listeners_.push_back(&o.addComponent<ContactCounter>());
    }

    void addCar(const CarSpec& c) {
        GameObject& o = bench_->createObject("Car");
        o.transform().setPosition(c.position);
        addBody(o, c.mass, c.drag, c.angularDrag);
        o.addComponent<BoxCollider>().setSize(c.half * 2);
        auto& car = o.addComponent<RaycastVehicle>();
        for (const WheelSettings& w : c.wheels) {
            const int i = car.addWheel(w);
            car.setEngineForce(i, w.front ? 0 : c.rearEngineForce);
            car.setSteering(i, w.front ? c.frontSteering : 0);
        }
        cars_.push_back(&car);
    }

    Rigidbody& addBody(GameObject& o, float mass, float drag, float angularDrag) {
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.setMass(mass);
        rb.setDrag(drag);
        rb.setAngularDrag(angularDrag);
        bodies_.push_back(&rb);
        return rb;
    }

    BenchEngine bench_;
    PhysicsWorld* physics_ = nullptr;
    std::vector<Rigidbody*> bodies_;
    std::vector<ContactCounter*> listeners_;
    std::vector<RaycastVehicle*> cars_;
};

// ---- the bare Bullet side -----------------------------------------------------------------------

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }

// Bullet's damping keeps (1 - d)^dt of the velocity each step; this d keeps what our drag
// keeps, 1 / (1 + drag * dt).
btScalar dampingFor(float drag) { return 1 - std::pow(1 + drag * kStep, -1 / kStep); }

// Bullet's default wheel rays also test the chassis they start inside, and with its default ray
// test; ours skip the chassis and use the GJK ray test, and so does this one, so that both worlds
// cast the same rays.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        SkipChassis ray(from, to, chassis_);
        world_.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

private:
    struct SkipChassis : btCollisionWorld::ClosestRayResultCallback {
        SkipChassis(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
            : ClosestRayResultCallback(from, to), skip(chassis) {
            m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxy->m_clientObject != &skip && ClosestRayResultCallback::needsCollision(proxy);
        }
        const btCollisionObject& skip;
    };

    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
};

class BareLevel {
public:
    explicit BareLevel(const LevelSpec& level)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        world_.setGravity(btVector3(0, PhysicsWorld::kDefaultGravity, 0));
        // As ours: resting and static objects keep their bounds, so neither side redoes them.
        world_.setForceUpdateAllAabbs(false);
        for (const TileSpec& t : level.ground)
            addBody(box(t.half), 0, btTransform(btQuaternion::getIdentity(), bt(t.position)));
        for (const PropSpec& p : level.props) addProp(p);
        for (const CarSpec& c : level.cars) addCar(c);
    }
    ~BareLevel() {
        for (auto& v : cars_) world_.removeAction(v.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
    }
    BareLevel(const BareLevel&) = delete;
    BareLevel& operator=(const BareLevel&) = delete;

    void step() { world_.stepSimulation(kStep, 0, kStep); }
    int awake() const {
        int n = 0;
        for (const btRigidBody* b : dynamic_)
            if (b->isActive()) ++n;
        return n;
    }
    // The contact load: pairs whose bounds overlap, and the points Bullet keeps for them.
    int manifolds() const { return dispatcher_.getNumManifolds(); }
    int contactPoints() const {
        int n = 0;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i)
            n += dispatcher_.getManifoldByIndexInternal(i)->getNumContacts();
        return n;
    }
    Vec3 position(size_t body) const {
        const btVector3& p = dynamic_[body]->getWorldTransform().getOrigin();
        return {p.x(), p.y(), p.z()};
    }
    const std::vector<std::unique_ptr<btRaycastVehicle>>& cars() const { return cars_; }
    double meanCarSpeed() const {
        double sum = 0;
        for (const auto& car : cars_) sum += car->getCurrentSpeedKmHour() / 3.6;
        return sum / static_cast<double>(cars_.size());
    }

private:
    // Our box colliders keep a thinner margin on thin boxes, so that their outer size stays.
    btCollisionShape* box(Vec3 half) {
        auto shape = std::make_unique<btBoxShape>(bt(half));
        shape->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
        shapes_.push_back(std::move(shape));
        return shapes_.back().get();
    }
    btCollisionShape* sphere(float radius) {
        shapes_.push_back(std::make_unique<btSphereShape>(radius));
        return shapes_.back().get();
    }

    btRigidBody& addBody(btCollisionShape* shape, float mass, const btTransform& place, bool gravity = true) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = place;
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& body = *bodies_.back();
        if (mass > 0) {
            // Our sleeping and fast-motion settings.
            body.setSleepingThresholds(0.4f, 0.5f);
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = (hi - lo) * 0.5f;
            const btScalar smallest = half[half.minAxis()];
            body.setCcdMotionThreshold(smallest);
            body.setCcdSweptSphereRadius(0.8f * smallest);
            if (!gravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            dynamic_.push_back(&body);
        }
        world_.addRigidBody(&body);
        if (!gravity) body.setGravity(btVector3(0, 0, 0));
        return body;
    }

    void addProp(const PropSpec& p) {
        btCollisionShape* shape = p.sphere ? sphere(p.radius) : box(p.half);
        btRigidBody& body = addBody(shape, p.mass, btTransform(bt(p.rotation), bt(p.position)), p.gravity);
        body.setDamping(dampingFor(p.drag), dampingFor(p.angularDrag));
        body.setLinearVelocity(bt(p.velocity));
        body.setAngularVelocity(bt(p.angularVelocity));
    }

    void addCar(const CarSpec& c) {
        btRigidBody& chassis = addBody(box(c.half), c.mass, btTransform(btQuaternion::getIdentity(), bt(c.position)));
        chassis.setDamping(dampingFor(c.drag), dampingFor(c.angularDrag));
        btRaycastVehicle::btVehicleTuning tuning;
        raycasters_.push_back(std::make_unique<WheelRaycaster>(world_, chassis));
        auto car = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycasters_.back().get());
        car->setCoordinateSystem(0, 1, 2);
        for (const WheelSettings& w : c.wheels) {
            tuning.m_suspensionStiffness = w.suspensionStiffness;
            tuning.m_suspensionCompression = w.compressionDamping;
            tuning.m_suspensionDamping = w.relaxationDamping;
            tuning.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100;
            tuning.m_maxSuspensionForce = w.maxSuspensionForce;
            tuning.m_frictionSlip = w.frictionSlip;
            btWheelInfo& info = car->addWheel(bt(w.connectionPoint), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                              w.suspensionRestLength, w.radius, tuning, w.front);
            info.m_rollInfluence = w.rollInfluence;
            const int i = car->getNumWheels() - 1;
            car->applyEngineForce(w.front ? 0 : c.rearEngineForce, i);
            car->setSteeringValue(w.front ? c.frontSteering * kRadiansPerDegree : 0, i);
            car->setBrake(0, i);
        }
        car->resetSuspension();
        world_.addAction(car.get());
        cars_.push_back(std::move(car));
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> dynamic_;  // props, then the cars' chassis
    std::vector<std::unique_ptr<WheelRaycaster>> raycasters_;
    std::vector<std::unique_ptr<btRaycastVehicle>> cars_;  // after their raycasters: go first
};

// ---- checks and counters ------------------------------------------------------------------------

// The cars are still on their circles, all wheels down, on both sides: otherwise the two worlds
// no longer step the same level and their times say nothing.
bool carsDriving(const EngineLevel& ours, const BareLevel& bare) {
    for (const RaycastVehicle* car : ours.cars())
        if (car->groundedWheelCount() != 4 || car->forwardSpeed() < 2) return false;
    for (const auto& car : bare.cars()) {
        for (int i = 0; i < car->getNumWheels(); ++i)
            if (!car->getWheelInfo(i).m_raycastInfo.m_isInContact) return false;
        if (car->getCurrentSpeedKmHour() / 3.6f < 2) return false;
    }
    return true;
}

// How far apart the two worlds have drifted: the largest distance between a prop and its twin.
double largestPropDrift(const EngineLevel& ours, const BareLevel& bare, size_t props) {
    double drift = 0;
    for (size_t i = 0; i < props; ++i)
        drift = std::max(drift, static_cast<double>((ours.position(i) - bare.position(i)).length()));
    return drift;
}

void warmUp(EngineLevel* ours, BareLevel* bare) {
    for (int i = 0; i < kWarmupSteps; ++i) {
        if (ours) ours->step();
        if (bare) bare->step();
    }
}

void perStep(benchmark::State& state, const char* name, double total) {
    state.counters[name] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

void Step(benchmark::State& state) {
    const LevelSpec level = makeLevel();
    EngineLevel ours(level);
    BareLevel bare(level);
    warmUp(&ours, &bare);
    PairedTiming timing("engine_us", "bullet_us", 1e6);
    const uint64_t eventsBefore = ours.contactEvents();
    double awakeOurs = 0, awakeBare = 0, speedOurs = 0, speedBare = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        timing.measured(state, [&] {
            const uint64_t before = AllocationCounter::count();
            ours.step();
            allocations += AllocationCounter::count() - before;
        });
        timing.yardstick([&] { bare.step(); });
        awakeOurs += ours.awake();
        awakeBare += bare.awake();
        speedOurs += ours.meanCarSpeed();
        speedBare += bare.meanCarSpeed();
    }
    timing.report(state);
    perStep(state, "awake_engine", awakeOurs);
    perStep(state, "awake_bullet", awakeBare);
    perStep(state, "contacts", static_cast<double>(ours.contactEvents() - eventsBefore));
    perStep(state, "allocs", static_cast<double>(allocations));
    perStep(state, "car_speed_engine", speedOurs);
    perStep(state, "car_speed_bullet", speedBare);
    const double drift = largestPropDrift(ours, bare, level.props.size());
    state.counters["prop_drift_m"] = drift;
    state.counters["manifolds"] = bare.manifolds();
    state.counters["points"] = bare.contactPoints();
    if (!carsDriving(ours, bare)) state.SkipWithError("a car left its circle: the level is not the one measured");
    if (drift > kMostPropDrift) state.SkipWithError("the props of the two worlds drifted apart");
    if (std::abs(speedOurs - speedBare) > kMostSpeedDifference * speedBare)
        state.SkipWithError("the cars of the two worlds drive at different speeds");
}

void EngineOnly(benchmark::State& state) {
    EngineLevel ours(makeLevel());
    warmUp(&ours, nullptr);
    for (auto _ : state) ours.step();
    state.counters["awake"] = ours.awake();
}

void BulletOnly(benchmark::State& state) {
    BareLevel bare(makeLevel());
    warmUp(nullptr, &bare);
    for (auto _ : state) bare.step();
    state.counters["awake"] = bare.awake();
}

BENCHMARK(Step)->Name("Physics/Step")->Iterations(kMeasuredSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineOnly)->Name("Physics/EngineOnly")->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BulletOnly)->Name("Physics/BulletOnly")->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace md::bench
