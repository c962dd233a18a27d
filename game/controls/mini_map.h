#pragma once
// The map helpers around the radar: cameras kept above a target, and the map camera's picture
// drawn into a rectangle of the screen.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

// Keeps the overhead radar camera above its target, at its own height, without turning it.
class miniCameraScript : public md::Behaviour {
public:
    md::Handle<md::GameObject> MiniMapTarget;

    void lateUpdate() override;

    static void reflect(md::Reflector<miniCameraScript>& r) {
        r.field<&miniCameraScript::MiniMapTarget>("MiniMapTarget");
    }
};

// Keeps a map camera above its target and turns it with the target's heading, so the map turns
// with the player.
class FollowCharacter : public md::Behaviour {
public:
    md::Handle<md::GameObject> MainTarget;

    void lateUpdate() override;

    static void reflect(md::Reflector<FollowCharacter>& r) { r.field<&FollowCharacter::MainTarget>("MainTarget"); }
};

// Draws the render texture a map camera fills into a rectangle of the screen, every frame, over
// the UI. `_Pos` (top-left corner) and `_Size` are fractions of the screen's width and height.
// `MiniMapMaterial` names the shader it is drawn through; empty draws the picture as it is.
class GUIManager : public md::Behaviour {
public:
    std::string MiniMapTexture;
    std::string MiniMapMaterial;
    md::Vec2 _Pos;
    md::Vec2 _Size;

    void lateUpdate() override;

    static void reflect(md::Reflector<GUIManager>& r) {
        r.field<&GUIManager::MiniMapTexture>("MiniMapTexture")
            .field<&GUIManager::MiniMapMaterial>("MiniMapMaterial")
            .field<&GUIManager::_Pos>("_Pos")
            .field<&GUIManager::_Size>("_Size");
    }
};

}  // namespace game
