/*
 * Converts a mesh reference to and from its name. Reading looks the mesh up at once, so an unknown
 * name is reported there and leaves the old value; null clears it.
 */
#include "engine/graphics/mesh_ref.h"

#include "engine/graphics/mesh_library.h"

namespace md {

void Codec<MeshRef>::read(MeshRef& v, const json& j, ReadContext& ctx) {
    if (j.is_null()) {
        v = MeshRef();
        return;
    }
    if (!j.is_string()) return expectedError(ctx, "a mesh name", j);
    std::string name = j.get<std::string>();
    std::string problem;
    auto mesh = MeshLibrary::find(ctx.engine(), name, problem);
    if (!mesh) return ctx.error(problem);
    v = MeshRef(name, std::move(mesh));
}

json Codec<MeshRef>::write(const MeshRef& v) { return v ? json(v.name()) : json(nullptr); }

}  // namespace md
