#pragma once
// PNG files of 8-bit RGBA pixels, top row first: screenshots, and the stored pictures that tests
// compare frames with.
#include <filesystem>
#include <vector>

namespace md {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // width * height * 4
};

// Creates missing parent folders. False when the file cannot be written.
bool writePng(const std::filesystem::path& file, const RgbaImage& image);
// An empty image (width 0) when the file cannot be read as a picture.
RgbaImage readPng(const std::filesystem::path& file);

}  // namespace md
