/*
 * Turns anchors, size and pivot into a rectangle inside the parent's.
 */
#include "engine/ui/rect_transform.h"

namespace md {
namespace {

Vec2 along(const Rect& r, Vec2 fraction) {
    Vec2 s = r.size();
    return {r.min.x + s.x * fraction.x, r.min.y + s.y * fraction.y};
}

}  // namespace

Vec2 RectTransform::pivotIn(const Rect& parent) const {
    Vec2 lo = along(parent, anchorMin), hi = along(parent, anchorMax);
    Vec2 anchorPoint{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    return anchorPoint + anchoredPosition;
}

// With a parent 1000 wide from 0, both anchors at 0.5, pivot 0, offset 10 and size 100, the pivot
// lands at 510 and the rectangle spans 510 to 610.
Rect RectTransform::rectIn(const Rect& parent) const {
    Vec2 lo = along(parent, anchorMin), hi = along(parent, anchorMax);
    Vec2 extent = (hi - lo) + size;
    Vec2 p = pivotIn(parent);
    Vec2 min{p.x - extent.x * pivot.x, p.y - extent.y * pivot.y};
    return {min, min + extent};
}

}  // namespace md
