/*
 * Holds a triangle mesh and hands it to the physics as a ColliderShape. Both awake and setMesh
 * pass the mesh through the same filter, which keeps only triangles whose indices name existing
 * vertices.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/registry/registry.h"

namespace md {

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // Must come before shapeChanged, so that whatever reacts to the change finds no bad index.
    dropBadTriangles();
    shapeChanged();
}

void MeshCollider::awake() { dropBadTriangles(); }

void MeshCollider::dropBadTriangles() {
    const int n = static_cast<int>(vertices_.size());
    std::vector<int> kept;
    kept.reserve(triangles_.size());
    size_t dropped = 0;
    // Stops before an incomplete last triple: with 7 indices, triples start at 0 and 3 and the
    // seventh index is left out.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    bool ragged = triangles_.size() % 3 != 0;
    if (dropped > 0 || ragged)
        engine().log().warning("MeshCollider on \"" + gameObject().path() + "\": " + std::to_string(dropped) +
                               " triangle(s) with a vertex index out of range" +
                               (ragged ? ", and a triangle list whose length is not a multiple of 3" : "") +
                               " left out");
    triangles_ = std::move(kept);
}

ColliderShape MeshCollider::shape() const {
    ColliderShape out;
    out.kind = ColliderShape::Kind::Mesh;
    // Points at this collider's own vectors instead of copying them, so the shape must not outlive
    // the collider.
    out.vertices = &vertices_;
    out.triangles = &triangles_;
    out.scale = transform().lossyScale();
    return out;
}

void MeshCollider::reflect(Reflector<MeshCollider>& r) {
    r.inherit<Collider>().field<&MeshCollider::vertices_>("vertices").field<&MeshCollider::triangles_>("triangles");
}

}  // namespace md
