#pragma once
// Places one copy of an effect template (fireworks) at its own position and orientation at the
// first frame. The copy stands on its own, without a parent.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class FireWorks : public md::Behaviour {
public:
    md::TemplateRef objToInstantiate;

    void start() override;

    static void reflect(md::Reflector<FireWorks>& r) { r.field<&FireWorks::objToInstantiate>("objToInstantiate"); }
};

}  // namespace game
