#include "engine/render/gl_api.h"

#include <SDL.h>

namespace md {

bool GlApi::load(std::string& missing) {
#define MD_GL_LOAD(type, name)                                                       \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));               \
    if (!name) {                                                                     \
        missing = "gl" #name;                                                        \
        return false;                                                                \
    }
    MD_GL_FUNCTIONS(MD_GL_LOAD)
#undef MD_GL_LOAD
    return true;
}

}  // namespace md
