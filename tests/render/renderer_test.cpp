// What the renderer draws and counts, checked on the pixels and figures of small frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/graphics/camera.h"
#include "engine/graphics/image_effect.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/primitive_mesh.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/registry.h"
#include "tests/render/render_harness.h"

namespace md::test {
namespace {

// How many pixels are close to a colour.
long countNear(const RgbaImage& image, Rgba colour, int tolerance = 40) {
    long n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Rgba p = pixelAt(image, x, y);
            if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                std::abs(p.b - colour.b) <= tolerance)
                ++n;
        }
    return n;
}

constexpr Rgba kCrateRed{0xd0, 0x40, 0x30, 255};
constexpr Rgba kBlipYellow{0xf0, 0xd0, 0x20, 255};

TEST(Renderer, ACameraDrawsOnlyTheLayersOfItsCullingMask) {
    struct Case {
        const char* mask;
        bool crate;  // on "Default"
        bool blip;   // on "Radar"
    };
    const Case cases[] = {
        {"Everything", true, true}, {"Default", true, false}, {"Radar", false, true}, {"Nothing", false, false}};
    RenderHarness h;
    MD_REQUIRE_GL(h);
    h.load("Yard");
    Camera* camera = Camera::main(h.engine());
    ASSERT_NE(camera, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        std::string mask = c.mask;
        camera->cullingMask = mask == "Everything" ? LayerMask::everything()
                              : mask == "Nothing"  ? LayerMask::nothing()
                                                   : LayerMask{1u << (mask == "Default" ? 0 : 8)};
        RgbaImage frame = h.frame();
        EXPECT_EQ(countNear(frame, kCrateRed) > 100, c.crate);
        EXPECT_EQ(countNear(frame, kBlipYellow) > 100, c.blip);
    }
}

// Builds `count` objects in a row in front of the main camera of the Yard.
void addRow(Engine& engine, const std::string& mesh, int count, const std::string& texture, float z) {
    for (int i = 0; i < count; ++i) {
        GameObject& o = engine.createObject(mesh + std::to_string(i));
        o.transform().setPosition({-4.0f + 0.2f * static_cast<float>(i), 0.5f, z});
        o.transform().setLocalScale({0.15f, 0.15f, 0.15f});
        auto& r = o.addComponent<MeshRenderer>();
        ASSERT_TRUE(r.setMesh(mesh));
        r.color = {static_cast<float>(i % 5) / 5.0f, 0.5f, 0.5f, 1};  // colours differ: they still batch
        r.texture = texture;
    }
}

TEST(Renderer, ObjectsOfOneMeshAndPictureGoOutInOneDrawCallAndThoseOutOfViewInNone) {
    RenderHarness h;
    MD_REQUIRE_GL(h);
    h.load("Yard");
    const FrameStats alone = (h.frame(), h.renderer().lastFrameStats());
    addRow(h.engine(), "Box", 40, "", 2);
    addRow(h.engine(), "Sphere", 40, "", 3);
    addRow(h.engine(), "Box", 40, "Checker", 4);
    addRow(h.engine(), "Cone", 40, "", -20);  // behind the camera
    h.frame();
    const FrameStats stats = h.renderer().lastFrameStats();
    // The Yard's own crate and blip join the plain boxes' and spheres' calls; the textured boxes
    // need one of their own, the cones none.
    EXPECT_EQ(stats.drawCalls, alone.drawCalls + 1);
    const auto box = static_cast<long long>(makePrimitiveMesh(PrimitiveShape::Box).triangleCount());
    const auto sphere = static_cast<long long>(makePrimitiveMesh(PrimitiveShape::Sphere).triangleCount());
    EXPECT_EQ(stats.triangles, alone.triangles + 80 * box + 40 * sphere);
}

TEST(Renderer, TheRadarCameraDrawsIntoItsNamedTextureWhichTheUiShows) {
    RenderHarness h;
    MD_REQUIRE_GL(h);
    EXPECT_FALSE(h.renderer().renderTexture("MiniMap"));
    h.load("Hud");
    RgbaImage frame = h.frame();
    Texture t = h.renderer().renderTexture("MiniMap");
    ASSERT_TRUE(t);
    EXPECT_EQ(t.width, 64);
    EXPECT_EQ(t.height, 64);
    EXPECT_EQ(h.renderer().lastFrameStats().cameras, 2);
    // The radar's dark green background fills the image at the top-right corner of the HUD.
    Rgba radar = pixelAt(frame, 320 - 8, 8);
    EXPECT_LT(radar.r, 40);
    EXPECT_LT(radar.b, 40);
}

// Turns the camera's picture to its negative through the fixture's shader.
class NegativeEffect : public ImageEffect {
public:
    float amount = 1;
    void onRenderImage(const Texture& source, const Texture& destination) override {
        EffectMaterial m(graphics()->findShader("Test/Invert"));
        m.setFloat("_Amount", amount);
        graphics()->blit(source, destination, m);
    }
    static void reflect(Reflector<NegativeEffect>& r) { r.field<&NegativeEffect::amount>("amount"); }
};

TEST(Renderer, AnImageEffectRedrawsTheCamerasPictureThroughItsShader) {
    RenderHarness h(320, 180, [](Registry& r) { r.add<NegativeEffect>("NegativeEffect"); });
    MD_REQUIRE_GL(h);
    h.load("Yard");
    RgbaImage plain = h.frame();
    auto& effect = Camera::main(h.engine())->gameObject().addComponent<NegativeEffect>();
    RgbaImage negative = h.frame();
    ASSERT_EQ(plain.pixels.size(), negative.pixels.size());
    int worst = 0;
    for (size_t i = 0; i < plain.pixels.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(255 - plain.pixels[i + c] - negative.pixels[i + c]));
    EXPECT_LE(worst, 1);
    // Switched off, the picture is shown untouched again.
    effect.setEnabled(false);
    EXPECT_EQ(h.frame().pixels, plain.pixels);
}

// Asks for a shader the content does not have.
class MissingShaderEffect : public ImageEffect {
public:
    void onRenderImage(const Texture& source, const Texture& destination) override {
        graphics()->blit(source, destination, EffectMaterial(graphics()->findShader("No/Such")));
    }
};

TEST(Renderer, AnEffectWithoutItsShaderPassesThePictureThroughAndSaysSoOnce) {
    RenderHarness h(320, 180, [](Registry& r) { r.add<MissingShaderEffect>("MissingShaderEffect"); });
    MD_REQUIRE_GL(h);
    h.load("Yard");
    RgbaImage plain = h.frame();
    Camera::main(h.engine())->gameObject().addComponent<MissingShaderEffect>();
    EXPECT_EQ(h.frame().pixels, plain.pixels);
    h.frame();
    EXPECT_EQ(h.test().log().count("shader \"No/Such\" not found (expected shaders/No/Such.frag in the content)"), 1);
}

// A camera looking at a cloud of particles that stand still where they were emitted.
constexpr const char* kSparks = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -5],
   "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
  {"name": "Sparks", "components": [
    {"type": "ParticleSystem", "playOnAwake": false, "startSpeed": 0, "startSize": 0.5, "startLifetime": 10,
     "coneRadius": 1.5},
    {"type": "ParticleLook", "startColor": "#ff00ff", "endColor": "#ff00ff", "texture": "White"}]},
  {"name": "Smoke", "layer": "Radar", "position": [0, 0, 1], "components": [
    {"type": "ParticleSystem", "playOnAwake": false, "startSpeed": 0, "startSize": 3, "startLifetime": 10}]}
]})";

TEST(Renderer, ParticlesAreSquaresFacingTheCameraInTheirLooksColourAndLayer) {
    RenderHarness h;
    MD_REQUIRE_GL(h);
    h.test().load(kSparks, "Sparks");
    const long long before = (h.frame(), h.renderer().lastFrameStats().triangles);
    EXPECT_EQ(before, 0);
    h.engine().find("Sparks")->get<ParticleSystem>()->emit(20);
    h.engine().find("Smoke")->get<ParticleSystem>()->emit(1);
    Camera::main(h.engine())->cullingMask = LayerMask{1u};  // Default only: the smoke is not drawn
    RgbaImage frame = h.frame();
    EXPECT_EQ(h.renderer().lastFrameStats().triangles, 20 * 2);
    EXPECT_EQ(h.renderer().lastFrameStats().drawCalls, 1);
    const long magenta = countNear(frame, {255, 0, 255, 255}, 10);
    EXPECT_GT(magenta, 200);
    // Seen from the side of the disc they were emitted on, the squares still face the camera (they
    // overlap more, but squares fixed in the disc's plane would show edge-on, as nothing).
    Camera::main(h.engine())->transform().setPosition({5, 0, 0});
    Camera::main(h.engine())->transform().setEulerAngles({0, -90, 0});
    EXPECT_GT(countNear(h.frame(), {255, 0, 255, 255}, 10), magenta / 4);
    // With the smoke's layer: a second call, drawn in the default look (white, fading).
    Camera::main(h.engine())->cullingMask = LayerMask::everything();
    h.frame();
    EXPECT_EQ(h.renderer().lastFrameStats().drawCalls, 2);
}

TEST(Renderer, AScreenshotIsTheFrameAndCanBeTakenAtSeveralTimesTheScreenSize) {
    RenderHarness h;
    MD_REQUIRE_GL(h);
    h.load("Hud");
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "md-screenshots";
    std::filesystem::remove_all(dir);
    captureScreenshot(h.engine(), dir / "one.png");
    RgbaImage frame = h.frame();
    captureScreenshot(h.engine(), dir / "sub/four.png", 4);
    h.frame();
    RgbaImage one = readPng(dir / "one.png");
    RgbaImage four = readPng(dir / "sub/four.png");
    ASSERT_EQ(one.width, 320);
    for (size_t i = 3; i < frame.pixels.size(); i += 4) frame.pixels[i] = 255;
    EXPECT_EQ(one.pixels, frame.pixels);
    EXPECT_EQ(four.width, 1280);
    EXPECT_EQ(four.height, 720);
    EXPECT_TRUE(h.test().log().contains("screenshot " + (dir / "sub/four.png").string() + " (1280x720)"));
    // The frame after is drawn at the screen's size again.
    EXPECT_EQ(h.frame().width, 320);
}

TEST(Renderer, ALowerResolutionDrawsTheSamePictureCoarserOverTheWholeScreen) {
    RenderHarness h;
    MD_REQUIRE_GL(h);
    h.load("Yard");
    RgbaImage full = h.frame();
    h.engine().quality().resolutionScale = 0.5f;
    RgbaImage half = h.frame();
    ASSERT_EQ(half.width, full.width);
    EXPECT_GT(countNear(half, kCrateRed), countNear(full, kCrateRed) / 2);  // the crate is there, as large
    EXPECT_LT(countNear(half, kCrateRed), countNear(full, kCrateRed) * 2);
    EXPECT_NE(half.pixels, full.pixels);  // but made of larger pixels
}

}  // namespace
}  // namespace md::test
