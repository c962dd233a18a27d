#pragma once
// The UI's turn in the frame: after input is sampled (step 2) it routes pointers to buttons and
// other pointer targets; at step 6 it advances cross-fades and tweens. It also answers where
// things are: the draw list for the renderer, an element's rectangle on the screen, and what a
// screen point hits. Canvases make themselves known to it while they are enabled.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_layout.h"

namespace md {

class Button;
class Canvas;
class Component;

class UiSystem : public Subsystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine), router_(*this) {}

    static UiSystem* of(const Engine& engine) { return engine.subsystem<UiSystem>(); }

    // The screen mapping for the platform's current screen size and the UI scale.
    CanvasSpace canvasSpace() const;
    // The player's UI scale, held to 0.5 .. 2 (1: the reference layout).
    void setScale(float s) { scale_ = std::isfinite(s) ? std::clamp(s, 0.5f, 2.0f) : 1.0f; }
    float scale() const { return scale_; }
    // What is drawn now, bottom first, with screen rectangles; and what catches pointers.
    UiFrame frame() const;
    std::vector<UiDrawItem> drawList() const { return frame().draws; }
    // The object under a screen point that catches it (top-most first), or nullptr.
    GameObject* hitAt(Vec2 screen) const;
    // The object whose pointer targets a pointer at this screen point goes to: the nearest at or
    // above the hit object that has one, or nullptr (nothing hit, or only covers and decoration).
    GameObject* receiverAt(Vec2 screen) const;
    // The box around an active UI object on the screen (pixels, min = top-left); none when the
    // object is not active or is under no enabled canvas. `evenIfHidden` gives an inactive
    // object's box too: where it would be if it were shown.
    std::optional<Rect> screenRect(const GameObject& o, bool evenIfHidden = false) const;
    // An active UI object's pivot in canvas space (what it turns and scales about).
    std::optional<Vec2> canvasPivot(const GameObject& o) const;

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    // `c` implements UiAnimated; it is advanced each frame until it says it is done.
    void startAnimation(Component& c);

    // Told of every click of a button whose onClick does something, before its event fires
    // (the audio system plays its click sound so). One listener; setting another replaces it.
    void setClickListener(std::function<void(Button&)> listener) { clickListener_ = std::move(listener); }
    void buttonClicked(Button& button) {
        if (clickListener_) clickListener_(button);
    }

    void afterInput() override;
    void animate(float dt, float unscaledDt) override;

private:
    std::vector<const Canvas*> canvasesInDrawOrder() const;

    Engine& engine_;
    PointerRouter router_;
    float scale_ = 1;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<Component>> animations_;
    std::function<void(Button&)> clickListener_;
};

}  // namespace md
