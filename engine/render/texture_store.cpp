/*
 * Gives pictures and render targets small integer ids that lead to a GL texture and its size. A
 * picture is looked up by name, made or read from disk on first request, uploaded, and remembered
 * together with its id. Render targets enter the same table but stay the property of their owners,
 * so the store deletes only the textures it uploaded itself. An id is the table index plus one,
 * which leaves 0 for "no texture", and an entry whose GL name is 0 is free for reuse.
 */
#include "engine/render/texture_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb_image.h>

#include "engine/graphics/resource_name.h"
#include "engine/log/log.h"
#include "engine/render/render_target.h"

namespace md {
namespace {

struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    void set(int x, int y, unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
};

Pixels blank(int w, int h) { return {w, h, std::vector<unsigned char>(static_cast<size_t>(w * h * 4), 0)}; }

Pixels solid(unsigned char v) {
    Pixels p = blank(1, 1);
    p.set(0, 0, v, v, v, 255);
    return p;
}

Pixels checker() {
    Pixels p = blank(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The parity of the square's column plus row picks the shade: (0, 0) gives 160, (8, 0)
            // gives 255, (8, 8) gives 160 again. With eight squares a side the pattern goes on
            // without a seam when it repeats.
            unsigned char v = ((x / 8 + y / 8) % 2) ? 255 : 160;
            p.set(x, y, v, v, v, 255);
        }
    return p;
}

Pixels circle() {
    Pixels p = blank(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = static_cast<float>(x) + 0.5f - 32, dy = static_cast<float>(y) + 0.5f - 32;
            // Opaque up to 30 pixels from the centre, clear from 31 on, and a linear ramp between.
            float edge = std::clamp(31.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Clear pixels are white as well, so filtering across the rim does not pull in a dark
            // colour.
            p.set(x, y, 255, 255, 255, static_cast<unsigned char>(std::lround(edge * 255)));
        }
    return p;
}

constexpr const char* kBuiltIns[] = {"White", "Black", "Checker", "Circle"};

}  // namespace

std::vector<std::string> builtInPictureNames() { return {std::begin(kBuiltIns), std::end(kBuiltIns)}; }

TextureStore::TextureStore(const GlApi& gl, std::filesystem::path contentFolder, Log& log)
    : gl_(gl), folder_(std::move(contentFolder)), log_(log) {}

TextureStore::~TextureStore() {
    if (!owned_.empty()) gl_.DeleteTextures(static_cast<GLsizei>(owned_.size()), owned_.data());
}

// Expects width * height * 4 bytes and leaves the new texture bound to GL_TEXTURE_2D on the active
// unit.
GLuint TextureStore::upload(int width, int height, const unsigned char* rgbaTopRowFirst, bool repeat) {
    // Flip so that row 0 in GL is the picture's bottom row, like a render target's.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> flipped(row * static_cast<size_t>(height));
    // For a height of 3, GL rows 0, 1, 2 take picture rows 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row], rgbaTopRowFirst + static_cast<size_t>(height - 1 - y) * row,
                    row);
    GLuint t = 0;
    gl_.GenTextures(1, &t);
    gl_.BindTexture(GL_TEXTURE_2D, t);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    gl_.GenerateMipmap(GL_TEXTURE_2D);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    owned_.push_back(t);
    return t;
}

bool TextureStore::makeBuiltIn(std::string_view name, Entry& out) {
    Pixels p;
    if (name == "White") p = solid(255);
    else if (name == "Black") p = solid(0);
    else if (name == "Checker") p = checker();
    else if (name == "Circle") p = circle();
    else return false;
    out = {upload(p.width, p.height, p.rgba.data(), name == "Checker"), p.width, p.height, nullptr};
    return true;
}

bool TextureStore::loadFile(const std::string& name, Entry& out, std::string& problem) {
    // Checked before the name becomes part of a file path.
    if (!isResourceName(name)) {
        problem = "\"" + name + "\" is not a picture name";
        return false;
    }
    std::filesystem::path file = folder_ / "pictures" / (name + ".png");
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file has, as `upload`
    // expects. An empty content folder takes the same path as an unreadable file.
    unsigned char* data = folder_.empty() ? nullptr : stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        problem = "no picture \"" + name + "\" (built in: White, Black, Checker, Circle; or pictures/" + name + ".png)";
        return false;
    }
    out = {upload(w, h, data, true), w, h, nullptr};
    // The pixels can go at once, since `upload` flips them into its own copy and GL copies from
    // that.
    stbi_image_free(data);
    return true;
}

Texture TextureStore::picture(std::string_view name) {
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return it->second;
    Entry e;
    std::string problem;
    Texture t;
    // Built-in names are tried first, so a file called White.png is not read.
    if (makeBuiltIn(name, e) || loadFile(std::string(name), e, problem)) t = {newId(e), e.width, e.height};
    else log_.warning(problem);
    // A failed lookup is stored as an empty Texture, so later calls neither touch the disk nor
    // warn again.
    pictures_.emplace(std::string(name), t);
    return t;
}

GLuint TextureStore::whiteTexture() { return find(picture("White"))->texture; }

// Takes the first free entry before growing the table, so a removed id can come back for another
// texture; holders of the old id must have dropped it by then.
int TextureStore::newId(const Entry& e) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].texture == 0) {
            entries_[i] = e;
            return static_cast<int>(i + 1);
        }
    entries_.push_back(e);
    return static_cast<int>(entries_.size());
}

Texture TextureStore::add(const RenderTarget& target) {
    Entry e{target.texture(), target.width(), target.height(), &target};
    return {newId(e), target.width(), target.height()};
}

// Points an existing id at another target, so those who hold the id need no new one; ids outside
// the table are ignored.
void TextureStore::replace(int id, const RenderTarget& target) {
    if (id > 0 && static_cast<size_t>(id) <= entries_.size())
        entries_[static_cast<size_t>(id - 1)] = {target.texture(), target.width(), target.height(), &target};
}

void TextureStore::remove(int id) {
    if (id > 0 && static_cast<size_t>(id) <= entries_.size()) entries_[static_cast<size_t>(id - 1)] = Entry{};
}

// The pointer leads into the table's vector: use it before the next call that may add an entry,
// because growth moves the entries.
const TextureStore::Entry* TextureStore::find(int id) const {
    if (id <= 0 || static_cast<size_t>(id) > entries_.size()) return nullptr;
    const Entry& e = entries_[static_cast<size_t>(id - 1)];
    return e.texture ? &e : nullptr;
}

}  // namespace md
