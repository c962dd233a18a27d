/*
 * Feeds the clay shader from the script's fields as each camera image is rendered. start publishes
 * this script's Threshold and DotSize to the class-wide pair, and update copies the pair back into
 * every running instance, so the last script to start sets the values for all. onRenderImage then
 * advances the clock, fills the material and draws with it.
 */
#include "game/controls/clay_shader.h"

#include <array>

#include "engine/math/mathf.h"

namespace game {

float Clay_Shader::ChangeThreshold = 0;
float Clay_Shader::ChangeDotSize = 0;

namespace {

constexpr float kClockWrap = 100;  // the shader's clock starts over past this, keeping its precision

}  // namespace

md::EffectMaterial& Clay_Shader::material() {
    // Built from SCShader as it stands now, so callers check the shader first, as onRenderImage
    // does.
    if (!SCMaterial) SCMaterial.emplace(SCShader);
    return *SCMaterial;
}

void Clay_Shader::start() {
    ChangeThreshold = Threshold;
    ChangeDotSize = DotSize;
    if (md::Graphics* g = graphics()) {
        Texture2 = g->loadTexture("ClayShader");
        SCShader = g->findShader("ClayShader/Clay");
    }
    if (!platform().supportsImageEffects()) setEnabled(false);
}

void Clay_Shader::update() {
    // The class-wide value wins each frame: to change the look at run time, write ChangeThreshold
    // or ChangeDotSize, as a value put in the fields is overwritten here.
    Threshold = ChangeThreshold;
    DotSize = ChangeDotSize;
    Background = md::roundHalfEven(Background);
    Inverse = md::roundHalfEven(Inverse);
}

// The next frame rendered after enabling again builds a new material through material().
void Clay_Shader::onDisable() { SCMaterial.reset(); }

md::Vec2 Clay_Shader::backgroundOffset(int background) {
    // Tiles 1-4 run along the row at 0.25, tiles 5-8 along the row at 0; tile 0 ends the row at 0.5.
    static constexpr std::array<md::Vec2, 9> kTiles{{{0.75f, 0.5f},
                                                     {0, 0.25f},
                                                     {0.25f, 0.25f},
                                                     {0.5f, 0.25f},
                                                     {0.75f, 0.25f},
                                                     {0, 0},
                                                     {0.25f, 0},
                                                     {0.5f, 0},
                                                     {0.75f, 0}}};
    // Checked while still signed: -1 cast to size_t would become a huge index.
    if (background < 0 || background >= static_cast<int>(kTiles.size())) return {0, 0};
    return kTiles[static_cast<size_t>(background)];
}

void Clay_Shader::onRenderImage(const md::Texture& source, const md::Texture& destination) {
    md::Graphics* g = graphics();
    if (!g) return;
    // The image still has to reach the destination, so it is copied plainly.
    if (!SCShader) {
        g->blit(source, destination);
        return;
    }
    TimeX += time().deltaTime();
    // Restarts at 0 and drops the excess: 100.01 becomes 0, not 0.01.
    if (TimeX > kClockWrap) TimeX = 0;
    md::EffectMaterial& m = material();
    // Rounded here too, with halves going to the even tile: 2.5 picks tile 2, at (0.25, 0.25).
    const md::Vec2 tile = backgroundOffset(md::roundToIntHalfEven(Background));
    m.setFloat("_TimeX", TimeX);
    m.setFloat("_Distortion", Threshold);
    m.setFloat("_DotSize", DotSize);
    m.setFloat("_BackGroundX", tile.x);
    m.setFloat("_BackGroundY", tile.y);
    m.setTexture("_MainTex2", Texture2);
    m.setFloat("_Inverse", Inverse);
    g->blit(source, destination, m);
}

void Clay_Shader::reflect(md::Reflector<Clay_Shader>& r) {
    r.state<&Clay_Shader::TimeX>("TimeX")
        .field<&Clay_Shader::Threshold>("Threshold")
        .field<&Clay_Shader::DotSize>("DotSize")
        .field<&Clay_Shader::Background>("Background")
        .field<&Clay_Shader::Inverse>("Inverse")
        .classWide([] {
            // The pair belongs to no instance, so it is reset for the class as a whole, to the
            // values it is defined with.
            ChangeThreshold = 0;
            ChangeDotSize = 0;
        });
}

}  // namespace game
