#pragma once
// Starts the analytics client's dependency check when its object is created and logs the outcome
// from the worker thread the check completes on; offers two start events for scene bindings.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class checkdepedency : public md::Behaviour {
public:
    void awake() override;
    void Call1();
    void Call2();

    static void reflect(md::Reflector<checkdepedency>& r) {
        r.op<&checkdepedency::Call1>("Call1").op<&checkdepedency::Call2>("Call2");
    }
};

}  // namespace game
