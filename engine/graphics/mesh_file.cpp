/*
 * Turns a mesh's JSON into a MeshData ready to upload, or stops at the first mistake with a
 * message. readMeshFile loads the file and puts its name in front of the message; meshFromJson
 * does the checking and can be used without a file. Positions are read first because the indices
 * and the optional lists are checked against their number. Missing normals and texture coordinates
 * are filled in last, so a returned mesh has one of each per vertex.
 */
#include "engine/graphics/mesh_file.h"

#include <nlohmann/json.hpp>

#include "engine/registry/json_number.h"
#include "engine/scene/content_library.h"

namespace md {
namespace {

using json = nlohmann::json;

// Writes out[0] to out[count - 1], so the caller's buffer must hold `count` floats. On false the
// first entries may already have been written.
bool readNumbers(const json& item, size_t count, float* out) {
    if (!item.is_array() || item.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        auto n = floatNumber(item[i]);
        if (!n) return false;
        out[i] = *n;
    }
    return true;
}

// Reads a list of vectors of `count` numbers under `key`; false with a problem on a bad entry.
template <class V>
bool readVectors(const json& j, const char* key, size_t count, std::vector<V>& out, std::string& problem) {
    const json& list = j[key];
    if (!list.is_array()) {
        problem = std::string(key) + ": expected an array";
        return false;
    }
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // Room for the longer kind of vector; with a count of 2 the third number is not used.
        float v[3] = {0, 0, 0};
        if (!readNumbers(list[i], count, v)) {
            problem =
                std::string(key) + "[" + std::to_string(i) + "]: expected " + (count == 3 ? "[x, y, z]" : "[u, v]");
            return false;
        }
        if constexpr (std::is_same_v<V, Vec3>) out.push_back({v[0], v[1], v[2]});
        else out.push_back({v[0], v[1]});
    }
    return true;
}

// Appends three indices a triangle, each checked to be below `vertices`, so makeFlat can index the
// positions without checking again.
bool readTriangles(const json& j, size_t vertices, std::vector<uint32_t>& out, std::string& problem) {
    const json& list = j["triangles"];
    if (!list.is_array() || list.empty()) {
        problem = "triangles: expected a non-empty array of [a, b, c]";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& t = list[i];
        std::string at = "triangles[" + std::to_string(i) + "]";
        if (!t.is_array() || t.size() != 3) {
            problem = at + ": expected [a, b, c]";
            return false;
        }
        for (const json& index : t) {
            // The parser stores only non-negative integers as unsigned, so -1 and 1.0 both fail
            // here. The comparison is made in 64 bits, before narrowing: 4294967296 cut to 32 bits
            // would be 0 and pass.
            if (!index.is_number_unsigned() || index.get<uint64_t>() >= vertices) {
                problem = at + ": " + (index.is_number_integer() ? "index " + index.dump() : std::string("an index")) +
                          " is not one of the " + std::to_string(vertices) + " positions";
                return false;
            }
            out.push_back(index.get<uint32_t>());
        }
    }
    return true;
}

// Gives each triangle its own three vertices with the face's normal.
void makeFlat(MeshData& m) {
    // A corner shared by several faces needs a different normal in each, so vertices are copied: a
    // cube of 8 positions and 12 triangles ends up with 36 vertices.
    MeshData flat;
    flat.name = m.name;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Vec3 p[3];
        Vec2 uv[3];
        for (size_t k = 0; k < 3; ++k) {
            p[k] = m.positions[m.indices[t + k]];
            uv[k] = m.uvs.empty() ? Vec2{} : m.uvs[m.indices[t + k]];
        }
        // The winding decides the side the normal points to; swapping two corners in the file
        // would turn it round.
        Vec3 n = cross(p[1] - p[0], p[2] - p[0]).normalized();
        for (size_t k = 0; k < 3; ++k) {
            flat.positions.push_back(p[k]);
            flat.normals.push_back(n);
            flat.uvs.push_back(uv[k]);
            flat.indices.push_back(static_cast<uint32_t>(flat.positions.size() - 1));
        }
    }
    m = std::move(flat);
}

}  // namespace

std::optional<MeshData> meshFromJson(const json& j, const std::string& name, std::string& problem) {
    if (!j.is_object()) {
        problem = "expected an object with \"positions\" and \"triangles\"";
        return std::nullopt;
    }
    // Unknown keys are refused before any list is read, so a misspelt "normal" is an error and not
    // a mesh that silently turns out flat.
    for (auto& [key, value] : j.items())
        if (key != "positions" && key != "triangles" && key != "normals" && key != "uvs") {
            problem = key + ": unknown key (expected positions, triangles, normals, uvs)";
            return std::nullopt;
        }
    MeshData m;
    m.name = name;
    if (!j.contains("positions") || !j.contains("triangles")) {
        problem = "expected \"positions\" and \"triangles\"";
        return std::nullopt;
    }
    if (!readVectors(j, "positions", 3, m.positions, problem)) return std::nullopt;
    if (!readTriangles(j, m.positions.size(), m.indices, problem)) return std::nullopt;
    for (const char* key : {"normals", "uvs"}) {
        if (!j.contains(key)) continue;
        bool ok = key[0] == 'n' ? readVectors(j, key, 3, m.normals, problem) : readVectors(j, key, 2, m.uvs, problem);
        if (!ok) return std::nullopt;
        size_t got = key[0] == 'n' ? m.normals.size() : m.uvs.size();
        // An empty list fails here too, since the triangles have already proved that there is at
        // least one position. Below, an empty list therefore means that the key was absent.
        if (got != m.positions.size()) {
            problem = std::string(key) + ": expected one for each of the " + std::to_string(m.positions.size()) +
                      " positions, got " + std::to_string(got);
            return std::nullopt;
        }
    }
    // makeFlat fills in the texture coordinates as well, so the default below only acts on meshes
    // that bring their own normals.
    if (m.normals.empty()) makeFlat(m);
    else
        for (Vec3& n : m.normals) n = n.normalized();
    if (m.uvs.empty()) m.uvs.assign(m.positions.size(), Vec2{});
    return m;
}

std::optional<MeshData> readMeshFile(const std::filesystem::path& file, const std::string& name, std::string& problem) {
    // Messages name the file as content writes it: meshes/<name>.json.
    const std::string shown = file.parent_path().filename().string() + "/" + file.filename().string();
    std::string readProblem;
    json j = readJsonFile(file, readProblem);
    if (!readProblem.empty()) {
        problem = shown + ": " + readProblem;
        return std::nullopt;
    }
    std::string meshProblem;
    auto mesh = meshFromJson(j, name, meshProblem);
    // On success `problem` is left as the caller passed it, so the returned optional is what tells
    // the outcome.
    if (!mesh) problem = shown + ": " + meshProblem;
    return mesh;
}

}  // namespace md
