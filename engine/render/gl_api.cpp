/*
 * Fills the GlApi pointers by looking up each gl-prefixed name through SDL, stopping at the first
 * that is absent.
 */
#include "engine/render/gl_api.h"

#include <SDL.h>

namespace md {
namespace {

template <class F>
bool loadOne(F& function, const char* name, std::string& missing) {
    function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    if (!function) missing = name;
    return function != nullptr;
}

}  // namespace

bool GlApi::load(std::string& missing) {
// For Viewport this expands to loadOne(Viewport, "glViewport", missing).
#define MD_GL_LOAD(type, name) \
    if (!loadOne(name, "gl" #name, missing)) return false;
    MD_GL_FUNCTIONS(MD_GL_LOAD)
#undef MD_GL_LOAD
    return true;
}

}  // namespace md
