#include "engine/scene/state_dump.h"

#include <string>
#include <unordered_map>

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

// An object's `path` is its chain of names; its `uniquePath` (written only where it differs) tells
// same-name siblings apart, as GameObject::dumpPath does. Both are built from the parent's down,
// with a count of names per sibling list, so the dump stays linear in the objects however many
// siblings share a name.
struct Paths {
    std::string plain;
    std::string unique;
};

void dumpObject(const GameObject& o, const Paths& paths, json& list);

void dumpSiblings(const std::vector<std::unique_ptr<GameObject>>& siblings, const Paths& parent, json& list) {
    std::unordered_map<std::string, int> seen;
    const bool top = parent.plain.empty();
    for (const auto& s : siblings) {
        if (!s) continue;
        const int n = ++seen[s->name()];
        // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "#" + a temporary.
        Paths paths{parent.plain, parent.unique};
        if (!top) {
            paths.plain += '/';
            paths.unique += '/';
        }
        paths.plain += s->name();
        paths.unique += s->name();
        if (n > 1) {
            paths.unique += '#';
            paths.unique += std::to_string(n);
        }
        dumpObject(*s, paths, list);
    }
}

void dumpObject(const GameObject& o, const Paths& paths, json& list) {
    json j;
    j["path"] = paths.plain;
    if (paths.unique != paths.plain) j["uniquePath"] = paths.unique;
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
    dumpSiblings(o.children(), paths, list);
}

}  // namespace

json dumpState(Engine& engine) {
    json out;
    out["scene"] = engine.activeSceneName();
    out["buildIndex"] = engine.activeSceneBuildIndex();
    out["time"] = engine.time().time();
    out["timeScale"] = engine.time().timeScale();
    json objects = json::array();
    dumpSiblings(engine.roots(), Paths{}, objects);
    out["objects"] = std::move(objects);
    return out;
}

}  // namespace md
