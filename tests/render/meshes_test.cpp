// The built-in shapes, mesh files, and where the 16:9 picture goes in a window (no GL needed).
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/graphics/mesh_file.h"
#include "engine/graphics/primitive_mesh.h"
#include "engine/render/letterbox.h"

namespace md {
namespace {

constexpr float kPi = 3.14159265358979f;

// The volume a closed mesh encloses, positive when every triangle faces outwards (the side the
// renderer draws); a triangle wound the wrong way would be culled and shows as a hole.
float enclosedVolume(const MeshData& m) {
    float v = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        // The signed volume of the tetrahedron between the origin and the triangle: positive when
        // the triangle faces away from the origin, negative when it faces it. For a unit cube of
        // 12 triangles round the origin each adds 1/12, so a single flipped one brings the sum
        // down to 10/12, well outside the 5 % the test allows.
        v += dot(a, cross(b, c)) / 6.0f;
    }
    return v;
}

TEST(PrimitiveMeshes, AreClosedFacingOutwardsAndFitTheUnitCube) {
    struct Case {
        const char* name;
        float volume;  // of the exact solid; the tessellation comes within a few percent
    };
    // The sphere, cylinder and cone are 1 across, and the last two 1 high, which gives pi/6, pi/4
    // and pi/12. The capsule has radius 0.25: a cylinder 0.5 high and two half spheres, 1 high in
    // all and about 0.164 in volume.
    const Case cases[] = {{"Box", 1.0f},
                          {"Sphere", kPi / 6},
                          {"Cylinder", kPi / 4},
                          {"Cone", kPi / 12},
                          {"Capsule", kPi * 0.0625f * 0.5f + 4.0f / 3.0f * kPi * 0.015625f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = primitiveShapeNamed(c.name);
        ASSERT_TRUE(shape);
        MeshData m = makePrimitiveMesh(*shape);
        EXPECT_NEAR(enclosedVolume(m), c.volume, c.volume * 0.05f);
        // Half the diagonal of the unit cube, about 0.866, is the distance from its centre to a
        // corner.
        EXPECT_LE(m.boundingRadius(), std::sqrt(0.75f) + 1e-4f);
        // Convex shapes round the origin: every normal points away from it.
        for (size_t i = 0; i < m.positions.size(); ++i) EXPECT_GE(dot(m.normals[i], m.positions[i]), -1e-4f);
    }
    // The plane encloses no volume, so its winding is checked directly by the cross product of two
    // edges.
    MeshData plane = makePrimitiveMesh(PrimitiveShape::Plane);
    ASSERT_EQ(plane.triangleCount(), 2u);
    Vec3 a = plane.positions[plane.indices[0]], b = plane.positions[plane.indices[1]],
         c = plane.positions[plane.indices[2]];
    EXPECT_GT(cross(b - a, c - a).y, 0) << "the plane faces up";
}

TEST(MeshFiles, ReadTrianglesAndSayWhereAFileIsWrong) {
    std::string problem;
    // The order 0, 2, 1 matters: the edges (0,0,1) and (1,0,0) have the cross product (0,1,0), so
    // the face looks up; 0, 1, 2 would look down.
    auto ok = meshFromJson(nlohmann::json::parse(R"({"positions": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [[0,2,1]]})"),
                           "Ramp", problem);
    ASSERT_TRUE(ok) << problem;
    EXPECT_EQ(ok->triangleCount(), 1u);
    EXPECT_GT(ok->normals[0].y, 0.99f) << "without normals the face's own is used";
    struct Case {
        const char* json;
        const char* problem;
    };
    const Case bad[] = {
        {R"({"positions": [[0,0,0]]})", "expected \"positions\" and \"triangles\""},
        {R"({"positions": [[0,0,0],[1,0]], "triangles": [[0,1,0]]})", "positions[1]: expected [x, y, z]"},
        {R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [[0,1,3]]})",
         "triangles[0]: index 3 is not one of the 3 positions"},
        {R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [[0,1,2]], "uvs": [[0,0]]})",
         "uvs: expected one for each of the 3 positions, got 1"},
        {R"({"positions": [], "triangles": [], "colour": 1})", "colour: unknown key"},
    };
    for (const Case& c : bad) {
        // Cleared so that the message of the case before cannot satisfy this one.
        problem.clear();
        EXPECT_FALSE(meshFromJson(nlohmann::json::parse(c.json), "Bad", problem)) << c.json;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(Letterbox, KeepsThePicture16To9CentredWithBarsOnTheLongSides) {
    struct Case {
        int w, h;
        PixelRect expected;
    };
    // A square window of 1000 has room for 562.5 rows, rounded down to 562, and (1000 - 562) / 2
    // leaves 219 above. At 2560x1080 the picture is 1920 wide with 320 on each side. The spare
    // column of 1281 goes to the right, a window without width gives an empty rectangle, and 1x1
    // keeps one pixel although 9/16 would round down to none.
    const Case cases[] = {{1280, 720, {0, 0, 1280, 720}},
                          {1920, 1080, {0, 0, 1920, 1080}},
                          {1000, 1000, {0, 219, 1000, 562}},
                          {2560, 1080, {320, 0, 1920, 1080}},
                          {1281, 720, {0, 0, 1280, 720}},
                          {0, 720, {0, 0, 0, 0}},
                          {1, 1, {0, 0, 1, 1}}};
    for (const Case& c : cases) EXPECT_EQ(letterbox(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

}  // namespace
}  // namespace md
