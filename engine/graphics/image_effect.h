#pragma once
// A full-screen image effect on a camera. When a camera carries enabled effects, the renderer
// draws the camera's picture into a texture and hands it to each effect in component order
// (source: what the camera or the effect before drew; destination: where this effect draws);
// the last destination is what the camera shows. This base class passes the picture through
// unchanged, so it also serves as the do-nothing effect. Effects run only with a renderer.
#include "engine/core/behaviour.h"
#include "engine/graphics/graphics.h"

namespace md {

class ImageEffect : public Behaviour {
public:
    // Draws `source` into `destination`; both are the camera's size.
    virtual void onRenderImage(const Texture& source, const Texture& destination);

protected:
    // The renderer, or null in a headless run.
    Graphics* graphics() const { return engine().subsystem<Graphics>(); }
};

}  // namespace md
