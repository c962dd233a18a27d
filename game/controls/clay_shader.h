#pragma once
// A full-screen "clay" look for its camera: every rendered frame is redrawn through the shader
// "ClayShader/Clay", driven by a dot size, a distortion, an inversion switch, a running clock and
// a background tile taken from the "ClayShader" atlas picture. The distortion and dot size in
// force are class-wide (`ChangeThreshold`, `ChangeDotSize`), so one call changes every camera's
// effect. Without the shader the frames pass through untouched; on a device without image effects
// the script switches itself off at its first frame.
#include <optional>

#include "engine/graphics/effect_material.h"
#include "engine/graphics/image_effect.h"
#include "engine/registry/registry.h"

namespace game {

class Clay_Shader : public md::ImageEffect {
public:
    md::Shader SCShader;                           // found by name at the first frame
    std::optional<md::EffectMaterial> SCMaterial;  // made at first use, dropped when disabled
    md::Texture Texture2;                          // the background atlas; empty when missing
    float TimeX = 1;                               // the effect's clock, seconds of scaled time
    float Threshold = 0;                           // distortion
    float DotSize = 1;
    float Background = 0;  // atlas tile 0-8, rounded every frame
    float Inverse = 0;     // handed to the shader, rounded every frame

    static float ChangeThreshold;
    static float ChangeDotSize;

    // The effect's material, made from the shader when there is none yet. It lives in this
    // script only: nothing saves it with the scene.
    md::EffectMaterial& material();

    void start() override;
    void update() override;
    void onDisable() override;
    void onRenderImage(const md::Texture& source, const md::Texture& destination) override;

    // Where tile `background` sits in the atlas, as fractions of its width and height; tiles out
    // of 0-8 give the corner (0, 0).
    static md::Vec2 backgroundOffset(int background);

    static void reflect(md::Reflector<Clay_Shader>& r);
};

}  // namespace game
