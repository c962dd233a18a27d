/*
 * Lists the renderer's fields for scene files, reports its mesh and colour, and changes the mesh
 * by name from code. setMesh uses the same MeshLibrary lookup as reading a scene does.
 */
#include "engine/graphics/mesh_renderer.h"

#include "engine/core/engine.h"
#include "engine/graphics/mesh_library.h"
#include "engine/registry/registry.h"

namespace md {

void MeshRenderer::reflect(Reflector<MeshRenderer>& r) {
    r.field<&MeshRenderer::mesh>("mesh")
        .field<&MeshRenderer::color>("color")
        .field<&MeshRenderer::emissive>("emissive")
        .field<&MeshRenderer::texture>("texture");
}

void MeshRenderer::describe(nlohmann::json& out) const {
    out["mesh"] = mesh ? nlohmann::json(mesh.name()) : nlohmann::json(nullptr);
    out["color"] = Codec<Color>::write(color);
}

bool MeshRenderer::setMesh(const std::string& name) {
    std::string problem;
    auto found = MeshLibrary::find(&engine(), name, problem);
    // The old mesh is replaced only after the lookup succeeds; a failure logs the object's path.
    if (!found) {
        engine().log().warning(gameObject().path() + ": " + problem);
        return false;
    }
    mesh = MeshRef(name, std::move(found));
    return true;
}

}  // namespace md
