#pragma once
// A wheeled vehicle on the physics world: the rigid body on the same object is the chassis, and
// each wheel is a ray cast down from its suspension point that holds the chassis up like a
// spring, grips the ground sideways and drives, brakes and steers it. Vehicle packages build on
// this instead of reaching into the physics engine: they add the wheels in code, feed the
// pedals and steering every fixed step, and read the wheels back to place the wheel models.
//
// Axes are the object's own: +X right, +Y up, +Z forward. A positive engine force drives forward,
// a positive steering angle turns to the right. The wheels stand on solid colliders of the
// `groundLayers`, never on triggers or on the vehicle itself.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/layer_mask.h"

namespace md {

template <class T>
class Reflector;
class Collider;
class PhysicsWorld;
struct VehicleRecord;

struct WheelSettings {
    Vec3 connectionPoint;               // top of the suspension, in the object's own axes (metres)
    float radius = 0.35f;               // metres
    float suspensionRestLength = 0.3f;  // metres from the connection point to the wheel centre, unloaded
    float maxSuspensionTravel = 0.3f;   // metres the spring may compress
    float suspensionStiffness = 20;     // spring force per metre of compression, per kilogram of chassis
    float compressionDamping = 4.4f;    // damping while the spring compresses (relative units)
    float relaxationDamping = 2.3f;     // damping while it extends
    float maxSuspensionForce = 60000;   // newtons one spring can give at most
    float frictionSlip = 10.5f;         // grip: above this sideways/forward slip the wheel slides
    float rollInfluence = 0.1f;         // 0: side forces at the ground (rolls over easily), 1: at the centre of mass
    bool front = false;                 // a front wheel (for the package's own use)
};

struct WheelState {
    bool grounded = false;
    Vec3 contactPoint;           // world space, when grounded
    Vec3 contactNormal;          // world space, when grounded
    Collider* ground = nullptr;  // what it stands on; valid until the next physics step
    float suspensionLength = 0;  // metres, now
    float rotation = 0;          // degrees the wheel has turned about its axle
    float skid = 1;              // 1: full grip, towards 0: sliding
    Vec3 position;               // where to draw the wheel (world)
    Quat orientation;            // and how it is turned (steering and rolling)
};

class RaycastVehicle : public Component {
public:
    ~RaycastVehicle() override;

    // Adds a wheel and returns its index; works before or after the vehicle is in the world.
    int addWheel(const WheelSettings& wheel);
    int wheelCount() const { return static_cast<int>(wheels_.size()); }
    const WheelSettings& wheelSettings(int wheel) const { return wheels_[static_cast<size_t>(wheel)]; }

    // Inputs, kept until changed. A change wakes the chassis. Unknown wheel numbers are ignored.
    void setEngineForce(int wheel, float newtons);
    // Newtons the wheel's brake may spend against its rolling (a wheel that drives ignores it).
    void setBrake(int wheel, float newtons);
    void setSteering(int wheel, float degrees);
    float engineForce(int wheel) const;
    float brake(int wheel) const;
    float steering(int wheel) const;

    // The wheel's grip (WheelSettings::frictionSlip), changed while it drives: the ground under
    // it may grip better or worse.
    void setFrictionSlip(int wheel, float slip);
    // What the wheel stood on in the last physics step, or nullptr (cheaper than `wheel`).
    Collider* ground(int wheel) const;

    WheelState wheel(int wheel) const;
    int groundedWheelCount() const;
    // Metres per second along the chassis's forward axis (negative when reversing).
    float forwardSpeed() const;

    LayerMask groundLayers() const { return groundLayers_; }
    void setGroundLayers(LayerMask layers) { groundLayers_ = layers; }
    // In the world, with its chassis body.
    bool isReady() const { return record_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;
    static void reflect(Reflector<RaycastVehicle>& r);

    VehicleRecord* record() const { return record_; }

private:
    friend class BulletWorld;
    struct Inputs {
        float engine = 0, brake = 0, steering = 0;
    };
    bool valid(int wheel) const { return wheel >= 0 && wheel < wheelCount(); }
    void pushInputs(int wheel);

    std::vector<WheelSettings> wheels_;
    std::vector<Inputs> inputs_;
    LayerMask groundLayers_ = LayerMask::everything();
    PhysicsWorld* world_ = nullptr;
    VehicleRecord* record_ = nullptr;
};

}  // namespace md
