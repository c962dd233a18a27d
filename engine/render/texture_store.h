#pragma once
// Every texture the renderer can hand out as a md::Texture: named pictures (built-in ones made
// here, others read from content/pictures/<name>.png on first use) and render targets (camera
// textures, image-effect buffers). Ids are small numbers, stable for as long as the texture lives.
// Texture coordinates have (0, 0) at a picture's bottom-left corner, as GL draws render targets.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/texture.h"
#include "engine/render/gl_api.h"

namespace md {

class Log;
class RenderTarget;

// The pictures that exist without content: "White", "Black", "Checker" (8 x 8 grey and white
// squares), "Circle" (a white disc with soft edges on clear).
std::vector<std::string> builtInPictureNames();

class TextureStore {
public:
    TextureStore(const GlApi& gl, std::filesystem::path contentFolder, Log& log);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // A picture by name; empty (after one warning for that name) when there is none.
    Texture picture(std::string_view name);
    GLuint whiteTexture();

    // Render targets are owned elsewhere; the store only gives them ids.
    Texture add(const RenderTarget& target);
    void replace(int id, const RenderTarget& target);
    void remove(int id);

    struct Entry {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        const RenderTarget* target = nullptr;  // null for pictures
    };
    const Entry* find(int id) const;
    const Entry* find(const Texture& t) const { return find(t.id); }

private:
    GLuint upload(int width, int height, const unsigned char* rgbaTopRowFirst, bool repeat);
    bool makeBuiltIn(std::string_view name, Entry& out);
    bool loadFile(const std::string& name, Entry& out, std::string& problem);
    int newId(const Entry& e);

    const GlApi& gl_;
    std::filesystem::path folder_;
    Log& log_;
    std::vector<Entry> entries_;                            // id - 1
    std::vector<GLuint> owned_;                             // picture textures to delete at the end
    std::map<std::string, Texture, std::less<>> pictures_;  // also remembers missing ones (empty)
};

}  // namespace md
