#pragma once
// The desktop renderer: step 7 of every frame. It draws each camera in order (those with a target
// texture first, then the screen's, each group by depth) into the frame picture, runs the
// cameras' image effects (each camera draws its meshes, then its particles), draws the UI and the textures scripts
// asked to see on the screen over it, and shows the picture letterboxed 16:9 in the window. Screenshots are taken from
// the frame picture; a screenshot asked for at N times the size has the whole frame drawn at that size (and shrunk for
// the window), so its detail is real.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/graphics.h"
#include "engine/render/display.h"
#include "engine/render/effect_shaders.h"
#include "engine/render/letterbox.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/particle_pass.h"
#include "engine/render/png_file.h"
#include "engine/render/render_target.h"
#include "engine/render/target_pool.h"
#include "engine/render/texture_store.h"
#include "engine/render/ui_pass.h"

namespace md {

class Camera;
class ImageEffect;

struct RendererOptions {
    bool stats = false;  // print draw calls, triangles and frame time once a second
};

class Renderer : public Graphics {
public:
    // Null with `problem` when the built-in shaders do not compile on this driver.
    static std::unique_ptr<Renderer> create(Engine& engine, Display& display, RendererOptions options,
                                            std::string& problem);
    ~Renderer() override;

    void render() override;

    Shader findShader(std::string_view name) override { return effectShaders_.find(name); }
    Texture loadTexture(std::string_view name) override { return textures_.picture(name); }
    Texture renderTexture(std::string_view name) override;
    void blit(const Texture& source, const Texture& destination) override;
    void blit(const Texture& source, const Texture& destination, const EffectMaterial& material) override;
    void drawTexture(const Rect& screenRect, const Texture& texture) override;
    void drawTexture(const Rect& screenRect, const Texture& texture, const EffectMaterial& material) override;
    void captureScreenshot(const std::filesystem::path& file, int superSize) override;
    FrameStats lastFrameStats() const override { return lastStats_; }

    // The game's picture on the screen: the letterboxed 16:9 part of the window.
    PixelRect view() const;
    // The last frame as drawn; empty before the first frame.
    RgbaImage readFrame() const;
    // Waits until the GPU has finished the frame (for measuring).
    void finish() const { display_.gl().Finish(); }

private:
    struct NamedTarget {
        std::unique_ptr<RenderTarget> target;
        Texture texture;
    };
    struct ScreenshotRequest {
        std::filesystem::path file;
        int superSize;
    };
    struct Overlay {
        Rect rect;
        Texture texture;
        EffectMaterial material;
    };

    struct Passes {
        std::unique_ptr<MeshPass> meshes;
        std::unique_ptr<ParticlePass> particles;
        std::unique_ptr<UiPass> ui;
        std::unique_ptr<ShaderProgram> copy;
    };
    Renderer(Engine& engine, Display& display, RendererOptions options, Passes passes);
    int frameScale();
    bool ensureFrameTarget(int width, int height);
    RenderTarget* cameraTarget(Camera& camera);
    void drawCameras();
    void drawCamera(Camera& camera, RenderTarget& target);
    // False when no smaller picture could be had: the camera then draws at full size.
    bool drawReduced(Camera& camera, const std::vector<ImageEffect*>& effects, RenderTarget& target, PixelRect rect,
                     float scale);
    void drawCameraView(Camera& camera, RenderTarget& target, PixelRect rect);
    void runEffects(const std::vector<ImageEffect*>& effects, Camera& camera, RenderTarget& target, PixelRect rect);
    void drawUi();
    void drawOverlays();
    // How many frame pixels one screen pixel (of the UI and the pointer) is.
    float screenToFrame() const;
    GLuint spriteTexture(const std::string& name);
    // The material's program with its inputs set (the copy program without a shader).
    ShaderProgram& prepare(const EffectMaterial& material);
    void drawFullScreen(ShaderProgram& program, GLuint source, const RenderTarget& destination, PixelRect rect,
                        bool blend = false);
    void writeScreenshots();
    void present();
    // Offscreen there is no swap to hold the game back: waits for the frame before this one.
    void waitForPreviousFrame();
    void reportStats(double milliseconds);

    Engine& engine_;
    Display& display_;
    const GlApi& gl_;
    RendererOptions options_;
    TextureStore textures_;
    EffectShaders effectShaders_;
    std::unique_ptr<MeshPass> meshes_;
    std::unique_ptr<ParticlePass> particles_;
    std::unique_ptr<UiPass> ui_;
    std::unique_ptr<ShaderProgram> copy_;
    TargetPool pool_;
    GLuint emptyVao_ = 0;
    std::unique_ptr<RenderTarget> frame_;
    int frameScale_ = 1;
    std::map<std::string, NamedTarget, std::less<>> namedTargets_;
    std::vector<ScreenshotRequest> screenshots_;
    std::vector<Overlay> overlays_;
    FrameStats stats_;
    FrameStats lastStats_;
    int maxTargetSize_ = 4096;
    GLsync previousFrame_ = nullptr;  // offscreen: the fence at the end of the last frame
    // --stats
    double statsSince_ = -1;  // the first frame reports at once
    double statsMilliseconds_ = 0;
    int statsFrames_ = 0;
};

}  // namespace md
