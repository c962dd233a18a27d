#include "game/controls/mini_map.h"

#include "engine/graphics/graphics.h"

namespace game {
namespace {

// Over the target, at the follower's own height.
void keepAbove(md::Transform& follower, const md::Transform& target) {
    const md::Vec3 at = target.position();
    follower.setPosition({at.x, follower.position().y, at.z});
}

}  // namespace

void miniCameraScript::lateUpdate() {
    if (MiniMapTarget) keepAbove(transform(), MiniMapTarget->transform());
}

void FollowCharacter::lateUpdate() {
    if (!MainTarget) return;
    keepAbove(transform(), MainTarget->transform());
    const md::Vec3 own = transform().eulerAngles();
    transform().setEulerAngles({own.x, MainTarget->transform().eulerAngles().y, own.z});
}

// The renderer draws what is asked each frame once, after the UI: asking here, once a frame, is
// drawing in the repaint pass only.
void GUIManager::lateUpdate() {
    auto* graphics = engine().subsystem<md::Graphics>();
    if (!graphics) return;
    const md::Texture picture = graphics->renderTexture(MiniMapTexture);
    if (!picture) return;  // the map camera has not drawn yet
    const auto width = static_cast<float>(platform().screenWidth());
    const auto height = static_cast<float>(platform().screenHeight());
    const md::Vec2 corner{_Pos.x * width, _Pos.y * height};
    const md::Rect rect{corner, corner + md::Vec2{_Size.x * width, _Size.y * height}};
    if (MiniMapMaterial.empty()) graphics->drawTexture(rect, picture);
    else graphics->drawTexture(rect, picture, md::EffectMaterial(graphics->findShader(MiniMapMaterial)));
}

}  // namespace game
