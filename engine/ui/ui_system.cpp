/*
 * Works out where UI objects are and what a screen point hits, laying the canvases out afresh for
 * each query instead of keeping a layout. Canvases sorted bottom first go through layOut, which
 * gives the draws and hit areas; a hit is then walked up to the object that takes pointers. Screen
 * points are turned into canvas space before testing, and canvas corners back into pixels for
 * results. Canvases and running animations are held as handles, tested for null before use.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_animated.h"

namespace md {
namespace {

// Sibling indices from the top of the scene: sorts objects in hierarchy order.
std::vector<size_t> hierarchyKey(const GameObject& o, const Engine& engine) {
    // Example: the third child of the first root pushes 2, then 0, and the reversal gives {0, 2}.
    std::vector<size_t> key;
    for (const GameObject* p = &o; p; p = p->parent()) {
        const auto& siblings = p->parent() ? p->parent()->children() : engine.roots();
        auto it = std::find_if(siblings.begin(), siblings.end(), [p](auto& s) { return s.get() == p; });
        key.push_back(static_cast<size_t>(it - siblings.begin()));
    }
    // The walk went from leaf to root; the root's index must come first, since vectors compare
    // from the front. A parent {0} then sorts before its child {0, 2}.
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

CanvasSpace UiSystem::canvasSpace() const {
    return CanvasSpace::forScreen(engine_.platform().screenWidth(), engine_.platform().screenHeight(), scale_);
}

void UiSystem::addCanvas(Canvas& c) {
    // Adding a canvas twice keeps one entry, so it is not drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.emplace_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) {
    // Handles that have gone null are swept out along with the canvas asked for.
    std::erase_if(canvases_, [&](const Handle<Canvas>& h) { return !h || h.get() == &c; });
}

std::vector<const Canvas*> UiSystem::canvasesInDrawOrder() const {
    struct Entry {
        const Canvas* canvas;
        std::vector<size_t> key;
    };
    std::vector<Entry> entries;
    for (auto& h : canvases_) {
        const Canvas* c = h.get();
        // A canvas inside another canvas is drawn as part of the outer one.
        if (c && c->isActiveAndEnabled() && canvasRootOf(c->gameObject()) == &c->gameObject())
            entries.push_back({c, hierarchyKey(c->gameObject(), engine_)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // sortOrder decides first; equal orders fall back to the hierarchy, where a later sibling
        // comes later and so lies on top.
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        return a.key < b.key;
    });
    std::vector<const Canvas*> out;
    for (auto& e : entries) out.push_back(e.canvas);
    return out;
}

UiFrame UiSystem::frame() const { return layOut(canvasesInDrawOrder(), canvasSpace()); }

GameObject* UiSystem::hitAt(Vec2 screen) const {
    UiFrame f = frame();
    const UiHitArea* hit = topHit(f, canvasSpace().toCanvas(screen));
    return hit ? hit->object : nullptr;
}

GameObject* UiSystem::receiverAt(Vec2 screen) const {
    GameObject* hit = hitAt(screen);
    if (!hit) return nullptr;
    GameObject* root = canvasRootOf(*hit);
    // The walk includes the canvas root and stops there. A disabled target does not end it: the
    // search goes on to the parent.
    for (GameObject* o = hit; o; o = o == root ? nullptr : o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<PointerTarget*>(c.get()) && c->enabled()) return o;
    return nullptr;
}

std::optional<Rect> UiSystem::screenRect(const GameObject& o, bool evenIfHidden) const {
    if (!o.activeInHierarchy() && !evenIfHidden) return std::nullopt;
    CanvasSpace space = canvasSpace();
    auto p = placementOf(o, space.size);
    if (!p) return std::nullopt;
    const Rect& r = p->rect;
    // Starts inside out, so the first corner sets both min and max.
    Rect box{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    // All four corners are needed: under a rotation, any of them may be the outermost on an axis.
    for (Vec2 corner : {r.min, Vec2{r.max.x, r.min.y}, r.max, Vec2{r.min.x, r.max.y}}) {
        Vec2 s = space.toScreen(p->toCanvas.apply(corner));
        box.min = {std::min(box.min.x, s.x), std::min(box.min.y, s.y)};
        box.max = {std::max(box.max.x, s.x), std::max(box.max.y, s.y)};
    }
    return box;
}

std::optional<Vec2> UiSystem::canvasPivot(const GameObject& o) const {
    // The pivot is placed in the parent's rectangle, so an object without a parent has none.
    if (!o.activeInHierarchy() || !o.parent()) return std::nullopt;
    auto parent = placementOf(*o.parent(), canvasSpace().size);
    if (!parent) return std::nullopt;
    const RectTransform* rt = o.get<RectTransform>();
    // Without a RectTransform the parent's centre stands in.
    Vec2 local = rt ? rt->pivotIn(parent->rect) : parent->rect.center();
    return parent->toCanvas.apply(local);
}

void UiSystem::startAnimation(Component& c) {
    if (dynamic_cast<UiAnimated*>(&c)) animations_.emplace_back(&c);
}

void UiSystem::afterInput() {
    const auto& pointers = engine_.input().pointers();
    // The router also runs with no pointers while it is not idle, so it can finish what it still
    // holds.
    if (!pointers.empty() || !router_.idle()) router_.route(pointers);
}

void UiSystem::animate(float dt, float unscaledDt) {
    // Index loop: advancing one may start another, which joins this same pass.
    for (size_t i = 0; i < animations_.size(); ++i) {
        Component* c = animations_[i].get();
        bool running = c && dynamic_cast<UiAnimated*>(c)->advanceUiAnimation(dt, unscaledDt);
        // Cleared, not erased, so the loop's indices hold; indexed again because a started
        // animation may have moved the vector's storage.
        if (!running) animations_[i].reset();
    }
    std::erase_if(animations_, [](const Handle<Component>& h) { return !h; });
}

}  // namespace md
