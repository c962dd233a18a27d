/*
 * Forwards each ad request, with its placement number unchanged, to the kept ad manager. The
 * instance is looked up at each call, so a manager that appears or goes later needs no rewiring
 * here.
 */
#include "game/ads/ads_call.h"

#include "game/ads/ads_manager.h"
#include "game/common/analytics.h"

namespace game {

// The manager applies the "ShowAds" gate and the fall-backs itself; nothing is filtered here.
void AdsCall::Addscall(int ad) {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial(ad);
}

void AdsCall::AddsBanner(int ad) {
    if (AdsManager::Instance) AdsManager::Instance->ShowBanner(ad);
}

void AdsCall::AddsRewarded(int ad) {
    // The manager's answer, whether a video was shown, is dropped.
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideo(ad);
}

void AdsCall::BigBannerCall(int ad) {
    if (AdsManager::Instance) AdsManager::Instance->ShowBigBanner(ad);
}

void AdsCall::HideBigBanner() {
    if (AdsManager::Instance) AdsManager::Instance->HideBigBanner();
}

void AdsCall::HideSmallBAnner() {
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

// Needs no ad manager: the event goes out through this object's own engine.
void AdsCall::FireBaseCall() { LogAnalyticsEvent(engine(), "PemrickCheckingFirebase"); }

// Scenes reach these operations by the strings, so changing one breaks the scenes that use it.
void AdsCall::reflect(md::Reflector<AdsCall>& r) {
    r.op<&AdsCall::Addscall>("Addscall")
        .op<&AdsCall::AddsBanner>("AddsBanner")
        .op<&AdsCall::AddsRewarded>("AddsRewarded")
        .op<&AdsCall::BigBannerCall>("BigBannerCall")
        .op<&AdsCall::HideBigBanner>("HideBigBanner")
        .op<&AdsCall::HideSmallBAnner>("HideSmallBAnner")
        .op<&AdsCall::FireBaseCall>("FireBaseCall");
}

}  // namespace game
