#include "engine/graphics/primitive_mesh.h"

#include <cmath>
#include <string>

namespace md {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the Y axis; enough for smooth silhouettes at 1280x720
constexpr int kRings = 16;     // from pole to pole of a sphere

struct NamedShape {
    const char* name;
    PrimitiveShape shape;
};
constexpr NamedShape kShapes[] = {{"Box", PrimitiveShape::Box},       {"Plane", PrimitiveShape::Plane},
                                  {"Sphere", PrimitiveShape::Sphere}, {"Cylinder", PrimitiveShape::Cylinder},
                                  {"Cone", PrimitiveShape::Cone},     {"Capsule", PrimitiveShape::Capsule}};

// Collects vertices and triangles. Triangles are turned to face the way their vertex normals
// point, so each generator only has to say which vertices form a triangle, not in which order.
class MeshBuilder {
public:
    explicit MeshBuilder(const char* name) { mesh_.name = name; }

    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n.normalized());
        mesh_.uvs.push_back(uv);
        return static_cast<uint32_t>(mesh_.positions.size() - 1);
    }

    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = mesh_.positions;
        Vec3 face = cross(p[b] - p[a], p[c] - p[a]);
        if (face.sqrLength() < 1e-14f) return;  // the pole of a sphere: nothing to draw
        Vec3 outward = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
        if (dot(face, outward) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // Two triangles over the corners a, b, c, d going round the quad.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    MeshData take() { return std::move(mesh_); }

private:
    MeshData mesh_;
};

void addFlatFace(MeshBuilder& b, Vec3 centre, Vec3 normal, Vec3 u, Vec3 v) {
    uint32_t i0 = b.vertex(centre - u - v, normal, {0, 0});
    uint32_t i1 = b.vertex(centre + u - v, normal, {1, 0});
    uint32_t i2 = b.vertex(centre + u + v, normal, {1, 1});
    uint32_t i3 = b.vertex(centre - u + v, normal, {0, 1});
    b.quad(i0, i1, i2, i3);
}

MeshData box() {
    MeshBuilder b("Box");
    const float h = 0.5f;
    addFlatFace(b, {h, 0, 0}, {1, 0, 0}, {0, 0, h}, {0, h, 0});
    addFlatFace(b, {-h, 0, 0}, {-1, 0, 0}, {0, 0, -h}, {0, h, 0});
    addFlatFace(b, {0, h, 0}, {0, 1, 0}, {h, 0, 0}, {0, 0, h});
    addFlatFace(b, {0, -h, 0}, {0, -1, 0}, {h, 0, 0}, {0, 0, -h});
    addFlatFace(b, {0, 0, h}, {0, 0, 1}, {-h, 0, 0}, {0, h, 0});
    addFlatFace(b, {0, 0, -h}, {0, 0, -1}, {h, 0, 0}, {0, h, 0});
    return b.take();
}

MeshData plane() {
    MeshBuilder b("Plane");
    addFlatFace(b, {0, 0, 0}, {0, 1, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
    return b.take();
}

Vec3 around(float angle, float radius, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

// A closed disc at height y facing `up` (+1) or down (-1).
void addCap(MeshBuilder& b, float y, float radius, float up) {
    Vec3 n{0, up, 0};
    uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / kSegments;
        uint32_t i = b.vertex(around(a, radius, y), n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        if (s > 0) b.triangle(centre, i - 1, i);
    }
}

// The side of a cylinder or cone from (bottomRadius, yBottom) to (topRadius, yTop).
void addSide(MeshBuilder& b, float bottomRadius, float yBottom, float topRadius, float yTop) {
    // The side's normal leans up as the radius shrinks towards the top.
    float slope = (bottomRadius - topRadius) / (yTop - yBottom);
    uint32_t previous = 0;
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / kSegments;
        Vec3 n = around(a, 1, slope);
        float u = static_cast<float>(s) / kSegments;
        uint32_t lo = b.vertex(around(a, bottomRadius, yBottom), n, {u, 0});
        uint32_t hi = b.vertex(around(a, topRadius, yTop), n, {u, 1});
        if (s > 0) b.quad(previous, lo, hi, previous + 1);
        previous = lo;
    }
}

// Rings of a sphere of `radius` centred at (0, centreY, 0) from latitude `fromLat` to `toLat`
// (radians, -pi/2 at the bottom pole), spread over the texture's v range [v0, v1].
void addSphereBand(MeshBuilder& b, float radius, float centreY, float fromLat, float toLat, int rings, float v0,
                   float v1) {
    std::vector<uint32_t> previousRow;
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings);
        float lat = fromLat + (toLat - fromLat) * t;
        std::vector<uint32_t> row;
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / kSegments;
            Vec3 n = around(a, std::cos(lat), std::sin(lat));
            row.push_back(
                b.vertex(n * radius + Vec3{0, centreY, 0}, n, {static_cast<float>(s) / kSegments, v0 + (v1 - v0) * t}));
        }
        if (r > 0)
            for (int s = 0; s < kSegments; ++s)
                b.quad(previousRow[static_cast<size_t>(s)], row[static_cast<size_t>(s)],
                       row[static_cast<size_t>(s + 1)], previousRow[static_cast<size_t>(s + 1)]);
        previousRow = std::move(row);
    }
}

MeshData sphere() {
    MeshBuilder b("Sphere");
    addSphereBand(b, 0.5f, 0, -kPi / 2, kPi / 2, kRings, 0, 1);
    return b.take();
}

MeshData cylinder() {
    MeshBuilder b("Cylinder");
    addSide(b, 0.5f, -0.5f, 0.5f, 0.5f);
    addCap(b, 0.5f, 0.5f, 1);
    addCap(b, -0.5f, 0.5f, -1);
    return b.take();
}

MeshData cone() {
    MeshBuilder b("Cone");
    // The tip is a ring of zero radius so that each side triangle keeps its own normal.
    addSide(b, 0.5f, -0.5f, 0.0f, 0.5f);
    addCap(b, -0.5f, 0.5f, -1);
    return b.take();
}

MeshData capsule() {
    MeshBuilder b("Capsule");
    const float r = 0.25f;
    addSphereBand(b, r, -0.25f, -kPi / 2, 0, kRings / 2, 0, 0.25f);
    addSide(b, r, -0.25f, r, 0.25f);
    addSphereBand(b, r, 0.25f, 0, kPi / 2, kRings / 2, 0.75f, 1);
    return b.take();
}

}  // namespace

std::optional<PrimitiveShape> primitiveShapeNamed(std::string_view name) {
    for (auto& s : kShapes)
        if (name == s.name) return s.shape;
    return std::nullopt;
}

std::vector<std::string> primitiveShapeNames() {
    std::vector<std::string> out;
    for (auto& s : kShapes) out.emplace_back(s.name);
    return out;
}

MeshData makePrimitiveMesh(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box: return box();
        case PrimitiveShape::Plane: return plane();
        case PrimitiveShape::Sphere: return sphere();
        case PrimitiveShape::Cylinder: return cylinder();
        case PrimitiveShape::Cone: return cone();
        case PrimitiveShape::Capsule: return capsule();
    }
    return box();
}

}  // namespace md
