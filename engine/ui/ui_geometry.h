#pragma once
// Plane geometry of the UI: rectangles, 2D affine maps, and the canvas space.
//
// Canvas space is the 1280 x 720 reference space every canvas is laid out in: x to the right,
// y upwards, (0, 0) at the bottom-left corner. Screen space is window pixels with (0, 0) at the
// top-left corner and y downwards, as windows and the input report them. The canvas is scaled
// uniformly to fit the screen and centred, so a screen of another shape shows bars at two sides.
#include <array>
#include <cmath>
#include <optional>

#include "engine/math/vec.h"

namespace md {

struct Rect {
    Vec2 min, max;

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const Rect&) const = default;
};

// p' = (a*x + c*y + tx, b*x + d*y + ty)
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise on screen for a positive angle, as a positive Euler z turns a UI object.
    static Affine2 rotation(float degrees) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float determinant() const { return a * d - b * c; }
    // None when the map squashes the plane (a scale of 0): such an element cannot be hit.
    std::optional<Affine2> inverse() const {
        float det = determinant();
        if (std::abs(det) < 1e-12f) return std::nullopt;
        float i = 1.0f / det;
        Affine2 r{d * i, -b * i, -c * i, a * i, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

// The map between screen pixels and canvas space for one screen size.
struct CanvasSpace {
    static constexpr float kWidth = 1280;
    static constexpr float kHeight = 720;

    float scale = 1;  // screen pixels per canvas unit
    Vec2 offset;      // where the canvas's bottom-left corner sits, in pixels from the screen's bottom-left
    float screenHeight = kHeight;
    Vec2 size{kWidth, kHeight};  // the canvas in its own units: the reference size over the UI scale

    // A screen without a size (nothing requested yet) is taken as the reference size. A UI scale
    // above 1 makes every element larger on the same screen (the canvas has fewer units), below 1
    // smaller; elements anchored to the edges stay at the edges.
    static CanvasSpace forScreen(int width, int height, float uiScale = 1) {
        float w = width > 0 ? static_cast<float>(width) : kWidth;
        float h = height > 0 ? static_cast<float>(height) : kHeight;
        CanvasSpace s;
        s.size = {kWidth / uiScale, kHeight / uiScale};
        s.scale = std::fmin(w / kWidth, h / kHeight) * uiScale;
        s.offset = {(w - s.size.x * s.scale) * 0.5f, (h - s.size.y * s.scale) * 0.5f};
        s.screenHeight = h;
        return s;
    }

    Vec2 toCanvas(Vec2 screen) const {
        return {(screen.x - offset.x) / scale, (screenHeight - screen.y - offset.y) / scale};
    }
    Vec2 toScreen(Vec2 canvas) const {
        return {offset.x + canvas.x * scale, screenHeight - (offset.y + canvas.y * scale)};
    }
};

}  // namespace md
