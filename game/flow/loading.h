#pragma once
// A self-contained start-up overlay: when its object is enabled it shows the disclaimer page,
// fades through black to the maker's logo page, fades through black again and switches its own
// object off, 17 s after it began. It loads no scene. Every wait and fade is in scaled time.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class Image;
}

namespace game {

class Loading : public md::Behaviour {
public:
    md::Handle<md::GameObject> Disclaimer;
    md::Handle<md::GameObject> AccountLogo;
    md::Handle<md::Image> FadeScreen;

    void onEnable() override;
    void FadeToBlack();
    void FadeFromBlack();

    static void reflect(md::Reflector<Loading>& r);

private:
    md::Routine _Loading();
};

}  // namespace game
