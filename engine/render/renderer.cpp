/*
 * Draws a whole frame into one offscreen picture, then copies that to the window. Meshes and
 * particles are gathered once and drawn per camera, followed by the UI, queued overlays and
 * screenshots, all before the picture is presented. Scripts reach it through texture handles that
 * the texture store resolves at the moment of drawing, while overlay and screenshot calls only
 * fill queues that render() empties. The frame picture may be larger than the view when a
 * screenshot asks for it, so screen coordinates are scaled on the way in.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/graphics/camera.h"
#include "engine/graphics/image_effect.h"
#include "engine/graphics/light.h"
#include "engine/graphics/render_settings.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/png_file.h"
#include "engine/scene/content_library.h"
#include "engine/ui/ui_system.h"

namespace md {
namespace {

constexpr int kLargestSuperSize = 8;

std::filesystem::path contentFolderOf(Engine& engine) {
    return engine.content() ? engine.content()->folder() : std::filesystem::path();
}

// A camera's viewport in the pixels of its target: fractions measured from the top-left corner,
// turned into GL's rectangle measured from the bottom-left.
PixelRect viewportOf(const Camera& camera, int width, int height) {
    // Edges are rounded, not sizes, so neighbouring viewports meet without a gap or overlap. At
    // width 1281, halves become 0 to 641 and 641 to 1281. For the flip, the upper half of a
    // 720-pixel target has top 0 and bottom 360, giving a GL y of 360.
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    float x0 = clamp01(camera.viewportPosition.x), y0 = clamp01(camera.viewportPosition.y);
    float x1 = clamp01(camera.viewportPosition.x + camera.viewportSize.x);
    float y1 = clamp01(camera.viewportPosition.y + camera.viewportSize.y);
    int left = static_cast<int>(std::lround(x0 * static_cast<float>(width)));
    int right = static_cast<int>(std::lround(x1 * static_cast<float>(width)));
    int top = static_cast<int>(std::lround(y0 * static_cast<float>(height)));
    int bottom = static_cast<int>(std::lround(y1 * static_cast<float>(height)));
    return {left, height - bottom, right - left, bottom - top};
}

// The enabled effects in component order, which is the order in which runEffects() chains them.
std::vector<ImageEffect*> effectsOn(const Camera& camera) {
    std::vector<ImageEffect*> out;
    for (auto& c : camera.gameObject().components())
        if (auto* e = dynamic_cast<ImageEffect*>(c.get()); e && e->enabled()) out.push_back(e);
    return out;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(Engine& engine, Display& display, RendererOptions options,
                                           std::string& problem) {
    // The parts that can fail to build are made before the renderer exists, so a failure returns
    // null and the constructor needs no error path.
    Passes passes;
    const GlApi& gl = display.gl();
    if (!(passes.meshes = MeshPass::create(gl, problem))) return nullptr;
    if (!(passes.particles = ParticlePass::create(gl, problem))) return nullptr;
    if (!(passes.ui = UiPass::create(gl, engine.log(), problem))) return nullptr;
    if (!(passes.copy = ShaderProgram::build(gl, shaders::kFullScreenVertex, shaders::kCopyFragment, problem)))
        return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(engine, display, options, std::move(passes)));
}

// The stores take the content folder once, here, so the engine must have its content library by
// now for them to get a path that is not empty. pool_ refers to textures_ and is therefore
// declared, and so built, after it.
Renderer::Renderer(Engine& engine, Display& display, RendererOptions options, Passes passes)
    : engine_(engine),
      display_(display),
      gl_(display.gl()),
      options_(options),
      textures_(gl_, contentFolderOf(engine), engine.log()),
      effectShaders_(gl_, contentFolderOf(engine), engine.log()),
      meshes_(std::move(passes.meshes)),
      particles_(std::move(passes.particles)),
      ui_(std::move(passes.ui)),
      copy_(std::move(passes.copy)),
      pool_(gl_, textures_) {
    // Core-profile GL draws nothing without a vertex array bound, even when no vertex attributes
    // are read; drawFullScreen() binds this one.
    gl_.GenVertexArrays(1, &emptyVao_);
    GLint textureSize = 0, bufferSize = 0;
    gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    gl_.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &bufferSize);
    // A target pairs a colour texture with a depth renderbuffer, so the smaller of the two limits
    // counts. The floor of 256 also covers a query that left its zero in place.
    maxTargetSize_ = std::max(256, std::min(textureSize, bufferSize));
}

Renderer::~Renderer() {
    if (previousFrame_) gl_.DeleteSync(previousFrame_);
    gl_.DeleteVertexArrays(1, &emptyVao_);
}

PixelRect Renderer::view() const { return letterbox(display_.drawableWidth(), display_.drawableHeight()); }

// The order matters: gathering comes before any camera, overlays go over the UI, and screenshots
// are read after both are drawn but before the present. Without a frame picture it returns early,
// and queued overlays and screenshots stay for a later frame.
void Renderer::render() {
    auto started = std::chrono::steady_clock::now();
    stats_ = {};
    PixelRect v = view();
    // Kept for the whole frame, because an effect may ask for another screenshot while the cameras
    // draw, after the picture's size is settled.
    frameScale_ = frameScale();
    if (!ensureFrameTarget(v.width * frameScale_, v.height * frameScale_)) return;
    meshes_->gather(engine_, textures_);
    particles_->gather(engine_, textures_);
    drawCameras();
    drawUi();
    drawOverlays();
    writeScreenshots();
    double milliseconds = 0;
    if (options_.stats) {
        // To the end of the GPU's work, and before the swap, which waits for the screen.
        gl_.Finish();
        milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    }
    present();
    if (display_.offscreen()) waitForPreviousFrame();
    pool_.endFrame();
    // Copied only when the counts are complete, so a script asking for stats in mid-frame gets the
    // previous frame's and not a partial sum.
    lastStats_ = stats_;
    if (GLenum error = gl_.GetError(); error != GL_NO_ERROR) {
        char text[64];
        std::snprintf(text, sizeof text, "OpenGL reported error 0x%04x in this frame", error);
        engine_.log().warning(text);
    }
    if (options_.stats) reportStats(milliseconds);
}

// The largest scale any waiting screenshot wants, lowered until the longer side fits the driver's
// limit. With a 1920x1080 view, a request for 8 and a limit of 8192, scales 8 to 5 are too wide (5
// gives 9600), and 4 gives 7680.
int Renderer::frameScale() {
    int scale = 1;
    for (auto& r : screenshots_) scale = std::max(scale, std::clamp(r.superSize, 1, kLargestSuperSize));
    PixelRect v = view();
    while (scale > 1 && std::max(v.width, v.height) * scale > maxTargetSize_) --scale;
    return scale;
}

bool Renderer::ensureFrameTarget(int width, int height) {
    // The picture is kept from frame to frame and remade only when the window or the screenshot
    // scale changes its size.
    if (frame_ && frame_->width() == width && frame_->height() == height) return true;
    frame_ = RenderTarget::create(gl_, width, height, true);
    if (!frame_)
        engine_.log().warning("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                              " frame picture; nothing is drawn");
    return frame_ != nullptr;
}

// Targets are kept by name, so cameras that name the same texture at the same size draw into one
// picture. The requested size is clamped to between 1 and the driver's limit, so the result can
// differ from what the camera asked for.
RenderTarget* Renderer::cameraTarget(Camera& camera) {
    int w = std::clamp(camera.targetWidth, 1, maxTargetSize_), h = std::clamp(camera.targetHeight, 1, maxTargetSize_);
    auto it = namedTargets_.find(camera.targetTexture);
    if (it != namedTargets_.end() && it->second.target->width() == w && it->second.target->height() == h)
        return it->second.target.get();
    auto target = RenderTarget::create(gl_, w, h, true);
    if (!target) return nullptr;
    if (it == namedTargets_.end()) {
        Texture t = textures_.add(*target);
        it = namedTargets_.emplace(camera.targetTexture, NamedTarget{std::move(target), t}).first;
    } else {
        // Same id, new size: whoever holds the texture keeps a valid handle.
        textures_.replace(it->second.texture.id, *target);
        it->second.texture = {it->second.texture.id, w, h};
        // This destroys the old target, so it comes after the store has been given the new one.
        it->second.target = std::move(target);
    }
    return it->second.target.get();
}

// A name is known only once a camera with that target has been drawn; until then the answer is a
// default texture.
Texture Renderer::renderTexture(std::string_view name) {
    auto it = namedTargets_.find(name);
    return it == namedTargets_.end() ? Texture{} : it->second.texture;
}

void Renderer::drawCameras() {
    std::vector<Camera*> cameras;
    for (Camera* c : engine_.findObjectsOfType<Camera>())
        if (c->enabled()) cameras.push_back(c);
    // Cameras with a target texture go first, so the screen's cameras can show this frame's
    // pictures. For screen depth 0, texture depth 5 and screen depth -1 the order is texture 5,
    // screen -1, screen 0. The stable sort leaves cameras of equal depth in the order the engine
    // listed them.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        bool aScreen = a->targetTexture.empty(), bScreen = b->targetTexture.empty();
        return aScreen != bScreen ? !aScreen : a->depth < b->depth;
    });
    // What no screen camera covers stays black.
    frame_->bind();
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* camera : cameras) {
        RenderTarget* target = camera->targetTexture.empty() ? frame_.get() : cameraTarget(*camera);
        if (!target) continue;
        drawCamera(*camera, *target);
        ++stats_.cameras;
    }
}

void Renderer::drawCamera(Camera& camera, RenderTarget& target) {
    PixelRect rect = viewportOf(camera, target.width(), target.height());
    // An empty rectangle stops here, which also keeps the aspect ratio in drawCameraView() from
    // dividing by zero.
    if (rect.width <= 0 || rect.height <= 0) return;
    std::vector<ImageEffect*> effects = effectsOn(camera);
    const float scale = engine_.quality().resolutionScale;
    // Only cameras that draw to the frame are reduced; a named texture keeps the size its camera
    // asked for. A scale of 0 or less, or of 1 and more, means full size, as does a false from
    // drawReduced().
    if (&target == frame_.get() && scale > 0 && scale < 1 && drawReduced(camera, effects, target, rect, scale)) return;
    if (effects.empty()) drawCameraView(camera, target, rect);
    else runEffects(effects, camera, target, rect);
}

bool Renderer::drawReduced(Camera& camera, const std::vector<ImageEffect*>& effects, RenderTarget& target,
                           PixelRect rect, float scale) {
    // The player's lower resolution: the camera draws a smaller picture, stretched over its place.
    PixelRect small{0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(rect.width) * scale))),
                    std::max(1, static_cast<int>(std::lround(static_cast<float>(rect.height) * scale)))};
    // The small picture has its own origin, so the camera draws at 0, 0 there and rect is used
    // only for copying. A 960x540 viewport at scale 0.5 gives 480x270, and neither side goes below
    // one pixel.
    TargetPool::Borrowed picture = pool_.borrow(small.width, small.height);
    if (!picture.target) return false;
    if (camera.clearFlags != CameraClear::Color) {
        // The camera draws over what is already there, so its picture starts as that part.
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, picture.target->framebuffer());
        gl_.BlitFramebuffer(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0, 0, small.width, small.height,
                            GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // Depth needs a blit of its own: GL refuses to filter depth linearly, and the colour above
        // is filtered because the sizes differ.
        gl_.BlitFramebuffer(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0, 0, small.width, small.height,
                            GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    if (effects.empty()) drawCameraView(camera, *picture.target, small);
    else runEffects(effects, camera, *picture.target, small);
    // Effects have already run at the small size by now. Only colour goes back; the target's depth
    // is left as it was.
    drawFullScreen(*copy_, picture.target->texture(), target, rect);
    return true;
}

void Renderer::drawCameraView(Camera& camera, RenderTarget& target, PixelRect rect) {
    target.bind();
    gl_.Viewport(rect.x, rect.y, rect.width, rect.height);
    // A clear ignores the viewport but obeys the scissor, so without this one camera's clear would
    // wipe the pictures of the others in the same target.
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(rect.x, rect.y, rect.width, rect.height);
    // A depth clear also obeys the depth mask, so writing must be on before the clears below.
    gl_.DepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClear::Color) {
        const Color& c = camera.backgroundColor;
        gl_.ClearColor(c.r, c.g, c.b, c.a);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClear::Depth) {
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
    }
    // Taken from the rounded pixel rectangle, so the picture keeps its proportions whatever the
    // shape of the viewport.
    float aspect = static_cast<float>(rect.width) / static_cast<float>(rect.height);
    CameraView view{camera.projectionMatrix(aspect) * camera.viewMatrix(), camera.transform().position(),
                    camera.cullingMask};
    // Without a sun in the scene the defaults of SunLight stand. Intensity is multiplied into the
    // colour here, so the mesh pass receives a single value.
    SunLight sun;
    if (const Light* light = Light::sun(engine_)) {
        sun.direction = light->transform().forward().normalized();
        sun.color = Vec3{light->color.r, light->color.g, light->color.b} * light->intensity;
    }
    const SceneLighting lighting = RenderSettings::current(engine_);
    meshes_->draw(view, sun, lighting, stats_);
    const Quat turn = camera.transform().rotation();
    particles_->draw(view, turn * Vec3::right(), turn * Vec3::up(), lighting, stats_);
    gl_.Disable(GL_SCISSOR_TEST);
}

// Chains the effects through borrowed pictures. With two effects the camera draws into A, the
// first effect reads A and fills B, the second reads B and fills C, and C is copied to the
// camera's rectangle in the target.
void Renderer::runEffects(const std::vector<ImageEffect*>& effects, Camera& camera, RenderTarget& target,
                          PixelRect rect) {
    TargetPool::Borrowed source = pool_.borrow(rect.width, rect.height);
    // With no picture to work on, the camera is drawn straight to the target and its effects are
    // left out.
    if (!source.target) return drawCameraView(camera, target, rect);
    if (camera.clearFlags != CameraClear::Color) {
        // The camera draws over what is already there, so its picture starts as that part.
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, source.target->framebuffer());
        // Source and destination are the same size here, so nearest filtering copies pixel for
        // pixel and colour and depth can share one blit.
        gl_.BlitFramebuffer(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0, 0, rect.width, rect.height,
                            GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    drawCameraView(camera, *source.target, {0, 0, rect.width, rect.height});
    for (ImageEffect* effect : effects) {
        TargetPool::Borrowed destination = pool_.borrow(rect.width, rect.height);
        // The effects still to come are skipped, and the last finished picture is the one shown.
        if (!destination.target) break;
        // An effect that draws nothing shows black, not an old frame.
        destination.target->bind();
        gl_.ClearColor(0, 0, 0, 1);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The effect gets handles, not GL names; when it calls blit(), that looks them up in the
        // texture store.
        effect->onRenderImage(source.texture, destination.texture);
        source = destination;
    }
    drawFullScreen(*copy_, source.target->texture(), target, rect);
}

// Draws one triangle with no vertex buffers over the rectangle. It sets depth, culling and
// blending itself, since the passes before it may have left them in another state, and it turns
// blending off again at the end. The program's other inputs must be set beforehand, as prepare()
// does.
void Renderer::drawFullScreen(ShaderProgram& program, GLuint source, const RenderTarget& destination, PixelRect rect,
                              bool blend) {
    destination.bind();
    gl_.Viewport(rect.x, rect.y, rect.width, rect.height);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    if (blend) {
        gl_.Enable(GL_BLEND);
        // Alpha has its own factors so that an opaque picture stays opaque: a source alpha of 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl_.Disable(GL_BLEND);
    }
    program.use();
    gl_.Uniform1i(program.uniform("_MainTex"), 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, source);
    gl_.BindVertexArray(emptyVao_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.BindVertexArray(0);
    gl_.Disable(GL_BLEND);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

ShaderProgram& Renderer::prepare(const EffectMaterial& material) {
    ShaderProgram* program = material.shader() ? effectShaders_.program(material.shader()) : nullptr;
    if (!program) program = copy_.get();
    // Uniform calls act on the program in use, so it must be made current before the inputs are
    // set.
    program->use();
    // Unit 0 is left for the main texture, which drawFullScreen() binds; the material's own
    // textures count up from 1.
    GLint unit = 1;
    for (auto& [name, value] : material.floats()) gl_.Uniform1f(program->uniform(name), value);
    for (auto& [name, texture] : material.textures()) {
        const TextureStore::Entry* e = textures_.find(texture);
        gl_.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        // A missing texture reads as black rather than as whatever was bound last.
        gl_.BindTexture(GL_TEXTURE_2D, e ? e->texture : textures_.find(textures_.picture("Black"))->texture);
        gl_.Uniform1i(program->uniform(name), unit);
        ++unit;
    }
    return *program;
}

// Follows the frame's real width, so the UI and overlays grow with a large screenshot: a
// 3840-pixel frame for a 1920-pixel screen gives 2. A screen width of zero gives 1 instead of a
// division by zero.
float Renderer::screenToFrame() const {
    int screen = engine_.platform().screenWidth();
    return screen > 0 ? static_cast<float>(frame_->width()) / static_cast<float>(screen) : 1.0f;
}

// A camera's render texture wins over a stored picture of the same name. The result is 0 when the
// store has no entry either.
GLuint Renderer::spriteTexture(const std::string& name) {
    if (auto it = namedTargets_.find(name); it != namedTargets_.end()) return it->second.target->texture();
    const TextureStore::Entry* e = textures_.find(textures_.picture(name));
    return e ? e->texture : 0;
}

void Renderer::drawUi() {
    UiSystem* ui = UiSystem::of(engine_);
    if (!ui) return;
    std::vector<UiDrawItem> items = ui->drawList();
    stats_.uiElements = static_cast<int>(items.size());
    frame_->bind();
    ui_->draw(
        items, screenToFrame(), frame_->width(), frame_->height(),
        [this](const std::string& name) { return spriteTexture(name); }, textures_.whiteTexture(), stats_);
}

// Only queues the picture; drawOverlays() draws the queue over the UI, in the order of the calls.
// The default material has no shader set, so prepare() uses the plain copy program.
void Renderer::drawTexture(const Rect& screenRect, const Texture& texture) {
    overlays_.push_back({screenRect, texture, EffectMaterial()});
}

void Renderer::drawTexture(const Rect& screenRect, const Texture& texture, const EffectMaterial& material) {
    overlays_.push_back({screenRect, texture, material});
}

void Renderer::drawOverlays() {
    const float scale = screenToFrame();
    for (const Overlay& o : overlays_) {
        const TextureStore::Entry* e = textures_.find(o.texture);
        // The handle is looked up only now, so a texture that has gone since the call is passed
        // over.
        if (!e) continue;
        // Screen rectangles count from the top; GL's viewport from the bottom.
        int left = static_cast<int>(std::lround(o.rect.min.x * scale));
        int right = static_cast<int>(std::lround(o.rect.max.x * scale));
        int top = static_cast<int>(std::lround(o.rect.min.y * scale));
        int bottom = static_cast<int>(std::lround(o.rect.max.y * scale));
        if (right <= left || bottom <= top) continue;
        // With a 1440-pixel frame and scale 2, a rectangle from y 100 to 200 becomes 200 to 400,
        // and its GL y is 1440 - 400 = 1040.
        drawFullScreen(prepare(o.material), e->texture, *frame_,
                       {left, frame_->height() - bottom, right - left, bottom - top}, true);
    }
    overlays_.clear();
}

void Renderer::blit(const Texture& source, const Texture& destination) { blit(source, destination, EffectMaterial()); }

void Renderer::blit(const Texture& source, const Texture& destination, const EffectMaterial& material) {
    const TextureStore::Entry* from = textures_.find(source);
    const TextureStore::Entry* to = textures_.find(destination);
    // The destination must be something that can be drawn into. Source and destination must differ
    // because GL leaves the result undefined when a draw samples the texture it writes to.
    if (!from || !to || !to->target || from == to) {
        engine_.log().warning(
            "blit skipped: the source must be a live texture and the destination another render texture");
        return;
    }
    // Blending is off, so the whole destination is replaced, alpha included.
    drawFullScreen(prepare(material), from->texture, *to->target, {0, 0, to->width, to->height});
}

// Only queued. A request made before render() starts can enlarge the frame; one made during it
// gets at most the scale already chosen.
void Renderer::captureScreenshot(const std::filesystem::path& file, int superSize) {
    screenshots_.push_back({file, superSize});
}

void Renderer::writeScreenshots() {
    for (auto& request : screenshots_) {
        // Requests for 1 and 4 together draw the frame at 4: the first is shrunk from it and the
        // second read directly. The upper bound is the scale drawn, because enlarging would add no
        // detail.
        int scale = std::min(std::clamp(request.superSize, 1, kLargestSuperSize), frameScale_);
        const RenderTarget* source = frame_.get();
        if (scale != frameScale_) {
            PixelRect v = view();
            TargetPool::Borrowed smaller = pool_.borrow(v.width * scale, v.height * scale);
            if (!smaller.target) continue;
            gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, frame_->framebuffer());
            gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, smaller.target->framebuffer());
            gl_.BlitFramebuffer(0, 0, frame_->width(), frame_->height(), 0, 0, smaller.target->width(),
                                smaller.target->height(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
            source = smaller.target;
        }
        // Reading the pixels back makes the CPU wait for the GPU to finish drawing them.
        RgbaImage image{source->width(), source->height(), source->readPixels()};
        // Screenshots are opaque pictures of the screen, whatever alpha the drawing left.
        for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
        std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
        if (writePng(request.file, image))
            engine_.log().info("screenshot " + request.file.string() + " (" + size + ")");
        else engine_.log().warning("cannot write the screenshot " + request.file.string());
    }
    screenshots_.clear();
}

RgbaImage Renderer::readFrame() const {
    if (!frame_) return {};
    return {frame_->width(), frame_->height(), frame_->readPixels()};
}

void Renderer::present() {
    // Offscreen the result simply stays in the frame picture, where readFrame() can fetch it.
    if (display_.offscreen()) return;
    PixelRect v = view();
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, display_.drawableWidth(), display_.drawableHeight());
    gl_.ClearColor(0, 0, 0, 1);
    // Clears the whole window, not just the view, which makes the letterbox bars black.
    gl_.Clear(GL_COLOR_BUFFER_BIT);
    // Only the read side changes; the window stays bound for drawing, so the blit goes from the
    // frame to the window. Equal widths are copied exactly, and a frame of another size is
    // filtered.
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, frame_->framebuffer());
    gl_.BlitFramebuffer(0, 0, frame_->width(), frame_->height(), v.x, v.y, v.x + v.width, v.y + v.height,
                        GL_COLOR_BUFFER_BIT, frame_->width() == v.width ? GL_NEAREST : GL_LINEAR);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    display_.present();
}

void Renderer::waitForPreviousFrame() {
    // A window's swap waits for the screen, and so for the frame before; offscreen nothing would,
    // and the driver's queue of frames (with every buffer they read) would grow without bound.
    // One frame may still be drawn while the next is built, as with a double-buffered window.
    if (previousFrame_) {
        constexpr GLuint64 kSecond = 1000000000;
        // A timeout just means waiting another second. Any other result ends the loop, a failed
        // wait included, so an error cannot hang the game here.
        while (gl_.ClientWaitSync(previousFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond) == GL_TIMEOUT_EXPIRED) {
        }
        gl_.DeleteSync(previousFrame_);
    }
    // Marks the end of the current frame; the next call waits for it, so the game runs at most one
    // frame ahead of the GPU.
    previousFrame_ = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sent now, so the driver draws this frame while the game builds the next.
    gl_.Flush();
}

void Renderer::reportStats(double milliseconds) {
    statsMilliseconds_ += milliseconds;
    ++statsFrames_;
    double now = engine_.time().unscaledTime();
    // Keeps adding up until a second has passed, in unscaled time so that slowed or paused game
    // time does not delay the report. The milliseconds are an average, so 60 frames totalling 300
    // ms print 5.00, while the counts are those of the latest frame alone.
    if (statsSince_ >= 0 && now - statsSince_ < 1.0) return;
    std::printf(
        "stats: %d draw calls (%d for %d UI elements), %lld triangles, %d cameras, %.2f ms a frame (average of %d "
        "frames)\n",
        lastStats_.drawCalls, lastStats_.uiDrawCalls, lastStats_.uiElements, lastStats_.triangles, lastStats_.cameras,
        statsMilliseconds_ / statsFrames_, statsFrames_);
    // Output to a pipe or file is buffered, so without this the lines would arrive late and in
    // batches.
    std::fflush(stdout);
    statsSince_ = now;
    statsMilliseconds_ = 0;
    statsFrames_ = 0;
}

}  // namespace md
