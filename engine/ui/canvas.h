#pragma once
// The root of a UI tree: its object and everything under it is laid out in the 1280 x 720
// canvas space (ui_geometry.h), scaled to the screen. The canvas's own placement and scale are
// not used. Canvases draw in the order of `sortOrder` (higher on top), then in hierarchy order;
// a canvas under another canvas is just part of the outer one.
#include "engine/core/component.h"
#include "engine/registry/registry.h"

namespace md {

class Canvas : public Component {
public:
    int sortOrder = 0;

    void onEnable() override;
    void onDisable() override;

    static void reflect(Reflector<Canvas>& r) { r.field<&Canvas::sortOrder>("sortOrder"); }
};

}  // namespace md
