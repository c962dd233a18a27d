/*
 * Copies the picture without a material; with no renderer, does nothing.
 */
#include "engine/graphics/image_effect.h"

namespace md {

void ImageEffect::onRenderImage(const Texture& source, const Texture& destination) {
    if (Graphics* g = graphics()) g->blit(source, destination);
}

}  // namespace md
