#pragma once
// Where a UI object sits inside its parent's rectangle: an anchor box given as fractions of the
// parent's rectangle, a size added to that box, a pivot (a fraction of the object's own
// rectangle) and the pivot's offset from its anchor point. With both anchors equal the size is
// the rectangle's size; with anchors (0, 0) and (1, 1) and size (0, 0) the object fills its
// parent. The object's own scale and z rotation apply about the pivot; its position is not used.
#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/registry/registry.h"
#include "engine/ui/ui_geometry.h"

namespace md {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 size{100, 100};

    // The object's rectangle, in the plane of the parent's rectangle `parent`.
    Rect rectIn(const Rect& parent) const;
    // The pivot's place in that plane.
    Vec2 pivotIn(const Rect& parent) const;

    void setAnchoredPosition(Vec2 p) { anchoredPosition = p; }

    static void reflect(Reflector<RectTransform>& r) {
        r.field<&RectTransform::anchorMin>("anchorMin")
            .field<&RectTransform::anchorMax>("anchorMax")
            .field<&RectTransform::pivot>("pivot")
            .field<&RectTransform::anchoredPosition>("anchoredPosition")
            .field<&RectTransform::size>("size");
    }
};

}  // namespace md
