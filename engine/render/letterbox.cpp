#include "engine/render/letterbox.h"

#include <algorithm>

namespace md {

PixelRect letterbox(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {0, 0, 0, 0};
    // Compare in whole numbers so a window of exactly 16:9 is used to the last pixel.
    long long wide = static_cast<long long>(windowWidth) * aspectHeight;
    long long tall = static_cast<long long>(windowHeight) * aspectWidth;
    int w = windowWidth, h = windowHeight;
    if (wide > tall) w = static_cast<int>(static_cast<long long>(windowHeight) * aspectWidth / aspectHeight);
    else if (wide < tall) h = static_cast<int>(static_cast<long long>(windowWidth) * aspectHeight / aspectWidth);
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

}  // namespace md
