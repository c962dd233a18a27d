#pragma once
// A triangle mesh: ground, roads, ramps and banks of any shape. `vertices` are points in the
// object's own axes (scaled with the object) and `triangles` three vertex indices per triangle.
// A mesh without a rigid body is used as it is (both faces of each triangle are solid); on a rigid
// body its convex hull is used instead, since a moving body cannot be hollow. Code can give a
// generated shape with setMesh.
#include <vector>

#include "engine/physics/collider.h"

namespace md {

class MeshCollider : public Collider {
public:
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    // Replaces the shape; a bad triangle (an index out of range) is dropped with a warning.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

    // A flat grid of `cellsX` x `cellsZ` squares, `sizeX` by `sizeZ` metres centred on the
    // origin, each vertex lifted by height(x, z): terrain from a function.
    template <class HeightFn>
    void setGrid(float sizeX, float sizeZ, int cellsX, int cellsZ, HeightFn height) {
        std::vector<Vec3> v;
        std::vector<int> t;
        for (int j = 0; j <= cellsZ; ++j)
            for (int i = 0; i <= cellsX; ++i) {
                float x = sizeX * (static_cast<float>(i) / static_cast<float>(cellsX) - 0.5f);
                float z = sizeZ * (static_cast<float>(j) / static_cast<float>(cellsZ) - 0.5f);
                v.push_back({x, height(x, z), z});
            }
        for (int j = 0; j < cellsZ; ++j)
            for (int i = 0; i < cellsX; ++i) {
                int a = j * (cellsX + 1) + i, b = a + 1, c = a + cellsX + 1, d = c + 1;
                t.insert(t.end(), {a, c, b, b, c, d});
            }
        setMesh(std::move(v), std::move(t));
    }

    ColliderShape shape() const override;
    void awake() override;
    static void reflect(Reflector<MeshCollider>& r);

private:
    void dropBadTriangles();

    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace md
