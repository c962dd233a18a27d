/*
 * Finds a mesh by name, first among the built-in shapes, then in the content's meshes folder, and
 * remembers the outcome. The member find calls load only for a name it has not seen; the static
 * find goes through the engine's library, or a temporary one when there is none.
 */
#include "engine/graphics/mesh_library.h"

#include "engine/graphics/mesh_file.h"
#include "engine/graphics/primitive_mesh.h"
#include "engine/graphics/resource_name.h"
#include "engine/scene/content_library.h"

namespace md {

MeshLibrary::MeshLibrary(const ContentLibrary* content) {
    if (content) folder_ = content->folder();
}

MeshLibrary::Entry MeshLibrary::load(const std::string& name) const {
    if (auto shape = primitiveShapeNamed(name))
        return {std::make_shared<const MeshData>(makePrimitiveMesh(*shape)), {}};
    std::string shapes;
    for (auto& s : primitiveShapeNames()) shapes += (shapes.empty() ? "" : ", ") + s;
    if (!isResourceName(name))
        return {nullptr, "\"" + name + "\" is not a mesh name (expected " + shapes + " or a file name in meshes/)"};
    std::filesystem::path file = folder_ / "meshes" / (name + ".json");
    std::error_code ec;
    // Without a content folder the path would be relative to the working directory, so that case
    // is refused first. The error_code keeps a file system error from throwing.
    if (folder_.empty() || !std::filesystem::is_regular_file(file, ec))
        return {nullptr, "unknown mesh \"" + name + "\": expected " + shapes + " or a file meshes/" + name + ".json"};
    std::string problem;
    auto mesh = readMeshFile(file, name, problem);
    if (!mesh) return {nullptr, problem};
    return {std::make_shared<const MeshData>(std::move(*mesh)), {}};
}

std::shared_ptr<const MeshData> MeshLibrary::find(const std::string& name, std::string& problem) {
    auto it = meshes_.find(name);
    // Failures are stored with their message too, so a file added after a failed lookup is not
    // noticed by this library.
    if (it == meshes_.end()) it = meshes_.emplace(name, load(name)).first;
    problem = it->second.problem;
    return it->second.mesh;
}

std::shared_ptr<const MeshData> MeshLibrary::find(Engine* engine, const std::string& name, std::string& problem) {
    if (engine)
        if (auto* library = engine->subsystem<MeshLibrary>()) return library->find(name, problem);
    // Nothing is cached beyond this call; the returned pointer keeps the mesh alive.
    MeshLibrary once(engine ? engine->content() : nullptr);
    return once.find(name, problem);
}

}  // namespace md
