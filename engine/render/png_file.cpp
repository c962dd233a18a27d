/*
 * Saves pictures as PNG files and loads them back through the stb libraries, four bytes a pixel
 * both ways.
 */
#include "engine/render/png_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace md {

bool writePng(const std::filesystem::path& file, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    // With an error code this does not throw; a folder that could not be made shows as a failed
    // write below.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) !=
           0;
}

RgbaImage readPng(const std::filesystem::path& file) {
    RgbaImage image;
    int channels = 0;
    // The 4 makes stb deliver RGBA whatever the file holds, which the size computed below relies
    // on.
    unsigned char* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return {};
    image.pixels.assign(data, data + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace md
