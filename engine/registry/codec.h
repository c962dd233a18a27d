#pragma once
// How each field type is read from a scene file and written to the state dump. A script's
// registered field may be any of: bool, int, float, std::string, Vec2, Vec3, Color, Quat, a
// registered enumeration, Key, Handle<GameObject>, Handle<SomeComponent>, TemplateRef,
// CustomEvents, or a std::vector of one of those.
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/registry/enum_traits.h"
#include "engine/registry/json_number.h"
#include "engine/registry/read_context.h"

namespace md {

using json = nlohmann::json;

template <class T, class = void>
struct Codec;

std::string jsonTypeName(const json& j);
void expectedError(ReadContext& ctx, const char* expected, const json& got);
json objectRefJson(const GameObject* o);
json componentRefJson(const Component* c);
bool readColor(const json& j, Color& out, std::string& problem);
// Reads a number into an int or a float field; a number that does not fit is an error saying
// what fits, and leaves `v` as it was.
void readWholeNumber(int& v, const json& j, ReadContext& ctx);
void readFloatNumber(float& v, const json& j, ReadContext& ctx);
// Reads [x, y] or [x, y, z]: `count` numbers that each fit a float.
bool readFloats(const json& j, size_t count, float* out);
// Whether `j` holds `count` numbers of which one is beyond a float.
bool numbersTooLarge(const json& j, size_t count);

template <>
struct Codec<bool> {
    static std::string name() { return "bool"; }
    static void read(bool& v, const json& j, ReadContext& ctx) {
        if (j.is_boolean()) v = j.get<bool>();
        else expectedError(ctx, "true or false", j);
    }
    static json write(bool v) { return v; }
};

template <>
struct Codec<int> {
    static std::string name() { return "int"; }
    static void read(int& v, const json& j, ReadContext& ctx) { readWholeNumber(v, j, ctx); }
    static json write(int v) { return v; }
};

template <>
struct Codec<float> {
    static std::string name() { return "float"; }
    static void read(float& v, const json& j, ReadContext& ctx) { readFloatNumber(v, j, ctx); }
    static json write(float v) { return v; }
};

template <>
struct Codec<std::string> {
    static std::string name() { return "string"; }
    static void read(std::string& v, const json& j, ReadContext& ctx) {
        if (j.is_string()) v = j.get<std::string>();
        else expectedError(ctx, "a string", j);
    }
    static json write(const std::string& v) { return v; }
};

template <>
struct Codec<Vec2> {
    static std::string name() { return "vector2"; }
    static void read(Vec2& v, const json& j, ReadContext& ctx) {
        float xy[2];
        if (readFloats(j, 2, xy)) v = {xy[0], xy[1]};
        else if (numbersTooLarge(j, 2)) ctx.error("expected [x, y] with numbers within +-3.4e38, got " + j.dump());
        else expectedError(ctx, "[x, y]", j);
    }
    static json write(Vec2 v) { return json::array({v.x, v.y}); }
};

template <>
struct Codec<Vec3> {
    static std::string name() { return "vector3"; }
    static void read(Vec3& v, const json& j, ReadContext& ctx) {
        float xyz[3];
        if (readFloats(j, 3, xyz)) v = {xyz[0], xyz[1], xyz[2]};
        else if (numbersTooLarge(j, 3)) ctx.error("expected [x, y, z] with numbers within +-3.4e38, got " + j.dump());
        else expectedError(ctx, "[x, y, z]", j);
    }
    static json write(Vec3 v) { return json::array({v.x, v.y, v.z}); }
};

template <>
struct Codec<Quat> {
    static std::string name() { return "rotation"; }
    // Written in scenes as Euler angles in degrees.
    static void read(Quat& v, const json& j, ReadContext& ctx) {
        Vec3 e;
        size_t before = ctx.errors().size();
        Codec<Vec3>::read(e, j, ctx);
        if (ctx.errors().size() == before) v = Quat::euler(e);
    }
    static json write(Quat q) { return json::array({q.x, q.y, q.z, q.w}); }
};

template <>
struct Codec<Color> {
    static std::string name() { return "colour"; }
    static void read(Color& v, const json& j, ReadContext& ctx) {
        std::string problem;
        if (!readColor(j, v, problem)) ctx.error(problem);
    }
    static json write(Color c) { return json::array({c.r, c.g, c.b, c.a}); }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string name() { return EnumTraits<E>::typeName; }
    static void read(E& v, const json& j, ReadContext& ctx) {
        if (!j.is_string()) return expectedError(ctx, "the name of a member", j);
        std::string s = j.get<std::string>();
        for (auto& [n, value] : EnumTraits<E>::values)
            if (s == n) {
                v = value;
                return;
            }
        std::vector<std::string> names;
        for (auto& [n, value] : EnumTraits<E>::values) names.emplace_back(n);
        ctx.error(unknownNameMessage(std::string(EnumTraits<E>::typeName) + " member", s, names));
    }
    static json write(E v) {
        for (auto& [n, value] : EnumTraits<E>::values)
            if (value == v) return n;
        return static_cast<int>(v);
    }
};

template <>
struct Codec<Handle<GameObject>> {
    static std::string name() { return "object"; }
    static void read(Handle<GameObject>& v, const json& j, ReadContext& ctx) {
        ctx.deferObject(j, [&v](GameObject* o, ReadContext&) { v = o; });
    }
    static json write(const Handle<GameObject>& v) { return objectRefJson(v.get()); }
};

template <class T>
struct Codec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string name() { return "component"; }
    static void read(Handle<T>& v, const json& j, ReadContext& ctx) {
        ctx.deferObject(j, [&v](GameObject* o, ReadContext& c) {
            if (!o) return v.reset();
            if (T* t = o->get<T>()) v = t;
            else c.error("object \"" + o->path() + "\" has no component of the type this field takes");
        });
    }
    static json write(const Handle<T>& v) { return componentRefJson(v.get()); }
};

class CustomEvents;
class TemplateRef;

// An array of calls: {"target": object, "type": component class, "op": operation, "arg": value}.
template <>
struct Codec<CustomEvents> {
    static std::string name() { return "event"; }
    static void read(CustomEvents& v, const json& j, ReadContext& ctx);
    static json write(const CustomEvents& v);
};

// The name of a template in content/templates.
template <>
struct Codec<TemplateRef> {
    static std::string name() { return "template"; }
    static void read(TemplateRef& v, const json& j, ReadContext& ctx);
    static json write(const TemplateRef& v);
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string name() { return "list of " + Codec<T>::name(); }
    static void read(std::vector<T>& v, const json& j, ReadContext& ctx) {
        if (!j.is_array()) return expectedError(ctx, "an array", j);
        // Sized once before reading: deferred references keep pointers into the elements.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope scope(ctx, i);
            if constexpr (std::is_same_v<T, bool>) {
                bool element = false;
                Codec<bool>::read(element, j[i], ctx);
                v[i] = element;
            } else {
                Codec<T>::read(v[i], j[i], ctx);
            }
        }
    }
    static json write(const std::vector<T>& v) {
        json out = json::array();
        for (const auto& e : v) out.push_back(Codec<T>::write(e));
        return out;
    }
};

// Reads `j[key]` into `v` when the object has that key, with the key on the error path; a missing
// key leaves `v` as it was (for records whose every key is optional).
template <class T>
void readOptionalKey(T& v, const json& j, const char* key, ReadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return;
    ReadContext::Scope scope(ctx, key);
    Codec<T>::read(v, *it, ctx);
}

}  // namespace md
