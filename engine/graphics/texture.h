#pragma once
// A picture held by the renderer: a loaded picture, a camera's render texture, or the images an
// image effect reads and writes. Scripts see only this handle; the renderer owns the pixels. A
// default-constructed texture is empty (there is no renderer, or no such picture).
namespace md {

struct Texture {
    int id = 0;
    int width = 0;
    int height = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const Texture&) const = default;
};

}  // namespace md
