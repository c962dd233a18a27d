#pragma once
// Where the game's 16:9 picture goes in a window of any shape: as large as fits, centred, with
// black bars on the two sides that are too long.
namespace md {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

PixelRect letterbox(int windowWidth, int windowHeight, int aspectWidth = 16, int aspectHeight = 9);

}  // namespace md
