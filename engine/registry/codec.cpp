/*
 * Turns JSON from scene files into field values, and fields back into JSON for the state dump. The
 * readers given a ReadContext report a bad value there and return, while readFloats and readColor
 * answer false and leave the reporting to their caller. An event list is read call by call: the
 * class is looked up first, then the operation within that class, then the argument against the
 * kind the operation takes. Objects named by a call are filled in through callbacks handed to the
 * context, so the list's elements must stay where they are until those have run.
 */
#include "engine/registry/codec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/registry/registry.h"

namespace md {

// The integer test has to come before the general number test, because an integer passes both. A
// string is quoted in full, so the message shows the value that was found.
std::string jsonTypeName(const json& j) {
    if (j.is_number_integer()) return "a whole number";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "the string \"" + j.get<std::string>() + "\"";
    if (j.is_boolean()) return "a bool";
    if (j.is_null()) return "null";
    if (j.is_array()) return "an array of " + std::to_string(j.size());
    return "an object";
}

void expectedError(ReadContext& ctx, const char* expected, const json& got) {
    ctx.error(std::string("expected ") + expected + ", got " + jsonTypeName(got));
}

json objectRefJson(const GameObject* o) { return o ? json(o->dumpPath()) : json(nullptr); }

// A path alone would not say which of the object's components is meant, so the class name goes
// with it.
json componentRefJson(const Component* c) {
    if (!c) return nullptr;
    return json{{"path", c->gameObject().dumpPath()}, {"type", c->className()}};
}

void readWholeNumber(int& v, const json& j, ReadContext& ctx) {
    if (auto n = wholeNumber(j)) {
        v = *n;
        return;
    }
    // Separates a whole value that does not fit from a value of the wrong kind. 1e12 equals its
    // own truncation, so the message gives the accepted range; 2.5 does not, so the message asks
    // for a whole number.
    bool whole = j.is_number_integer() || (j.is_number_float() && j.get<double>() == std::trunc(j.get<double>()));
    if (whole) ctx.error(std::string("expected ") + kWholeNumberRange + ", got " + j.dump());
    else expectedError(ctx, "a whole number", j);
}

void readFloatNumber(float& v, const json& j, ReadContext& ctx) {
    if (auto n = floatNumber(j)) v = *n;
    else if (j.is_number()) ctx.error(std::string("expected ") + kFloatRange + ", got " + j.dump());
    else expectedError(ctx, "a number", j);
}

// On failure `out` may already hold the elements before the bad one, so callers read into a
// temporary array and copy it after success.
bool readFloats(const json& j, size_t count, float* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        auto n = floatNumber(j[i]);
        if (!n) return false;
        out[i] = *n;
    }
    return true;
}

// Chooses the error message after readFloats has failed. [1e300, 0] is true, as both are numbers
// and one is beyond a float; [1e300, "a"] is false, so it is reported as the wrong type instead.
bool numbersTooLarge(const json& j, size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    return std::all_of(j.begin(), j.end(), [](const json& n) { return n.is_number(); }) &&
           std::any_of(j.begin(), j.end(), [](const json& n) { return !floatNumber(n); });
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// `out` is assigned after the whole value has been checked, so a refused colour leaves it alone;
// `problem` is set just on failure. Three channels, or six hex digits, give full alpha.
bool readColor(const json& j, Color& out, std::string& problem) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            auto channel = floatNumber(j[i]);
            if (!channel) {
                problem = "colour channels must be numbers from 0 to 1";
                return false;
            }
            c[i] = *channel;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        unsigned channel[4] = {0, 0, 0, 255};
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // "#rrggbb" or "#rrggbbaa", two hex digits a channel.
        for (size_t i = 1; ok && i < s.size(); ++i) {
            const int digit = hexDigit(s[i]);
            ok = digit >= 0;
            unsigned& c = channel[(i - 1) / 2];
            // Odd positions hold the high digit and even ones the low: in "#ff8000", i = 1 gives
            // 240 and i = 2 makes it 255. The high digit overwrites the channel, which also clears
            // the default alpha of 255. After a bad digit the channel is meaningless, but `ok`
            // ends the loop and it goes unused.
            c = i % 2 ? static_cast<unsigned>(digit) << 4 : c | static_cast<unsigned>(digit);
        }
        if (ok) {
            out = {channel[0] / 255.0f, channel[1] / 255.0f, channel[2] / 255.0f, channel[3] / 255.0f};
            return true;
        }
    }
    problem = "expected a colour, [r, g, b, a] or \"#rrggbbaa\", got " + jsonTypeName(j);
    return false;
}

namespace {

bool argMatches(ParamKind kind, const json& a) {
    switch (kind) {
        case ParamKind::None: return a.is_null();
        case ParamKind::Bool: return a.is_boolean();
        // The second test refuses a number written as a float, such as 2.0, even where its value
        // is whole.
        case ParamKind::Int: return wholeNumber(a).has_value() && a.is_number_integer();
        case ParamKind::Float: return floatNumber(a).has_value();
        case ParamKind::String: return a.is_string();
        case ParamKind::Object: return a.is_string() || a.is_null();
    }
    return false;
}

// Call this after argMatches has accepted the same kind and value: the number cases dereference
// their optionals unchecked. Object arguments do not come through here, since readCall defers
// them.
Arg argFrom(ParamKind kind, const json& a) {
    switch (kind) {
        case ParamKind::Bool: return a.get<bool>();
        case ParamKind::Int: return *wholeNumber(a);
        case ParamKind::Float: return *floatNumber(a);
        case ParamKind::String: return a.get<std::string>();
        default: return std::monostate{};
    }
}

}  // namespace

struct CustomEventsReader {
    static void read(CustomEvents& events, const json& j, ReadContext& ctx) {
        if (!j.is_array()) return expectedError(ctx, "an array of calls", j);
        events.calls_.clear();
        // Sized once, before any call is read, because readCall's callbacks hold references to
        // these elements. Clearing first makes them start from their defaults.
        events.calls_.resize(j.size());
        if (ctx.engine()) events.log_ = &ctx.engine()->log();
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope scope(ctx, i);
            readCall(events.calls_[i], j[i], ctx);
        }
    }

    static void readCall(CustomEvents::Call& call, const json& j, ReadContext& ctx) {
        if (!j.is_object()) return expectedError(ctx, "a call {\"target\", \"type\", \"op\", \"arg\"}", j);
        // An unknown key is reported without stopping, so a misspelt key and a later mistake in
        // the same call can both show up in one load.
        for (auto& [key, value] : j.items()) {
            if (key != "target" && key != "type" && key != "op" && key != "arg") {
                ReadContext::Scope s(ctx, key);
                ctx.error(unknownNameMessage("key of a call", key, {"target", "type", "op", "arg"}));
            }
        }
        if (!j.contains("target") || !j.contains("type") || !j.contains("op"))
            return ctx.error("a call needs \"target\", \"type\" and \"op\"");
        const ClassInfo* type = nullptr;
        {
            // The braces end the scope with this key, so later errors are not reported under
            // "type".
            ReadContext::Scope s(ctx, "type");
            if (!j["type"].is_string()) return expectedError(ctx, "a component class name", j["type"]);
            std::string name = j["type"].get<std::string>();
            type = ctx.registry().find(name);
            if (!type) return ctx.error(unknownNameMessage("class", name, ctx.registry().classNames()));
        }
        const OpInfo* op = nullptr;
        {
            ReadContext::Scope s(ctx, "op");
            if (!j["op"].is_string()) return expectedError(ctx, "an operation name", j["op"]);
            std::string name = j["op"].get<std::string>();
            op = type->op(name);
            if (!op) return ctx.error(unknownNameMessage("operation of " + type->name, name, type->opNames()));
        }
        call.type = type;
        call.op = op;
        // A missing "arg" counts as null, which suits operations taking nothing or an object; the
        // other kinds refuse it below.
        json arg = j.contains("arg") ? j["arg"] : json(nullptr);
        {
            ReadContext::Scope s(ctx, "arg");
            if (op->param == ParamKind::None && !arg.is_null())
                return ctx.error(type->name + "." + op->name + " takes no argument");
            if (!argMatches(op->param, arg))
                return ctx.error(type->name + "." + op->name + " takes " + op->paramTypeName + ", got " +
                                 (arg.is_number() ? arg.dump() + ", which does not fit" : jsonTypeName(arg)));
            if (op->param == ParamKind::Object) {
                const ClassInfo* want = op->paramClass;
                // `call` is captured by reference and written when the object is resolved. A
                // missing component is reported, yet the handle is still stored; with no required
                // class, the check is skipped.
                ctx.deferObject(arg, [&call, want](GameObject* o, ReadContext& c) {
                    if (o && want && !hasComponent(*o, *want))
                        c.error("object \"" + o->path() + "\" has no " + want->name);
                    call.arg = Handle<GameObject>(o);
                });
            } else {
                call.arg = argFrom(op->param, arg);
            }
        }
        ReadContext::Scope s(ctx, "target");
        ctx.deferObject(j["target"], [&call, type](GameObject* o, ReadContext& c) {
            // Unlike an object argument, a null target is an error, and `call.target` is then left
            // as it was.
            if (!o) return c.error("a call needs a target object");
            if (!hasComponent(*o, *type)) c.error("object \"" + o->path() + "\" has no " + type->name);
            call.target = o;
        });
    }

    static bool hasComponent(const GameObject& o, const ClassInfo& type) {
        for (auto& c : o.components())
            if (type.isInstance(*c)) return true;
        return false;
    }
};

void Codec<CustomEvents>::read(CustomEvents& v, const json& j, ReadContext& ctx) {
    CustomEventsReader::read(v, j, ctx);
}

json Codec<CustomEvents>::write(const CustomEvents& v) {
    json out = json::array();
    for (auto& call : v.calls()) {
        json c;
        c["target"] = objectRefJson(call.target.get());
        c["type"] = call.type ? call.type->name : "";
        c["op"] = call.op ? call.op->name : "";
        c["arg"] = std::visit(
            [](auto&& a) -> json {
                using A = std::decay_t<decltype(a)>;
                // The branch is picked at compile time, as json cannot be built from a monostate.
                // Objects become their path, and the remaining kinds are written as plain values.
                if constexpr (std::is_same_v<A, std::monostate>) return nullptr;
                else if constexpr (std::is_same_v<A, Handle<GameObject>>) return objectRefJson(a.get());
                else return a;
            },
            call.arg);
        out.push_back(c);
    }
    return out;
}

void Codec<TemplateRef>::read(TemplateRef& v, const json& j, ReadContext& ctx) {
    // Null clears the reference. The trailing void() lets the assignment share a return statement
    // in a function that returns nothing.
    if (j.is_null()) return v = TemplateRef(), void();
    if (!j.is_string()) return expectedError(ctx, "the name of a template", j);
    if (auto t = ctx.findTemplate(j.get<std::string>())) v = TemplateRef(t);
}

json Codec<TemplateRef>::write(const TemplateRef& v) { return v ? json(v.name()) : json(nullptr); }

const std::string& TemplateRef::name() const {
    // The result is a reference, so an empty TemplateRef needs a string that outlives the call.
    static const std::string none;
    return template_ ? template_->name : none;
}

}  // namespace md
