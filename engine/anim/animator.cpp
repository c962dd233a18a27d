/*
 * Plays a controller on one object. Calls that need the layers or parameters go through prepare(),
 * which builds them on first use and again after setController. Each frame advance() has
 * stepLayers move the layers and fire the events they passed, then applyPose write the clips'
 * values to the objects. Event operations and objects being switched on run scripts that can call
 * back into this animator, so both loops compare generation_ after such a call and stop once the
 * state they walk is out of date.
 */
#include "engine/anim/animator.h"

#include <sstream>

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/registry/json_number.h"

namespace md {
namespace {

// The fixed argument of an event, as the receiving operation takes it; false when it does not fit.
bool argFor(ParamKind kind, const nlohmann::json& j, Arg& out) {
    switch (kind) {
        case ParamKind::None: out = std::monostate{}; return j.is_null();
        case ParamKind::Bool:
            if (!j.is_boolean()) return false;
            out = j.get<bool>();
            return true;
        case ParamKind::Int:
            // A JSON 2.0 is stored as a float, so it is refused here although its value is whole.
            if (!j.is_number_integer() || !wholeNumber(j)) return false;
            out = *wholeNumber(j);
            return true;
        case ParamKind::Float:
            if (!floatNumber(j)) return false;
            out = *floatNumber(j);
            return true;
        case ParamKind::String:
            if (!j.is_string()) return false;
            out = j.get<std::string>();
            return true;
        // Nothing in an event's JSON is turned into a scene object, so an event cannot call an
        // operation that takes one.
        case ParamKind::Object: return false;
    }
    return false;
}

std::string seconds(double t) {
    std::ostringstream s;
    s << t << " s";
    return s.str();
}

}  // namespace

Animator::~Animator() {
    // The system's list hands out plain pointers, so the animator must be off it before the next
    // pass. system_ is null if it was never enabled or found no system.
    if (system_) system_->remove(*this);
}

// Only marks the state as out of date. The old layers stay until the next prepare(), and the new
// generation tells a step or pose in progress to stop.
void Animator::setController(ControllerRef controller) {
    controller_ = std::move(controller);
    prepared_ = false;
    ++generation_;
}

bool Animator::prepare() const {
    // Having no controller also counts as prepared: the empty layers_ gives false on each call
    // until setController clears the flag.
    if (prepared_) return !layers_.empty();
    prepared_ = true;
    // The rebuild below replaces layers_ and targets_, which a running loop may be walking, so it
    // has to show as a new generation too.
    ++generation_;
    const AnimatorController* c = controller_.get();
    params_.reset(c);
    layers_.clear();
    targets_.clear();
    targetsFound_.clear();
    if (!c) return false;
    layers_.reserve(c->layers.size());
    for (const AnimLayer& layer : c->layers) layers_.emplace_back(*c, layer);
    targets_.resize(c->clips.size());
    // Targets are looked up when a clip is first applied, so a clip that never plays costs no
    // search and logs no missing paths.
    targetsFound_.assign(c->clips.size(), false);
    return !layers_.empty();
}

void Animator::warn(const std::string& message) const {
    engine().log().warning("Animator on \"" + gameObject().path() + "\": " + message);
}

// ---- parameters ------------------------------------------------------------------------------

int Animator::parameter(std::string_view name, ParamType type, const char* call) const {
    // Scripts set parameters every frame, so the call's text is only put together for a warning.
    auto what = [&] { return std::string(call) + "(\"" + std::string(name) + "\")"; };
    if (!prepare()) {
        warn(what() + ": it has no controller");
        return -1;
    }
    int i = params_.find(name);
    if (i < 0) {
        warn(what() + ": the controller \"" + controller_->name + "\" has no such parameter");
        return -1;
    }
    // setBool and getBool both ask for a Bool, so the call's name tells them apart: getBool may
    // read a trigger, while setBool on one is refused with a warning.
    ParamType declared = params_.declaration(i).type;
    // A trigger reads as a bool: set or not.
    bool readsTrigger =
        type == ParamType::Bool && declared == ParamType::Trigger && std::string_view(call) == "getBool";
    if (declared != type && !readsTrigger) {
        warn(what() + ": the parameter is " + paramTypeName(declared) + ", not " + paramTypeName(type));
        return -1;
    }
    return i;
}

void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameter(name, ParamType::Float, "setFloat"); i >= 0) params_.set(i, value);
}

void Animator::setInteger(std::string_view name, int value) {
    if (int i = parameter(name, ParamType::Int, "setInteger"); i >= 0) params_.set(i, value);
}

void Animator::setBool(std::string_view name, bool value) {
    // Bools and triggers share the numeric store with the other types: 1 when set, 0 when not, and
    // any value but 0 reads as true.
    if (int i = parameter(name, ParamType::Bool, "setBool"); i >= 0) params_.set(i, value ? 1 : 0);
}

void Animator::setTrigger(std::string_view name) {
    if (int i = parameter(name, ParamType::Trigger, "setTrigger"); i >= 0) params_.set(i, 1);
}

void Animator::resetTrigger(std::string_view name) {
    if (int i = parameter(name, ParamType::Trigger, "resetTrigger"); i >= 0) params_.set(i, 0);
}

float Animator::getFloat(std::string_view name) const {
    int i = parameter(name, ParamType::Float, "getFloat");
    return i < 0 ? 0.0f : static_cast<float>(params_.value(i));
}

int Animator::getInteger(std::string_view name) const {
    int i = parameter(name, ParamType::Int, "getInteger");
    return i < 0 ? 0 : static_cast<int>(params_.value(i));
}

bool Animator::getBool(std::string_view name) const {
    int i = parameter(name, ParamType::Bool, "getBool");
    return i >= 0 && params_.value(i) != 0;
}

// Searches directly instead of through parameter(), so an absent name logs nothing and the type
// does not matter.
bool Animator::hasParameter(std::string_view name) const { return prepare() && params_.find(name) >= 0; }

// ---- states ----------------------------------------------------------------------------------

LayerPlayer* Animator::layerAt(int layer, std::string& problem) const {
    if (!prepare()) {
        problem = "it has no controller";
        return nullptr;
    }
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        problem = "the controller \"" + controller_->name + "\" has no layer " + std::to_string(layer) + " (it has " +
                  std::to_string(layers_.size()) + ")";
        return nullptr;
    }
    return &layers_[static_cast<size_t>(layer)];
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    std::string problem;
    LayerPlayer* p = layerAt(layer, problem);
    // A null p means layerAt has already filled in problem. Past the warning below, p is valid and
    // index is at least 0.
    int index = p ? p->layer().stateIndex(state) : -1;
    if (p && index < 0) problem = "the layer \"" + p->layer().name + "\" has no such state";
    if (!problem.empty()) {
        warn("play(\"" + std::string(state) + "\", " + std::to_string(layer) + "): " + problem);
        return;
    }
    p->enter(index, normalizedTime);
}

int Animator::layerCount() const { return prepare() ? static_cast<int>(layers_.size()) : 0; }

std::string Animator::currentState(int layer) const {
    // Unlike play, a query with a layer out of range gives its empty result without a warning.
    if (!prepare() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
    return layers_[static_cast<size_t>(layer)].state().name;
}

float Animator::normalizedTime(int layer) const {
    if (!prepare() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
    return static_cast<float>(layers_[static_cast<size_t>(layer)].normalizedTime());
}

// ---- the step --------------------------------------------------------------------------------

void Animator::advance(float dt) {
    if (!prepare()) return;
    ControllerRef keep = controller_;  // alive until the step ends, even if an event swaps it
    // The reflected speed field is speed_ itself, not setSpeed with its clamp, so a negative speed
    // is caught here as well. A dt of 0.02 at speed 1.5 steps 0.03 s; at speed -2 it steps 0.
    const double step = static_cast<double>(dt) * (speed_ > 0 ? speed_ : 0);
    // Frozen (speed 0, or the game paused), it takes no transitions either: a cut scene frozen on
    // a pose keeps it whatever its parameters do meanwhile, and a trigger set then waits.
    if (step > 0 && !stepLayers(step)) return;
    // Runs for a step of 0 too, so a state started by play() while frozen still shows its pose.
    applyPose();
}

bool Animator::stepLayers(double step) {
    // An operation may destroy this animator. The handle is a local, so it can be tested before
    // any member is read again.
    Handle<Animator> self(this);
    const unsigned generation = generation_;
    for (size_t i = 0; i < layers_.size(); ++i) {
        due_.clear();
        layers_[i].step(step, params_, due_);
        // Read after the step, so that transitions the step itself took do not count and a
        // difference means an event entered a state. If the first of three due events does so, the
        // other two are dropped, but the loop still goes on to the next layer.
        const unsigned entries = layers_[i].entries();
        for (size_t k = 0; k < due_.size(); ++k) {
            fire(due_[k]);
            // An event may swap this animator's controller or play another state; then the rest
            // of the old clip's events are not due any more.
            if (!self || generation_ != generation) return false;
            if (layers_[i].entries() != entries) break;
        }
        // Switched off by an event (the cut-scene hand-over does that): the events this step
        // passed have all fired, in file order at one moment, but the pose and the other layers
        // stay where they are.
        if (!isActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::fire(const DueEvent& due) {
    const AnimEvent& e = *due.event;
    GameObject& o = gameObject();
    int called = 0;
    // Index loop: an operation may add components.
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component& c = *o.components()[i];
        const OpInfo* op = c.classInfo().op(e.op);
        Arg arg;
        // Components may declare the same operation name with different argument kinds, so the
        // argument is converted anew for each. One it does not fit is passed over as if it lacked
        // the operation; every other match is called, not just the first.
        if (!op || !argFor(op->param, e.arg, arg)) continue;
        op->call(c, arg);
        ++called;
    }
    // With called at 0 no operation has run, so controller_ is still the one this event came from.
    if (called == 0)
        warn(controller_->file + ": " + e.place + ": the event \"" + e.op + "\" at " + seconds(e.time) + " of clip \"" +
             due.clip->name + "\" found no component of this object with an operation \"" + e.op + "\"" +
             (e.arg.is_null() ? std::string(" taking no argument") : " taking " + e.arg.dump()));
}

void Animator::applyPose() {
    const unsigned generation = generation_;
    for (const LayerPlayer& layer : layers_) {
        const AnimClip* clip = layer.clip();
        // A layer whose state has no clip or curves writes nothing, which leaves the values from
        // earlier layers standing.
        if (!clip || clip->curves.empty()) continue;
        // Targets are kept by clip, not by layer, so two layers playing the same clip share one
        // lookup.
        const size_t clipIndex = static_cast<size_t>(layer.state().clip);
        const double t = clip->localTime(layer.time());
        for (size_t k = 0; k < clip->curves.size(); ++k) {
            GameObject* o = target(clipIndex, k);
            // Null when the path was not found or the object is gone since; the other curves still
            // apply.
            if (!o) continue;
            applyCurve(clip->curves[k], *o, t);
            // Switching an object on runs its scripts, which may swap this controller.
            if (generation_ != generation) return;
        }
    }
}

void Animator::applyCurve(const AnimCurve& curve, GameObject& o, double t) {
    switch (curve.property) {
        case AnimProperty::Position: o.transform().setLocalPosition(curve.sample(t)); break;
        case AnimProperty::Euler: o.transform().setLocalEulerAngles(curve.sample(t)); break;
        case AnimProperty::Scale: o.transform().setLocalScale(curve.sample(t)); break;
        case AnimProperty::Active: {
            bool on = curve.sampleFlag(t);
            // The flag is sampled every frame, so setActive is called only on a change. The
            // object's own flag is compared, because that is what setActive sets, whatever its
            // parents are.
            if (o.activeSelf() != on) o.setActive(on);
            break;
        }
    }
}

GameObject* Animator::target(size_t clip, size_t curve) {
    // Finds the objects of all the clip's curves at once. The result, misses included, is kept
    // until prepare() rebuilds, so a bad path warns once rather than every frame, and a child
    // added later under that path is not picked up.
    if (!targetsFound_[clip]) {
        targetsFound_[clip] = true;
        const AnimClip& c = controller_->clips[clip];
        targets_[clip].clear();
        for (const AnimCurve& k : c.curves) {
            GameObject* o = k.path.empty() ? &gameObject() : gameObject().findChild(k.path);
            if (!o)
                warn(controller_->file + ": " + k.place + ": the clip \"" + c.name + "\" keys the " +
                     animPropertyName(k.property) + " of \"" + k.path + "\", which is not below this object");
            // A miss is stored as a null handle to keep the list in step with the curves: if the
            // second of three paths is missing, the third curve still finds its object at index 2.
            targets_[clip].emplace_back(o);
        }
    }
    return targets_[clip][curve].get();
}

// ---- lifecycle and dump ----------------------------------------------------------------------

void Animator::onEnable() {
    // Only looks the system up, where AnimationSystem::of would install one.
    system_ = engine().subsystem<AnimationSystem>();
    if (!system_) {
        warn("no animation system is installed in this engine, so it will not move");
        return;
    }
    system_->add(*this);
}

void Animator::onDisable() {
    // system_ stays set, so the destructor calls remove again for an animator that was disabled
    // first.
    if (system_) system_->remove(*this);
}

void Animator::describe(nlohmann::json& out) const {
    nlohmann::json layers = nlohmann::json::array();
    nlohmann::json params = nlohmann::json::object();
    // Builds the state if nothing has yet, so an animator that has not run shows its defaults.
    // Without a controller both entries are written empty, not left out.
    if (prepare()) {
        for (const LayerPlayer& l : layers_)
            layers.push_back(
                {{"name", l.layer().name}, {"state", l.state().name}, {"normalizedTime", l.normalizedTime()}});
        for (size_t i = 0; i < params_.size(); ++i) {
            const AnimParameter& p = params_.declaration(static_cast<int>(i));
            double v = params_.value(static_cast<int>(i));
            if (p.type == ParamType::Float) params[p.name] = v;
            else if (p.type == ParamType::Int) params[p.name] = static_cast<int>(v);
            else params[p.name] = v != 0;
        }
    }
    out["layers"] = std::move(layers);
    out["parameters"] = std::move(params);
}

void Animator::reflect(Reflector<Animator>& r) {
    // An operation carries at most one argument, so Play takes just the state's name and starts it
    // on layer 0 at time 0. Clip events find these operations too when they call this object's
    // components.
    r.field<&Animator::controller_>("controller")
        .field<&Animator::speed_>("speed")
        .op<&Animator::Play>("Play")
        .op<&Animator::SetTrigger>("SetTrigger")
        .op<&Animator::ResetTrigger>("ResetTrigger")
        .op<&Animator::SetSpeed>("SetSpeed");
}

}  // namespace md
