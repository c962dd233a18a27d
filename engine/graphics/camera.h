#pragma once
// A camera draws the objects whose layer is in its culling mask, as seen from its object looking
// along its forward axis, into the screen or into a named render texture (which the UI can show,
// e.g. a radar). Cameras draw in order of `depth` (lower first): those with a target texture
// first, then those drawing to the screen, so a screen camera can use this frame's textures.
// The main camera is the enabled camera on an object tagged "MainCamera".
//
//   {"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 1000, "clearFlags": "Color",
//    "backgroundColor": "#3a5f8c", "depth": 0, "cullingMask": ["Default", "Radar"],
//    "targetTexture": "MiniMap", "targetWidth": 256, "targetHeight": 256}
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/graphics/layer_mask.h"
#include "engine/graphics/matrix4.h"
#include "engine/math/vec.h"
#include "engine/registry/enum_traits.h"

namespace md {

template <class T>
class Reflector;
class Engine;

// What a camera does to its picture before drawing: fill it with the background colour and clear
// the depth, clear only the depth (draw over the cameras before it), or neither.
enum class CameraClear { Color, Depth, Nothing };

template <>
struct EnumTraits<CameraClear> {
    static constexpr const char* typeName = "CameraClear";
    static constexpr std::pair<const char*, CameraClear> values[] = {
        {"Color", CameraClear::Color}, {"Depth", CameraClear::Depth}, {"Nothing", CameraClear::Nothing}};
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the height of the view, metres
    CameraClear clearFlags = CameraClear::Color;
    Color backgroundColor = {0.23f, 0.37f, 0.55f, 1};
    float depth = 0;
    LayerMask cullingMask;
    // The part of the target it draws into, as fractions of the target's width and height from
    // its top-left corner.
    Vec2 viewportPosition = {0, 0};
    Vec2 viewportSize = {1, 1};
    // Empty: the screen. Otherwise the render texture of that name, targetWidth x targetHeight.
    std::string targetTexture;
    int targetWidth = 256;
    int targetHeight = 256;

    static void reflect(Reflector<Camera>& r);
    void describe(nlohmann::json& out) const override;

    // The enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main(const Engine& engine);

    bool drawsLayer(int layer) const { return cullingMask.contains(layer); }
    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix(float aspect) const;
};

}  // namespace md
