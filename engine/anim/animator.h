#pragma once
// An animation controller running on a scene object. The controller (animations/<Name>.json,
// named by the `controller` field) holds the clips, the parameters and the layers of states; the
// animator holds this object's parameter values and, per layer, the current state and its time.
//
// Each frame, after the late updates, the animation system advances every enabled animator by
// deltaTime x speed (so it stands still at time scale 0 or speed 0): events that the step passed
// call operations of this object's components by name, transitions whose conditions hold are
// taken, and every layer's clip is applied to the transforms it keys (later layers win).
//
// Disabling the animator, or its object, pauses it where it is; enabling it goes on from there.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_parameters.h"
#include "engine/anim/controller_ref.h"
#include "engine/anim/layer_player.h"
#include "engine/core/component.h"
#include "engine/registry/registry.h"

namespace md {

class AnimationSystem;

class Animator : public Component {
public:
    ~Animator() override;

    const ControllerRef& controller() const { return controller_; }
    // Starts over with another controller: its defaults, every layer in its default state.
    void setController(ControllerRef controller);

    // Parameters by name. Naming a parameter the controller lacks, or one of another type, logs a
    // warning and changes nothing (getters then give 0 or false). getBool also reads a trigger.
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    // A trigger stays set until a transition that tests it is taken, or until it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // 1 is normal speed; 0 freezes the pose, the events and the transitions; below 0 counts as 0.
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }

    // Starts the state of that name on a layer, at a normalized time of its clip. An unknown
    // state or layer logs a warning and changes nothing.
    void play(std::string_view state, int layer = 0, float normalizedTime = 0);
    int layerCount() const;
    // The current state's name ("" without a controller) and normalized time on a layer.
    std::string currentState(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    bool isInState(std::string_view state, int layer = 0) const { return currentState(layer) == state; }

    // The animation system's step; `dt` is the frame's scaled time.
    void advance(float dt);

    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;

    static void reflect(Reflector<Animator>& r);

private:
    friend class AnimationSystem;

    // Scene events' names for the calls above.
    void Play(const std::string& state) { play(state); }
    void SetTrigger(const std::string& name) { setTrigger(name); }
    void ResetTrigger(const std::string& name) { resetTrigger(name); }
    void SetSpeed(float s) { setSpeed(s); }

    // Builds the run-time state from the controller the first time it is needed, which may be
    // before this animator's own awake (a sibling's onEnable can play a state).
    bool prepare() const;
    int parameter(std::string_view name, ParamType type, const char* call) const;
    // The layer, or nullptr with what is wrong.
    LayerPlayer* layerAt(int layer, std::string& problem) const;
    // Moves every layer on and fires the events passed; false when an event has stopped the step.
    bool stepLayers(double step);
    void fire(const DueEvent& due);
    void applyPose();
    void applyCurve(const AnimCurve& curve, GameObject& target, double t);
    GameObject* target(size_t clip, size_t curve);
    void warn(const std::string& message) const;

    ControllerRef controller_;
    float speed_ = 1;

    // Run-time state, built lazily by prepare().
    mutable bool prepared_ = false;
    mutable AnimatorParameters params_;
    mutable std::vector<LayerPlayer> layers_;
    mutable unsigned generation_ = 0;  // bumped on each rebuild, so an event that swaps controllers is noticed
    // Per clip, per curve: the object the curve keys, found once the clip first plays.
    mutable std::vector<std::vector<Handle<GameObject>>> targets_;
    mutable std::vector<bool> targetsFound_;
    std::vector<DueEvent> due_;
    AnimationSystem* system_ = nullptr;
    int systemSlot_ = -1;
};

}  // namespace md
