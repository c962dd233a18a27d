#include "engine/ui/pointer_router.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace md {

PointerRouter::Capture* PointerRouter::find(int pointerId) {
    auto it =
        std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.pointerId == pointerId; });
    return it == captures_.end() ? nullptr : &*it;
}

PointerEventData PointerRouter::eventData(const Pointer& p) const {
    return {p.id, p.position, ui_.canvasSpace().toCanvas(p.position)};
}

void PointerRouter::route(const std::vector<Pointer>& pointers) {
    // A capture whose pointer is gone without an up (the device dropped it) ends without a click.
    for (size_t i = 0; i < captures_.size();) {
        int id = captures_[i].pointerId;
        auto it = std::find_if(pointers.begin(), pointers.end(), [id](const Pointer& p) { return p.id == id; });
        if (it != pointers.end()) {
            ++i;
            continue;
        }
        Capture gone = std::move(captures_[i]);
        captures_.erase(captures_.begin() + static_cast<std::ptrdiff_t>(i));
        release(gone, Pointer{id, {}, false, false, true, true}, true);
    }
    for (const Pointer& p : pointers) {
        if (p.wentDown) {
            if (Capture* stale = find(p.id)) {  // lifted and put down again within one frame
                Capture c = std::move(*stale);
                std::erase_if(captures_, [&](const Capture& k) { return k.pointerId == p.id; });
                release(c, p, true);
            }
            press(p);
        } else if (p.held) {
            if (Capture* c = find(p.id)) drag(*c, p);
        }
        if (p.wentUp)
            if (Capture* c = find(p.id)) {
                Capture done = std::move(*c);
                std::erase_if(captures_, [&](const Capture& k) { return k.pointerId == p.id; });
                release(done, p, p.cancelled);
            }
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
    captures_.push_back(c);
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
