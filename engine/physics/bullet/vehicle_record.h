#pragma once
// Engine-private (includes Bullet): a RaycastVehicle's Bullet side, a btRaycastVehicle on the
// chassis body whose wheel rays go through the world's own query filter.
#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/handle.h"
#include "engine/physics/bullet/query_callbacks.h"

namespace md {

class Collider;
class RaycastVehicle;
struct BodyRecord;

// Casts the wheel rays: solid colliders of the vehicle's ground layers, never its own chassis.
// Bullet casts the rays in wheel order once per update, so the n-th ray is wheel n's.
class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btCollisionWorld& world, const RaycastVehicle& vehicle, const btCollisionObject& chassis);
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    void beginUpdate(size_t wheels);
    Collider* ground(size_t wheel) const;
    const RaycastVehicle& vehicle() const { return vehicle_; }

private:
    btCollisionWorld& world_;
    const RaycastVehicle& vehicle_;
    const btCollisionObject& chassis_;
    std::vector<Handle<Collider>> grounds_;
    size_t next_ = 0;
};

class EngineRaycastVehicle : public btRaycastVehicle {
public:
    EngineRaycastVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, VehicleRaycaster& raycaster)
        : btRaycastVehicle(tuning, chassis, &raycaster), raycaster_(raycaster) {}
    // Bullet takes a wheel's brake as the most impulse it may spend stopping the wheel in one
    // update; ours is a force, so it becomes an impulse here, for this update's length.
    void updateVehicle(btScalar step) override;

private:
    VehicleRaycaster& raycaster_;
};

struct VehicleRecord {
    BodyRecord* body = nullptr;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<EngineRaycastVehicle> vehicle;  // declared last: goes first
};

}  // namespace md
