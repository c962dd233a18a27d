#pragma once
// Triangle meshes that content ships as content/meshes/<name>.json:
//   {"positions": [[x, y, z], ...], "triangles": [[a, b, c], ...],
//    "normals": [[x, y, z], ...], "uvs": [[u, v], ...]}
// "normals" and "uvs" are optional (one a position when given). Without normals each triangle is
// shaded flat. Triangles are wound as in MeshData: cross(b - a, c - a) points out of the surface.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/graphics/mesh_data.h"

namespace md {

// `problem` names the file and the JSON path of the first mistake.
std::optional<MeshData> readMeshFile(const std::filesystem::path& file, const std::string& name, std::string& problem);
std::optional<MeshData> meshFromJson(const nlohmann::json& j, const std::string& name, std::string& problem);

}  // namespace md
