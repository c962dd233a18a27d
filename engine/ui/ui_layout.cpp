/*
 * Walks the object trees under the canvases and produces the draw list and the hit list in one
 * pass, both bottom first. Each visit folds the object's groups into the inherited state, emits
 * its entries, then places and visits its active children. The placement functions also answer for
 * a single object by climbing to its canvas, and topHit searches the finished hit list.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace md {
namespace {

// What the groups met so far on the way down add up to; the defaults change nothing.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
};

// Works on a copy, so one branch's groups do not leak into its siblings. Nested alphas of 0.5 and
// 0.5 give 0.25, and one false flag holds for everything below.
GroupState applyGroups(const GameObject& o, GroupState g) {
    for (auto& c : o.components())
        if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled()) {
            g.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            g.interactable = g.interactable && group->interactable;
            g.blocks = g.blocks && group->blocksRaycasts;
        }
    return g;
}

bool hasPointerTarget(const GameObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<const PointerTarget*>(c.get()) && c->enabled()) return true;
    return false;
}

UiDrawItem drawItem(const GameObject& o, const Graphic& g, const UiPlacement& p, const CanvasSpace& space,
                    float opacity, bool groupInteractable) {
    UiDrawItem item;
    item.object = &o;
    item.graphic = &g;
    const Rect& r = p.rect;
    const Vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    // Starts inside out, so the first corner replaces both ends.
    item.screenBounds = {{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (int i = 0; i < 4; ++i) {
        // toScreen turns y downwards, which makes the box's min its top-left.
        Vec2 s = space.toScreen(p.toCanvas.apply(corners[i]));
        item.corners[static_cast<size_t>(i)] = s;
        item.screenBounds.min = {std::min(item.screenBounds.min.x, s.x), std::min(item.screenBounds.min.y, s.y)};
        item.screenBounds.max = {std::max(item.screenBounds.max.x, s.x), std::max(item.screenBounds.max.y, s.y)};
    }
    item.rotation = std::atan2(p.toCanvas.b, p.toCanvas.a) * 180.0f / 3.14159265358979f;
    // The root of the area factor gives one size for uneven scales: 4 by 1 has determinant 4, so
    // text is doubled.
    item.pixelScale = space.scale * std::sqrt(std::abs(p.toCanvas.determinant()));
    item.opacity = opacity;
    // Disabled is tested first, so a button locked while held does not look pressed.
    if (const Button* b = o.get<Button>())
        item.look = !(b->interactable && groupInteractable) ? ButtonLook::Disabled
                    : b->isPressed()                        ? ButtonLook::Pressed
                                                            : ButtonLook::Normal;
    return item;
}

void visit(const GameObject& o, const UiPlacement& p, GroupState g, const CanvasSpace& space, UiFrame& out) {
    g = applyGroups(o, g);
    bool target = hasPointerTarget(o);
    bool raycastGraphic = false, visibleToPointers = false;
    for (auto& c : o.components()) {
        auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic || !graphic->enabled()) continue;
        float opacity = graphic->ownOpacity() * g.alpha;
        if (opacity > 0) out.draws.push_back(drawItem(o, *graphic, p, space, opacity, g.interactable));
        if (graphic->raycastTarget) {
            raycastGraphic = true;
            visibleToPointers = visibleToPointers || opacity > 0;
        }
    }
    // A pointer target without a graphic that catches pointers is caught by its rectangle.
    if (target && !raycastGraphic) visibleToPointers = g.alpha > 0;
    // A group that does not block leaves the object out of the hits, so the search goes on to what
    // lies beneath. A map without an inverse adds no area either.
    if ((target || raycastGraphic) && visibleToPointers && g.blocks)
        if (auto inverse = p.toCanvas.inverse()) out.hits.push_back({const_cast<GameObject*>(&o), p.rect, *inverse});
    // Children come after the object's own entries in both lists, which puts them on top.
    for (auto& child : o.children())
        if (child->activeInHierarchy()) visit(*child, placeChild(p, *child), g, space, out);
}

}  // namespace

UiPlacement canvasPlacement(Vec2 canvasSize) { return {{{0, 0}, canvasSize}, {}}; }

UiPlacement placeChild(const UiPlacement& parent, const GameObject& child) {
    const RectTransform* rt = child.get<RectTransform>();
    if (!rt) return parent;  // a plain object passes its parent's rectangle on
    Rect rect = rt->rectIn(parent.rect);
    Vec2 pivot = rt->pivotIn(parent.rect);
    Vec3 scale = child.transform().localScale();
    float turn = child.transform().localEulerAngles().z;
    // Applied right to left: the pivot moves to the origin, the object is scaled and turned, and
    // the pivot moves back, so it stays put. With the pivot at x = 100 and scale 2, x = 110
    // becomes 120.
    Affine2 local = Affine2::translation(pivot) * Affine2::rotation(turn) * Affine2::scaling({scale.x, scale.y}) *
                    Affine2::translation({-pivot.x, -pivot.y});
    // The rectangle stays unscaled in its own plane; scale and turn live only in the map, where
    // grandchildren inherit them.
    return {rect, parent.toCanvas * local};
}

GameObject* canvasRootOf(const GameObject& o) {
    GameObject* root = nullptr;
    // Climbs to the top without stopping at the first canvas, so the outermost enabled one wins.
    for (GameObject* p = const_cast<GameObject*>(&o); p; p = p->parent())
        if (const Canvas* c = p->get<Canvas>(); c && c->enabled()) root = p;
    return root;
}

std::optional<UiPlacement> placementOf(const GameObject& o, Vec2 canvasSize) {
    GameObject* root = canvasRootOf(o);
    if (!root) return std::nullopt;
    if (root == &o) return canvasPlacement(canvasSize);
    // The root is a strict ancestor here, so the parent exists and has the same root; the
    // recursion ends there and its result is never empty.
    return placeChild(*placementOf(*o.parent(), canvasSize), o);
}

bool groupsAllowInteraction(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        for (auto& c : p->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->interactable)
                return false;
    return true;
}

UiFrame layOut(const std::vector<const Canvas*>& canvases, const CanvasSpace& space) {
    UiFrame frame;
    for (const Canvas* c : canvases) {
        const GameObject& root = c->gameObject();
        if (root.activeInHierarchy()) visit(root, canvasPlacement(space.size), GroupState{}, space, frame);
    }
    return frame;
}

// Searches from the end, where the top-most areas are. The point is taken into each element's own
// plane, so a turned element is tested by its true shape rather than its bounding box. The result
// points into `frame` and lasts only as long as its hit list.
const UiHitArea* topHit(const UiFrame& frame, Vec2 canvasPoint) {
    for (auto it = frame.hits.rbegin(); it != frame.hits.rend(); ++it)
        if (it->rect.contains(it->fromCanvas.apply(canvasPoint))) return &*it;
    return nullptr;
}

}  // namespace md
