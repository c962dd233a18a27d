/*
 * Follows each pointer from press to release. A frame first ends the captures whose pointers are
 * missing from it, then handles its pointers in turn: a press hit-tests and stores a capture,
 * later frames find it by id and drag, and going up takes it out and releases it. Captures hold
 * handles, so a target destroyed meanwhile is skipped.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace md {

PointerRouter::Capture* PointerRouter::find(int pointerId) {
    auto it = captures_.find(pointerId);
    return it == captures_.end() ? nullptr : &it->second;
}

// The id must have a capture: extracting an absent one gives an empty node with no mapped value to
// move.
PointerRouter::Capture PointerRouter::take(int pointerId) {
    auto node = captures_.extract(pointerId);
    return std::move(node.mapped());
}

PointerEventData PointerRouter::eventData(const Pointer& p) const {
    return {p.id, p.position, ui_.canvasSpace().toCanvas(p.position)};
}

void PointerRouter::releaseVanished(const std::vector<Pointer>& pointers) {
    // A capture whose pointer is gone without an up (the device dropped it) ends without a click.
    std::unordered_set<int> present;
    present.reserve(pointers.size());
    for (const Pointer& p : pointers) present.insert(p.id);
    // Collected and erased before any handler runs, so the map is not changed while it is being
    // walked.
    std::vector<Capture> gone;
    for (auto& [id, capture] : captures_)
        if (!present.count(id)) gone.push_back(std::move(capture));
    if (gone.empty()) return;
    for (const Capture& c : gone) captures_.erase(c.pointerId);
    // The unordered map gives no useful order, so the press counter restores it.
    std::sort(gone.begin(), gone.end(), [](const Capture& a, const Capture& b) { return a.order < b.order; });
    // Passing cancelled as true skips the hit test, so the empty position decides nothing.
    for (const Capture& c : gone) release(c, Pointer{c.pointerId, {}, false, false, true, true}, true);
}

void PointerRouter::route(const std::vector<Pointer>& pointers) {
    if (!captures_.empty()) releaseVanished(pointers);
    for (const Pointer& p : pointers) {
        if (p.wentDown) {
            if (find(p.id)) release(take(p.id), p, true);  // lifted and put down again within one frame
            press(p);
        } else if (p.held) {
            if (Capture* c = find(p.id)) drag(*c, p);
        }
        // Tested apart from the down, so a tap that starts and ends within one frame gets both
        // events.
        if (p.wentUp && find(p.id)) release(take(p.id), p, p.cancelled);
    }
}

void PointerRouter::press(const Pointer& p) {
    GameObject* receiver = ui_.receiverAt(p.position);
    if (!receiver || !groupsAllowInteraction(*receiver)) return;  // nothing there, or covered, or locked
    Capture c;
    c.pointerId = p.id;
    c.receiver = receiver;
    for (auto& comp : receiver->components())
        if (auto* t = dynamic_cast<PointerTarget*>(comp.get()); t && t->enabled() && t->acceptsPointer())
            c.targets.emplace_back(t);
    if (c.targets.empty()) return;  // a non-interactable button swallows the press
    c.order = nextOrder_++;
    // Stored before the handlers run; the loop below walks the local copy, whatever happens to the
    // map.
    captures_[p.id] = c;
    PointerEventData e = eventData(p);
    for (auto& t : c.targets)
        if (PointerTarget* live = t.get()) live->onPointerDown(e);
}

void PointerRouter::drag(const Capture& c, const Pointer& p) {
    PointerEventData e = eventData(p);
    std::vector<Handle<PointerTarget>> targets = c.targets;  // the capture may move meanwhile
    for (auto& t : targets)
        if (PointerTarget* live = t.get()) live->onPointerDrag(e);
}

void PointerRouter::release(const Capture& c, const Pointer& p, bool cancelled) {
    bool over = !cancelled && c.receiver && ui_.receiverAt(p.position) == c.receiver.get();
    PointerEventData e = eventData(p);
    for (auto& t : c.targets)
        if (PointerTarget* live = t.get()) live->onPointerUp(e, over);
}

}  // namespace md
