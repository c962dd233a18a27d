/*
 * Matches each stored call to a component on its target object and runs the operation on it. A
 * call without a type or operation is passed over silently, and a skipped call does not hold up
 * the rest.
 */
#include "engine/registry/custom_events.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/registry/registry.h"

namespace md {

void CustomEvents::add(Call call) {
    // Taken while a target is alive, since fire() may have to report after it is gone.
    if (!log_ && call.target) log_ = &call.target->engine().log();
    calls_.push_back(std::move(call));
}

void CustomEvents::fire() const {
    // Index loop: a call may fire this same event again.
    for (size_t i = 0; i < calls_.size(); ++i) {
        const Call& call = calls_[i];
        if (!call.type || !call.op) continue;
        GameObject* target = call.target.get();
        Component* component = nullptr;
        if (target)
            for (auto& c : target->components())
                if (call.type->isInstance(*c)) {
                    // isInstance accepts derived classes too; the first match in component order
                    // wins.
                    component = c.get();
                    break;
                }
        if (!component) {
            if (log_)
                log_->warning("event call " + call.type->name + "." + call.op->name + " skipped: its target " +
                              (target ? "has no " + call.type->name : std::string("was destroyed")));
            continue;
        }
        call.op->call(*component, call.arg);
    }
}

}  // namespace md
