#include "engine/scene/state_dump.h"

#include "engine/core/engine.h"
#include "engine/registry/registry.h"

namespace md {
namespace {

using json = nlohmann::json;

json vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

json dumpComponent(const Component& c) {
    json out;
    out["type"] = c.className();
    out["enabled"] = c.enabled();
    c.describe(out);
    json fields = json::object();
    for (auto& f : c.classInfo().fields) fields[f.name] = f.write(c);
    if (!fields.empty()) out["fields"] = std::move(fields);
    return out;
}

void dumpObject(const GameObject& o, json& list) {
    json j;
    j["path"] = o.path();
    j["name"] = o.name();
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    j["position"] = vec(o.transform().position());
    j["euler"] = vec(o.transform().eulerAngles());
    if (o.persistent()) j["persistent"] = true;
    json components = json::array();
    for (auto& c : o.components()) components.push_back(dumpComponent(*c));
    j["components"] = std::move(components);
    list.push_back(std::move(j));
    for (auto& child : o.children()) dumpObject(*child, list);
}

}  // namespace

json dumpState(Engine& engine) {
    json out;
    out["scene"] = engine.activeSceneName();
    out["buildIndex"] = engine.activeSceneBuildIndex();
    out["time"] = engine.time().time();
    out["timeScale"] = engine.time().timeScale();
    json objects = json::array();
    for (auto& r : engine.roots()) dumpObject(*r, objects);
    out["objects"] = std::move(objects);
    return out;
}

}  // namespace md
