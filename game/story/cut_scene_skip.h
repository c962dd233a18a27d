#pragma once
// Lets the player skip a cut scene: the skip button, or Return while the object that holds the
// fade object is shown, activates the fade object that ends the cut scene.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class CutScene_Skip : public md::Behaviour {
public:
    md::Handle<md::GameObject> FadeObj;

    void update() override;
    void Btn_Skip();

    static void reflect(md::Reflector<CutScene_Skip>& r) {
        r.field<&CutScene_Skip::FadeObj>("FadeObj")
            .op<&CutScene_Skip::Btn_Skip>("Btn_Skip")
            .validate<&CutScene_Skip::check>();
    }

private:
    bool holderShown() const;
    std::string check() const;
};

}  // namespace game
