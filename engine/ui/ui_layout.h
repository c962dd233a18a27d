#pragma once
// Lays UI objects out in canvas space and lists them in draw order. Everything here works on
// the objects as they are at the moment of the call; nothing is cached between frames.
//
// Draw order is hierarchy order: canvases by sort order (then hierarchy order), and within a
// canvas parents before children, earlier siblings before later ones; what is drawn later lies
// on top and is hit first. Only objects active in the hierarchy are laid out, only enabled
// graphics are drawn, and an element whose opacity (colour alpha x drawn multiplier x canvas
// groups) is 0 is neither drawn nor hit: a near-invisible control (opacity 0.001) still is.
#include <array>
#include <optional>
#include <vector>

#include "engine/math/vec.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_geometry.h"

namespace md {

class GameObject;
class Graphic;
class Canvas;

// An object's rectangle in its own plane, and the map from that plane to canvas space.
struct UiPlacement {
    Rect rect;
    Affine2 toCanvas;
};

// One graphic to draw, for the renderer.
struct UiDrawItem {
    const GameObject* object = nullptr;
    const Graphic* graphic = nullptr;      // an Image or a Text
    std::array<Vec2, 4> corners;           // screen pixels: bottom-left, bottom-right, top-right, top-left
    Rect screenBounds;                     // the axis-aligned box around the corners (min = top-left)
    float rotation = 0;                    // degrees, counter-clockwise on screen
    float pixelScale = 1;                  // screen pixels per canvas unit of this element (font sizes)
    float opacity = 1;                     // colour alpha x drawn multiplier x canvas groups
    ButtonLook look = ButtonLook::Normal;  // of a button on the same object
};

// One place that catches pointers.
struct UiHitArea {
    GameObject* object = nullptr;
    Rect rect;
    Affine2 fromCanvas;
};

struct UiFrame {
    std::vector<UiDrawItem> draws;  // bottom first
    std::vector<UiHitArea> hits;    // bottom first
};

// The placement of a canvas root and of a child placed in its parent's placement.
UiPlacement canvasPlacement(Vec2 canvasSize);
UiPlacement placeChild(const UiPlacement& parent, const GameObject& child);
// The outermost object with an enabled canvas at or above `o`, or nullptr.
GameObject* canvasRootOf(const GameObject& o);
// Where `o` is, worked out from its canvas down; none when it is under no canvas.
std::optional<UiPlacement> placementOf(const GameObject& o, Vec2 canvasSize);
// Whether every canvas group at or above `o` lets its buttons be pressed.
bool groupsAllowInteraction(const GameObject& o);

// Lists what `canvases` (roots, in draw order) show, mapped to the screen by `space`.
UiFrame layOut(const std::vector<const Canvas*>& canvases, const CanvasSpace& space);

// The top-most hit area under a canvas-space point, or nullptr.
const UiHitArea* topHit(const UiFrame& frame, Vec2 canvasPoint);

}  // namespace md
