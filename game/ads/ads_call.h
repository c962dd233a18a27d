#pragma once
// Lets buttons, panels and animation events of a scene ask the kept ad manager for ads by
// placement number, without a reference to it; each operation forwards to
// `AdsManager::Instance` and does nothing while there is none. Also sends the analytics test event.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class AdsCall : public md::Behaviour {
public:
    void Addscall(int ad);
    void AddsBanner(int ad);
    void AddsRewarded(int ad);
    void BigBannerCall(int ad);
    void HideBigBanner();
    void HideSmallBAnner();
    void FireBaseCall();

    static void reflect(md::Reflector<AdsCall>& r);
};

}  // namespace game
