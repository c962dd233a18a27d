/*
 * Draws a scene from straight above with its markers and labels, and writes it as a PNG. drawMap
 * finds the markers first because the bounds depend on them, then settles scale and size, renders
 * the ground on the GPU, reads it back and paints the markers over it on the CPU. The camera and
 * GroundToPixels must share the same bounds, or outlines would slip off the ground they belong to.
 * Failures come back as text and success as an empty string; a missing font costs only the labels.
 */
#include "app/map_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/map_markers.h"
#include "app/map_picture.h"
#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/render_settings.h"
#include "engine/render/display.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/render_target.h"
#include "engine/render/texture_store.h"
#include "engine/scene/content_library.h"

namespace app {
namespace {

const Rgba kBackground = {207, 216, 226, 255};
const Rgba kLabelBackground = {20, 24, 30, 200};
const Rgba kLabelText = {255, 255, 255, 255};

Rgba colourOf(MarkerKind kind) {
    switch (kind) {
        case MarkerKind::Checkpoint: return {46, 134, 222, 255};
        case MarkerKind::Finish: return {39, 174, 96, 255};
        case MarkerKind::Hazard: return {231, 76, 60, 255};
        case MarkerKind::Spawn: return {155, 89, 182, 255};
        case MarkerKind::Path: return {230, 126, 34, 255};
        case MarkerKind::Trigger: break;
    }
    return {241, 196, 15, 255};
}

// Where a point of the ground lands in the picture.
struct GroundToPixels {
    MapBounds bounds;
    float pixelsPerMetre;
    md::Vec2 operator()(MapPoint p) const {
        // z is flipped because picture rows run downwards while north is up: with maxZ at 50 and 4
        // pixels a metre, a point at z = 40 lands on row 40.
        return {(p.x - bounds.minX) * pixelsPerMetre, (bounds.maxZ - p.z) * pixelsPerMetre};
    }
};

// Failure is an empty image with the reason in `problem`; drawMap tells it by a width of 0.
md::RgbaImage renderGround(md::Engine& engine, const md::Display& display, const MapBounds& b, int width, int height,
                           std::string& problem) {
    const md::GlApi& gl = display.gl();
    GLint largest = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // Asked before anything is created, so that the message can name the size that was too large.
    if (width > largest || height > largest) {
        problem = "a " + std::to_string(width) + "x" + std::to_string(height) + " picture is larger than the GPU draws";
        return {};
    }
    auto meshes = md::MeshPass::create(gl, problem);
    if (!meshes) return {};
    auto target = md::RenderTarget::create(gl, width, height, true);
    if (!target) {
        problem = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
        return {};
    }
    md::TextureStore textures(gl, engine.content() ? engine.content()->folder() : std::filesystem::path(),
                              engine.log());
    meshes->gather(engine, textures);

    // Straight down, the picture's top to the north: looking along -y with +z up.
    const float heightAbove = b.top + 10;
    // The eye is over the middle of the bounds and 10 metres above the highest mesh point, so the
    // near plane at 0.5 cuts nothing off.
    const md::Vec3 eye{(b.minX + b.maxX) / 2, heightAbove, (b.minZ + b.maxZ) / 2};
    const md::Quat down = md::Quat::euler(90, 0, 0);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Half the depth times the aspect is half the width, so the view covers exactly the bounds.
    // The far plane lies 200 metres below height 0: with a top of 15 the eye is at 25 and sees
    // down to -200.
    md::Matrix4 projection = md::Matrix4::orthographic(b.depth() / 2, aspect, 0.5f, heightAbove + 200);
    md::LayerMask mask = md::LayerMask::everything();
    // Layers the main camera hides stay off the map too; without a main camera everything is
    // drawn.
    if (const md::Camera* main = md::Camera::main(engine)) mask = main->cullingMask;
    md::CameraView view{projection * md::Matrix4::view(eye, down), eye, mask};
    md::SunLight sun;
    // A scene without a sun keeps the defaults of SunLight.
    if (const md::Light* light = md::Light::sun(engine)) {
        sun.direction = light->transform().forward().normalized();
        sun.color = md::Vec3{light->color.r, light->color.g, light->color.b} * light->intensity;
    }
    md::SceneLighting lighting = md::RenderSettings::current(engine);
    lighting.fog = false;  // from above, the whole ground is far off

    target->bind();
    gl.Viewport(0, 0, width, height);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    md::FrameStats stats;
    meshes->draw(view, sun, lighting, stats);
    md::RgbaImage image{width, height, target->readPixels()};
    // Alpha left by the draw is overwritten, so the ground is opaque whatever the materials wrote
    // there.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

md::Vec2 centreOf(const std::vector<md::Vec2>& points) {
    md::Vec2 sum;
    for (md::Vec2 p : points) sum = sum + p;
    return points.empty() ? sum : sum * (1.0f / static_cast<float>(points.size()));
}

// Needs a marker with at least one point, since every branch reads the first; findMapMarkers adds
// none without.
void drawMarker(MapPicture& picture, const MapMarker& m, const GroundToPixels& toPixels) {
    std::vector<md::Vec2> points;
    for (MapPoint p : m.points) points.push_back(toPixels(p));
    const Rgba colour = colourOf(m.kind);
    // Inactive objects get a thinner line as well as the "(off)" in their label, so they can be
    // told apart even without a font.
    const float width = m.active ? 3 : 1.5f;
    const std::string text = m.active ? m.label : m.label + " (off)";
    switch (m.kind) {
        case MarkerKind::Spawn: {
            md::Vec2 at = points.front();
            float a = m.heading * 0.0174533f;
            // North is up and y grows downwards, hence the minus: heading 0 points up, and heading
            // 90 gives (1, 0), an arrow 18 pixels to the right.
            md::Vec2 ahead = at + md::Vec2{std::sin(a), -std::cos(a)} * 18;
            picture.disc(at, 7, colour);
            picture.line(at, ahead, colour, 4);
            picture.label(at + md::Vec2{0, 34}, text, kLabelText, kLabelBackground);  // south of it, clear of the arrow
            return;
        }
        case MarkerKind::Path: {
            // A path stays open, so the last waypoint is not joined to the first; a single
            // waypoint draws no line, just its disc.
            for (size_t i = 0; i + 1 < points.size(); ++i) picture.line(points[i], points[i + 1], colour, width);
            for (md::Vec2 p : points) picture.disc(p, 4, colour);
            picture.label(points.front() - md::Vec2{0, 6}, text, kLabelText, kLabelBackground);
            return;
        }
        default: {
            // The remainder joins the last corner to the first: four corners give sides 0-1, 1-2,
            // 2-3 and 3-0.
            for (size_t i = 0; i < points.size(); ++i)
                picture.line(points[i], points[(i + 1) % points.size()], colour, width);
            // Just north of the outline, so the label covers none of it.
            float top = points.front().y;
            for (md::Vec2 p : points) top = std::min(top, p.y);
            picture.label({centreOf(points).x, top - 3}, text, kLabelText, {colour.r, colour.g, colour.b, 220});
        }
    }
}

}  // namespace

// Prefers a whole number of pixels a metre, up to a cap. Ground too long for even one pixel a
// metre gets a fraction, so that it still fits: if the longest side were 2000 pixels, 300 metres
// would give 6 before the cap, and 5000 metres 0.4. Counting the ground as at least 1 metre long
// avoids a division by zero.
float mapPixelsPerMetre(float width, float depth) {
    float longest = std::max({width, depth, 1.0f});
    float whole = std::floor(static_cast<float>(kMapLongestSide) / longest);
    if (whole < 1) return static_cast<float>(kMapLongestSide) / longest;
    return std::min(whole, static_cast<float>(kMapMostPixelsPerMetre));
}

std::string drawMap(md::Engine& engine, const std::filesystem::path& file) {
    std::vector<MapMarker> markers = findMapMarkers(engine);
    MapBounds bounds = groundBounds(engine, markers);
    const float ppm = mapPixelsPerMetre(bounds.width(), bounds.depth());
    const int width = std::max(1, static_cast<int>(std::lround(bounds.width() * ppm)));
    const int height = std::max(1, static_cast<int>(std::lround(bounds.depth() * ppm)));
    // The picture's own size, in whole pixels, fixes the ground it shows.
    bounds.maxX = bounds.minX + static_cast<float>(width) / ppm;
    // minX and maxZ stay put because pixels are counted from them; the other two edges move to
    // match the rounded size. At 0.4 pixels a metre, 1001 metres round to 400 pixels, which show
    // 1000 metres.
    bounds.minZ = bounds.maxZ - static_cast<float>(height) / ppm;

    std::string problem;
    md::DisplayOptions options;
    options.offscreen = true;
    // This size does not limit the map: the display supplies the GL context, and the ground is
    // drawn into a target of its own size.
    options.width = 64;
    options.height = 64;
    auto display = md::Display::open(options, problem);
    if (!display) return "cannot draw the map: " + problem;
    md::RgbaImage ground = renderGround(engine, *display, bounds, width, height, problem);
    if (ground.width == 0) return "cannot draw the map: " + problem;

    std::string fontProblem;
    auto font = md::FontFace::load(md::defaultFontFile(), fontProblem);
    if (!font) engine.log().warning("the map's labels are left out: " + fontProblem);
    // The picture keeps a plain pointer to the font, so `font` has to outlive it; a null one turns
    // labels off.
    MapPicture picture(std::move(ground), font.get());
    GroundToPixels toPixels{bounds, ppm};
    // Paths and plain triggers first, so checkpoints, the finish and the spawn point stay on top.
    for (MarkerKind pass : {MarkerKind::Path, MarkerKind::Trigger, MarkerKind::Hazard, MarkerKind::Checkpoint,
                            MarkerKind::Finish, MarkerKind::Spawn})
        for (const MapMarker& m : markers)
            if (m.kind == pass) drawMarker(picture, m, toPixels);
    char scale[96];
    // %g prints 6 as "6" and 0.4 as "0.4". A very long scene name is cut to fit the buffer.
    std::snprintf(scale, sizeof scale, "%s: north up, %g px a metre", engine.activeSceneName().c_str(),
                  static_cast<double>(ppm));
    // The anchor is the corner itself, and label's clamping pushes the box inside, to the top
    // left. Drawn last, it covers any marker there.
    picture.label({0, 0}, scale, kLabelText, kLabelBackground, 16);

    if (!md::writePng(file, picture.image())) return "cannot write the map " + file.string();
    engine.log().info("map " + file.string() + " (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    return "";
}

}  // namespace app
