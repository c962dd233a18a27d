/*
 * Walks the live hierarchy from the engine's roots and collects objects whose path ends in the
 * wanted name on a '/' boundary.
 */
#include "engine/scene/object_lookup.h"

#include "engine/core/engine.h"

namespace md {

bool pathEndsWith(std::string_view path, std::string_view name) {
    if (path == name) return true;
    return path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/';
}

std::vector<GameObject*> findObjectsByPathEnd(const Engine& engine, std::string_view name, bool includeInactive) {
    std::vector<GameObject*> found;
    auto visit = [&](auto& self, GameObject& o) -> void {
        // Returning here drops the whole subtree, since nothing below an inactive object is active
        // in the hierarchy.
        if (!includeInactive && !o.activeInHierarchy()) return;
        if (!o.destroyRequested() && pathEndsWith(o.path(), name)) found.push_back(&o);
        for (auto& child : o.children()) self(self, *child);
    };
    for (auto& root : engine.roots())
        if (root) visit(visit, *root);  // a slot of a scene being torn down may be empty
    return found;
}

}  // namespace md
