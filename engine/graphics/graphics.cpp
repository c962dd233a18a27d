/*
 * Forwards to the engine's Graphics subsystem if it has one, so callers need not check for a
 * renderer.
 */
#include "engine/graphics/graphics.h"

namespace md {

void captureScreenshot(Engine& engine, const std::filesystem::path& file, int superSize) {
    if (auto* g = engine.subsystem<Graphics>()) g->captureScreenshot(file, superSize);
    else engine.log().warning("screenshot " + file.string() + " skipped: there is no renderer");
}

}  // namespace md
