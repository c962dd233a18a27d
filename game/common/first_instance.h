#pragma once
// The rule of the objects that live across scenes (the ad manager, the rate-us and exit prompts):
// the first instance is published in its class-wide field and kept across scene loads; a copy
// that a later scene brings destroys its object at once.
#include "engine/core/behaviour.h"

namespace game {

// Publishes `self` in `instance` unless another instance is live; false for such a copy, whose
// object is then on its way out.
template <class T>
bool keepFirstInstance(md::Handle<T>& instance, T* self, md::Component& owner) {
    if (instance && instance.get() != self) {
        owner.engine().destroy(owner.gameObject());
        return false;
    }
    instance = self;
    owner.engine().dontDestroyOnLoad(owner.gameObject());
    return true;
}

}  // namespace game
