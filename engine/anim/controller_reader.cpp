/*
 * Turns the JSON of one animation controller into an AnimatorController, gathering problems in a
 * ReadContext instead of stopping at the first. readController() creates the controller, lets a
 * ControllerReader fill it level by level, and hands it out only if no error was added. Parameters
 * are read first, then clips, then layers, because conditions and states look up names in what is
 * already stored. Those names become indices on the way, so the lists must keep their order
 * afterwards. Scope objects follow the descent into the JSON, so that an error is reported at the
 * place being read.
 */
#include "engine/anim/controller_reader.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/registry/codec.h"
#include "engine/registry/enum_traits.h"
#include "engine/registry/registry.h"

namespace md {
namespace {

using json = nlohmann::json;

// Reports each unknown key at the key itself and carries on, so one pass finds them all. Since any
// error rejects the controller, a misspelt optional key such as "lop" in a clip is refused rather
// than silently ignored.
void checkKeys(const json& j, const std::vector<std::string>& allowed, ReadContext& ctx, const char* what) {
    for (auto& [key, value] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        ReadContext::Scope s(ctx, key);
        ctx.error(unknownNameMessage(what, key, allowed));
    }
}

// Matches on the JSON type, without conversion. A whole number such as 3 fits both Int and Float,
// but 3.0 is held as a floating-point number and fits Float alone. An event without an "arg"
// arrives here as null and so fits None.
bool argFits(ParamKind kind, const json& arg) {
    switch (kind) {
        case ParamKind::None: return arg.is_null();
        case ParamKind::Bool: return arg.is_boolean();
        case ParamKind::Int: return arg.is_number_integer();
        case ParamKind::Float: return arg.is_number();
        case ParamKind::String: return arg.is_string();
        case ParamKind::Object: return false;  // a controller file cannot name scene objects
    }
    return false;
}

// A stream drops trailing zeros, so 1.5 reads "1.5 s" where std::to_string would give "1.500000".
std::string secondsText(double t) {
    std::ostringstream s;
    s << t << " s";
    return s.str();
}

const char* takesText(ParamKind kind) {
    switch (kind) {
        case ParamKind::None: return "no argument";
        case ParamKind::Bool: return "a bool";
        case ParamKind::Int: return "a whole number";
        case ParamKind::Float: return "a number";
        case ParamKind::String: return "a string";
        case ParamKind::Object: return "an object, which animation events cannot pass";
    }
    return "?";
}

// The scene builder cannot know which class will receive an animation event, so this only asks
// that some registered class has an operation of that name that takes the event's argument.
std::string eventProblem(const Registry& registry, const std::string& op, const json& arg) {
    // Names are gathered for the "did you mean" hint. The accepted kinds go into a set, so several
    // classes taking the same kind are mentioned once.
    std::vector<std::string> allOps;
    std::set<std::string> takes;
    for (const std::string& className : registry.classNames()) {
        const ClassInfo* info = registry.find(className);
        for (const OpInfo& o : info->ops) {
            allOps.push_back(o.name);
            if (o.name != op) continue;
            // One fitting class is enough, and an empty result means no problem. If one class's
            // Open takes a bool and another's takes nothing, the argument 5 fits neither, and the
            // message says it takes "a bool or no argument".
            if (argFits(o.param, arg)) return {};
            takes.insert(takesText(o.param));
        }
    }
    // Every operation of this name that did not fit has left a text in the set, so an empty set
    // means the name itself was not found.
    if (takes.empty()) {
        std::string m = "no registered class has an operation \"" + op + "\"";
        std::string near = nearestName(op, allOps);
        return near.empty() ? m : m + "; did you mean \"" + near + "\"?";
    }
    std::string list;
    for (const std::string& t : takes) list += (list.empty() ? "" : " or ") + t;
    return "the operation \"" + op + "\" takes " + list + ", but the event gives " +
           (arg.is_null() ? std::string("no argument") : jsonTypeName(arg));
}

// Fills the controller through a reference, with one read method per level of the JSON. Where a
// read method returns bool, false tells the caller to drop the item. A kept item may still have
// reported errors: keeping it lets later references to its name resolve, so one mistake does not
// set off a string of others, and readController() discards the whole result anyway.
class ControllerReader {
public:
    ControllerReader(AnimatorController& out, ReadContext& ctx) : c_(out), ctx_(ctx) {}

    void read(const json& j) {
        if (!j.is_object()) return ctx_.error("expected an object {\"parameters\", \"clips\", \"layers\"}");
        checkKeys(j, {"parameters", "clips", "layers"}, ctx_, "key of a controller");
        if (j.contains("parameters")) {
            ReadContext::Scope s(ctx_, "parameters");
            readParameters(j["parameters"]);
        }
        if (j.contains("clips")) {
            ReadContext::Scope s(ctx_, "clips");
            readClips(j["clips"]);
        }
        // Opened before the test, so that a missing "layers" is reported under that key.
        ReadContext::Scope s(ctx_, "layers");
        if (!j.contains("layers")) return ctx_.error("a controller needs \"layers\", each with its states");
        readLayers(j["layers"]);
    }

private:
    // ---- parameters ----------------------------------------------------------------------------

    void readParameters(const json& list) {
        if (!list.is_array()) return ctx_.error("expected an array of {\"name\", \"type\", \"default\"}");
        for (size_t i = 0; i < list.size(); ++i) {
            ReadContext::Scope item(ctx_, i);
            readParameter(list[i]);
        }
    }

    void readParameter(const json& j) {
        if (!j.is_object())
            return ctx_.error("expected {\"name\": ..., \"type\": \"float\" | \"int\" | \"bool\" | \"trigger\"}");
        checkKeys(j, {"name", "type", "default"}, ctx_, "key of a parameter");
        AnimParameter p;
        if (!readName(j, p.name, "parameter")) return;
        // The new parameter is not in the list yet, so a match can only be an earlier one. The
        // repeat is reported and left out, which keeps the name tied to one index.
        if (c_.parameterIndex(p.name) >= 0) {
            ReadContext::Scope s(ctx_, "name");
            return ctx_.error("the parameter \"" + p.name + "\" is declared twice");
        }
        // The position in this list is cast to ParamType, so both must keep the same order: "bool"
        // is found at 2, which is ParamType::Bool.
        static const std::vector<std::string> kTypes = {"float", "int", "bool", "trigger"};
        {
            ReadContext::Scope typeScope(ctx_, "type");
            // Indexing a const JSON object with a missing key is not allowed, so value() tests for
            // the key and its type before j["type"] is touched.
            std::string type = j.value("type", json()).is_string() ? j["type"].get<std::string>() : "";
            auto at = std::find(kTypes.begin(), kTypes.end(), type);
            if (at == kTypes.end()) return ctx_.error(unknownNameMessage("parameter type", type, kTypes));
            p.type = static_cast<ParamType>(at - kTypes.begin());
        }
        // Read after the type, which decides what kind of value the default has to be.
        if (j.contains("default")) {
            ReadContext::Scope s(ctx_, "default");
            readDefault(p, j["default"]);
        }
        c_.parameters.push_back(std::move(p));
    }

    void readDefault(AnimParameter& p, const json& v) {
        switch (p.type) {
            case ParamType::Float: {
                // The default passes through a float, as does the value of a float condition in
                // readComparison(). A 0.1 in either place thus becomes the same double, about
                // 0.10000000149, and the two compare equal.
                float f = 0;
                Codec<float>::read(f, v, ctx_);
                p.defaultValue = f;
                break;
            }
            case ParamType::Int: {
                int n = 0;
                Codec<int>::read(n, v, ctx_);
                p.defaultValue = n;
                break;
            }
            case ParamType::Bool: {
                bool b = false;
                Codec<bool>::read(b, v, ctx_);
                p.defaultValue = b ? 1 : 0;
                break;
            }
            case ParamType::Trigger: ctx_.error("a trigger starts unset and takes no default"); break;
        }
    }

    // ---- clips ---------------------------------------------------------------------------------

    void readClips(const json& map) {
        // A JSON object holds each key once, so clip names need no check for repeats. Its items
        // come sorted by key and not in file order: with "Idle" written before "Fly", Fly still
        // gets index 0 and Idle 1.
        if (!map.is_object()) return ctx_.error("expected an object of clips by name {\"Fly\": {...}}");
        for (auto& [name, clip] : map.items()) {
            ReadContext::Scope s(ctx_, name);
            AnimClip c;
            c.name = name;
            if (readClip(c, clip)) c_.clips.push_back(std::move(c));
        }
    }

    // Returns false just for a clip that is not an object. Other mistakes are reported but the
    // clip is kept, so a state that names it does not add an "unknown clip" error as well.
    bool readClip(AnimClip& clip, const json& j) {
        if (!j.is_object()) {
            ctx_.error("expected a clip {\"length\", \"loop\", \"curves\", \"events\"}");
            return false;
        }
        checkKeys(j, {"length", "loop", "curves", "events"}, ctx_, "key of a clip");
        if (j.contains("loop")) {
            ReadContext::Scope s(ctx_, "loop");
            Codec<bool>::read(clip.loop, j["loop"], ctx_);
        }
        if (j.contains("curves")) {
            ReadContext::Scope s(ctx_, "curves");
            readCurves(clip, j["curves"]);
        }
        if (j.contains("events")) {
            ReadContext::Scope s(ctx_, "events");
            readEvents(clip, j["events"]);
        }
        // Finds the latest moment the clip uses. Key times do not decrease, so the last one of
        // each curve is enough; a curve whose keys were all refused has none and is skipped. With
        // keys up to 1.5 and an event at 2, last is 2, which becomes the length if the file gives
        // none.
        double last = 0;
        for (auto& curve : clip.curves)
            if (!curve.times.empty()) last = std::max(last, curve.times.back());
        for (auto& e : clip.events) last = std::max(last, e.time);
        if (!j.contains("length")) {
            clip.length = last;
        } else {
            ReadContext::Scope s(ctx_, "length");
            float length = 0;
            Codec<float>::read(length, j["length"], ctx_);
            clip.length = length;
            if (!(length > 0)) ctx_.error("a clip's length is a number of seconds above 0");
            else if (last > clip.length + 1e-9)
                ctx_.error("the clip has a key or an event at " + secondsText(last) + ", after its end");
        }
        // A length on its own is enough for a clip, which then lasts that long without keying
        // anything.
        if (clip.curves.empty() && clip.events.empty() && !j.contains("length"))
            ctx_.error("a clip needs curves, events or a length");
        return true;
    }

    void readCurves(AnimClip& clip, const json& list) {
        if (!list.is_array()) return ctx_.error("expected an array of {\"path\", \"property\", \"keys\"}");
        for (size_t i = 0; i < list.size(); ++i) {
            ReadContext::Scope item(ctx_, i);
            AnimCurve curve;
            // Taken while the scope stands on this element, so the stored place points at this
            // curve.
            curve.place = ctx_.path();
            if (readCurve(curve, list[i])) clip.curves.push_back(std::move(curve));
        }
    }

    // Returns false when the curve has no usable property or key list. A refused key does not drop
    // the curve: readKey() reports it and the remaining keys are still checked.
    bool readCurve(AnimCurve& curve, const json& j) {
        if (!j.is_object()) {
            ctx_.error(
                "expected a curve {\"path\": \"Child\", \"property\": \"position\", \"keys\": [[0, [x, y, z]], ...]}");
            return false;
        }
        checkKeys(j, {"path", "property", "keys"}, ctx_, "key of a curve");
        if (j.contains("path")) {
            ReadContext::Scope s(ctx_, "path");
            Codec<std::string>::read(curve.path, j["path"], ctx_);
        }
        // The position found here is cast to AnimProperty, so this list and that enum must keep
        // the same order.
        static const std::vector<std::string> kProperties = {"position", "euler", "scale", "active"};
        {
            ReadContext::Scope s(ctx_, "property");
            std::string name = j.value("property", json()).is_string() ? j["property"].get<std::string>() : "";
            auto at = std::find(kProperties.begin(), kProperties.end(), name);
            if (at == kProperties.end()) {
                ctx_.error(unknownNameMessage("property", name, kProperties));
                return false;
            }
            curve.property = static_cast<AnimProperty>(at - kProperties.begin());
            // An empty path stands for the animator's own object. The error does not end the
            // method, so the keys of such a curve are checked too.
            if (curve.property == AnimProperty::Active && curve.path.empty())
                ctx_.error("an animator cannot switch its own object off and on; key the active flag of a child");
        }
        ReadContext::Scope s(ctx_, "keys");
        // value() returns a copy, and binding it to a const reference keeps that copy alive for
        // the rest of the method. A missing "keys" comes back as null and fails the array test
        // below.
        const json& keys = j.value("keys", json());
        if (!keys.is_array() || keys.empty()) {
            ctx_.error("expected a non-empty array of keys [time, value]");
            return false;
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            ReadContext::Scope item(ctx_, i);
            readKey(curve, keys[i]);
        }
        return true;
    }

    // Adds one key to the curve's two parallel lists, times and values, or reports it and adds
    // nothing. The property must be set beforehand, because it decides whether the value is read
    // as a flag or as three numbers.
    void readKey(AnimCurve& curve, const json& key) {
        bool flag = curve.property == AnimProperty::Active;
        if (!key.is_array() || key.size() != 2 || !key[0].is_number())
            return ctx_.error(flag ? "expected a key [time, true or false]" : "expected a key [time, [x, y, z]]");
        double time = key[0].get<double>();
        if (time < 0) return ctx_.error("a key's time is seconds from the clip's start, 0 or more");
        // Compares with the last accepted key, so a refused one does not count. Equal times pass:
        // after a key at 1, another at 1 is kept, while one at 0.5 is an error.
        if (!curve.times.empty() && time < curve.times.back())
            return ctx_.error("keys go in time order; this one comes before the key above it");
        // The value is element 1 of the pair, so its errors are reported there.
        ReadContext::Scope valueScope(ctx_, size_t{1});
        // The count before reading shows afterwards whether the codec reported anything about the
        // value.
        size_t before = ctx_.errors().size();
        Vec3 value;
        if (flag) {
            bool on = false;
            Codec<bool>::read(on, key[1], ctx_);
            // A curve holds its values as Vec3 whatever the property, so an active flag is kept in
            // x as 1 or 0.
            value.x = on ? 1.0f : 0.0f;
        } else {
            Codec<Vec3>::read(value, key[1], ctx_);
        }
        // Leaves before either list grows, so times[i] and values[i] keep belonging to the same
        // key.
        if (ctx_.errors().size() != before) return;
        curve.times.push_back(time);
        curve.values.push_back(value);
    }

    // Each event passes its checks in turn, and the first failure reports it and moves on to the
    // next event. An event that reaches the list therefore has a time of 0 or more, a plain
    // argument or none, and an operation some registered class accepts with that argument.
    void readEvents(AnimClip& clip, const json& list) {
        if (!list.is_array()) return ctx_.error("expected an array of {\"time\", \"op\", \"arg\"}");
        for (size_t i = 0; i < list.size(); ++i) {
            ReadContext::Scope item(ctx_, i);
            const json& j = list[i];
            if (!j.is_object() || !j.contains("time") || !j["time"].is_number() || !j.contains("op") ||
                !j["op"].is_string()) {
                ctx_.error("expected an event {\"time\": seconds, \"op\": \"Operation\", \"arg\": value}");
                continue;
            }
            checkKeys(j, {"time", "op", "arg"}, ctx_, "key of an event");
            AnimEvent e;
            e.place = ctx_.path();
            e.time = j["time"].get<double>();
            e.op = j["op"].get<std::string>();
            // A missing "arg" becomes null, which stands for an event that passes no argument.
            e.arg = j.value("arg", json());
            if (e.time < 0) {
                ReadContext::Scope s(ctx_, "time");
                ctx_.error("an event's time is seconds from the clip's start, 0 or more");
                continue;
            }
            if (!(e.arg.is_null() || e.arg.is_boolean() || e.arg.is_number() || e.arg.is_string())) {
                ReadContext::Scope s(ctx_, "arg");
                ctx_.error("an event's argument is a bool, a number or a string");
                continue;
            }
            std::string problem = eventProblem(ctx_.registry(), e.op, e.arg);
            if (!problem.empty()) {
                ReadContext::Scope s(ctx_, "op");
                ctx_.error(problem);
                continue;
            }
            clip.events.push_back(std::move(e));
        }
        // Unlike keys, events may be written in any order. The stable sort keeps events at the
        // same time in file order: times 1, 0.5, 0.5 become the two at 0.5 as written, then 1.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }

    // ---- layers, states, transitions -----------------------------------------------------------

    void readLayers(const json& list) {
        if (!list.is_array() || list.empty()) return ctx_.error("expected a non-empty array of layers");
        for (size_t i = 0; i < list.size(); ++i) {
            ReadContext::Scope item(ctx_, i);
            AnimLayer layer;
            // A fallback that stays if the layer gives no name, so messages about its states can
            // still say which layer is meant: the first is "Layer 0".
            layer.name = "Layer " + std::to_string(i);
            readLayer(layer, list[i]);
            c_.layers.push_back(std::move(layer));
        }
    }

    // Reads the states in two passes, names and then contents, and after them the default and the
    // any-state transitions, which both look states up by name.
    void readLayer(AnimLayer& layer, const json& j) {
        if (!j.is_object()) return ctx_.error("expected a layer {\"name\", \"default\", \"states\", \"anyState\"}");
        checkKeys(j, {"name", "default", "states", "anyState"}, ctx_, "key of a layer");
        if (j.contains("name")) readName(j, layer.name, "layer");
        {
            ReadContext::Scope s(ctx_, "states");
            const json& states = j.value("states", json());
            if (!states.is_array() || states.empty()) return ctx_.error("a layer needs a non-empty array of states");
            // Names first, so transitions may name states further down the list.
            for (size_t i = 0; i < states.size(); ++i) {
                ReadContext::Scope item(ctx_, i);
                AnimState state;
                if (!states[i].is_object())
                    ctx_.error("expected a state {\"name\", \"clip\", \"speed\", \"transitions\"}");
                else if (readName(states[i], state.name, "state") && layer.stateIndex(state.name) >= 0)
                    ctx_.error("the state \"" + state.name + "\" is in this layer twice");
                // Added even if the element is malformed or its name is missing or repeated,
                // because the next pass pairs layer.states[i] with states[i]. Skipping element 1
                // of three would shift element 2 onto the wrong state. The repeat check above runs
                // before this, so a state does not match itself.
                layer.states.push_back(std::move(state));
            }
            for (size_t i = 0; i < states.size(); ++i) {
                ReadContext::Scope item(ctx_, i);
                // This pass adds no states, so the reference to layer.states[i] stays valid while
                // the state's transitions are read.
                if (states[i].is_object()) readState(layer, layer.states[i], states[i]);
            }
        }
        if (j.contains("default")) {
            ReadContext::Scope s(ctx_, "default");
            layer.defaultState = stateNamed(layer, j["default"]);
            // Index 0 exists, since an empty list was refused above, and it is also the default
            // when the key is absent. The error from stateNamed() stands all the same.
            if (layer.defaultState < 0) layer.defaultState = 0;
        }
        if (j.contains("anyState")) {
            ReadContext::Scope s(ctx_, "anyState");
            readTransitions(layer, layer.anyState, j["anyState"]);
        }
    }

    void readState(const AnimLayer& layer, AnimState& state, const json& j) {
        checkKeys(j, {"name", "clip", "speed", "transitions"}, ctx_, "key of a state");
        // A clip that is left out or written as null leaves the index at -1, the empty state. That
        // is why a clip name that is not found needs an error of its own: its index is -1 too.
        if (j.contains("clip") && !j["clip"].is_null()) {
            ReadContext::Scope s(ctx_, "clip");
            std::string clip;
            Codec<std::string>::read(clip, j["clip"], ctx_);
            state.clip = clipIndex(clip);
            if (state.clip < 0) {
                std::vector<std::string> names;
                for (auto& c : c_.clips) names.push_back(c.name);
                ctx_.error(unknownNameMessage("clip", clip, names));
            }
        }
        if (j.contains("speed")) {
            ReadContext::Scope s(ctx_, "speed");
            float speed = 1;
            Codec<float>::read(speed, j["speed"], ctx_);
            // Zero is accepted and a negative speed is not; without the key the speed stays 1.
            if (speed < 0) ctx_.error("a state's speed is 0 or more");
            state.speed = speed;
        }
        if (j.contains("transitions")) {
            ReadContext::Scope s(ctx_, "transitions");
            readTransitions(layer, state.transitions, j["transitions"]);
        }
    }

    // Serves both a state's own list and the layer's any-state list, with out naming the one to
    // fill. The layer must already hold the names of all its states, so that a target can lie
    // further down the list or be the state itself.
    void readTransitions(const AnimLayer& layer, std::vector<AnimTransition>& out, const json& list) {
        if (!list.is_array()) return ctx_.error("expected an array of {\"to\", \"conditions\", \"exitTime\"}");
        for (size_t i = 0; i < list.size(); ++i) {
            ReadContext::Scope item(ctx_, i);
            const json& j = list[i];
            if (!j.is_object()) {
                ctx_.error("expected a transition {\"to\": state, \"conditions\": [...], \"exitTime\": 1}");
                continue;
            }
            checkKeys(j, {"to", "conditions", "exitTime"}, ctx_, "key of a transition");
            AnimTransition t;
            {
                ReadContext::Scope s(ctx_, "to");
                // A missing "to" is passed on as null, which stateNamed() reports as not being a
                // name.
                t.target = stateNamed(layer, j.value("to", json()));
            }
            if (j.contains("exitTime")) {
                ReadContext::Scope s(ctx_, "exitTime");
                float exit = 0;
                Codec<float>::read(exit, j["exitTime"], ctx_);
                if (exit < 0)
                    ctx_.error("the exit time is a normalized time of the state, 0 or more (1: the clip's end)");
                t.exitTime = exit;
            }
            if (j.contains("conditions")) {
                ReadContext::Scope s(ctx_, "conditions");
                readConditions(t, j["conditions"]);
            }
            // This tests whether an exit time was given, not its value: an exitTime of 0 is enough
            // without conditions, whereas an absent one is not.
            if (t.conditions.empty() && !t.exitTime)
                ctx_.error("a transition needs conditions or an exitTime, or it would be taken at once, every time");
            out.push_back(std::move(t));
        }
    }

    void readConditions(AnimTransition& t, const json& list) {
        if (!list.is_array()) return ctx_.error("expected an array of {\"param\", \"op\", \"value\"}");
        for (size_t i = 0; i < list.size(); ++i) {
            ReadContext::Scope item(ctx_, i);
            AnimCondition c;
            if (readCondition(c, list[i])) t.conditions.push_back(c);
        }
    }

    // Resolves the parameter first, because its declared type decides which "op" and "value" are
    // allowed. For a float "height", {"param": "height", "op": "greater", "value": 0.5} gives that
    // parameter's index, Greater and 0.5.
    bool readCondition(AnimCondition& c, const json& j) {
        if (!j.is_object() || !j.contains("param") || !j["param"].is_string()) {
            ctx_.error("expected a condition {\"param\": name, \"op\": ..., \"value\": ...}");
            return false;
        }
        checkKeys(j, {"param", "op", "value"}, ctx_, "key of a condition");
        std::string name = j["param"].get<std::string>();
        c.parameter = c_.parameterIndex(name);
        if (c.parameter < 0) {
            ReadContext::Scope s(ctx_, "param");
            std::vector<std::string> names;
            for (auto& p : c_.parameters) names.push_back(p.name);
            ctx_.error(unknownNameMessage("parameter", name, names));
            return false;
        }
        const AnimParameter& p = c_.parameters[static_cast<size_t>(c.parameter)];
        std::string op = j.value("op", json()).is_string() ? j["op"].get<std::string>() : "";
        switch (p.type) {
            case ParamType::Trigger:
                // Reported, but the condition is still kept, so its transition is not also blamed
                // for having no conditions.
                if (j.contains("op") || j.contains("value"))
                    ctx_.error("a trigger condition is just {\"param\": \"" + name + "\"}");
                c.op = ConditionOp::TriggerSet;
                return true;
            case ParamType::Bool: {
                static const std::vector<std::string> kOps = {"true", "false"};
                // The operation is a word: "true" in quotes passes, while a bare JSON true is not
                // a string and is reported.
                if (op != "true" && op != "false") {
                    ReadContext::Scope s(ctx_, "op");
                    ctx_.error(unknownNameMessage("condition on a bool", op, kOps));
                    return false;
                }
                if (j.contains("value"))
                    ctx_.error("a bool condition takes no \"value\"; its \"op\" is \"true\" or \"false\"");
                c.op = op == "true" ? ConditionOp::IsTrue : ConditionOp::IsFalse;
                return true;
            }
            case ParamType::Int:
            case ParamType::Float: return readComparison(c, p, op, j);
        }
        return false;
    }

    bool readComparison(AnimCondition& c, const AnimParameter& p, const std::string& op, const json& j) {
        // The order follows the first four values of ConditionOp, to which the position is cast:
        // "equals" is at 2, which is ConditionOp::Equals.
        static const std::vector<std::string> kOps = {"greater", "less", "equals", "notEqual"};
        auto at = std::find(kOps.begin(), kOps.end(), op);
        if (at == kOps.end()) {
            ReadContext::Scope s(ctx_, "op");
            ctx_.error(unknownNameMessage(
                std::string("condition on ") + (p.type == ParamType::Int ? "an int" : "a float"), op, kOps));
            return false;
        }
        c.op = static_cast<ConditionOp>(at - kOps.begin());
        if (!j.contains("value")) {
            ctx_.error("the condition needs a \"value\" to compare with");
            return false;
        }
        ReadContext::Scope s(ctx_, "value");
        size_t before = ctx_.errors().size();
        // The value is read as the parameter's own type, so an int parameter is compared with an
        // int, which a double holds exactly.
        if (p.type == ParamType::Int) {
            int n = 0;
            Codec<int>::read(n, j["value"], ctx_);
            c.value = n;
        } else {
            float f = 0;
            Codec<float>::read(f, j["value"], ctx_);
            c.value = f;
        }
        // False if the codec reported an error, so that a condition with an unreadable value is
        // dropped.
        return ctx_.errors().size() == before;
    }

    // ---- helpers -------------------------------------------------------------------------------

    bool readName(const json& j, std::string& out, const char* what) {
        // Leaves out untouched on failure, which is how a layer with an unusable name keeps its
        // numbered one.
        ReadContext::Scope s(ctx_, "name");
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
            ctx_.error(std::string("every ") + what + " needs a non-empty \"name\"");
            return false;
        }
        out = j["name"].get<std::string>();
        return true;
    }

    // Returns the state's index, or -1 once the error is reported. The caller opens the scope, so
    // the error lands on its own key, "to" or "default".
    int stateNamed(const AnimLayer& layer, const json& j) {
        if (!j.is_string()) {
            ctx_.error("expected the name of a state of this layer");
            return -1;
        }
        int index = layer.stateIndex(j.get<std::string>());
        if (index < 0) {
            std::vector<std::string> names;
            for (auto& st : layer.states) names.push_back(st.name);
            ctx_.error("in layer \"" + layer.name + "\": " + unknownNameMessage("state", j.get<std::string>(), names));
        }
        return index;
    }

    // Returns -1 for a name not among the clips read so far, so readClips() has to run before any
    // state is read.
    int clipIndex(const std::string& name) const {
        for (size_t i = 0; i < c_.clips.size(); ++i)
            if (c_.clips[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // Both are borrowed from the caller and must outlive the reader.
    AnimatorController& c_;
    ReadContext& ctx_;
};

}  // namespace

std::shared_ptr<AnimatorController> readController(const std::string& name, const json& j, ReadContext& ctx) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = name;
    controller->file = ctx.file();
    // The context may already hold errors from earlier reading, so the count is compared instead
    // of tested for zero. If it goes from 2 to 3, the half-filled controller is dropped and the
    // caller gets nullptr.
    size_t before = ctx.errors().size();
    ControllerReader(*controller, ctx).read(j);
    if (ctx.errors().size() != before) return nullptr;
    return controller;
}

}  // namespace md
