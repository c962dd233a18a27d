#include "game/ads/ads_manager.h"

#include "game/common/settings_keys.h"

namespace game {

md::Handle<AdsManager> AdsManager::Instance;

void AdsManager::awake() {
    // The first ad manager stays the instance for the whole run.
    if (!Instance) Instance = this;
}

void AdsManager::ShowInterstitial(int) {}
bool AdsManager::ShowRewardedVideo(int) { return false; }
void AdsManager::ShowBanner(int) {}
void AdsManager::HideBanner() {}
void AdsManager::ShowBigBanner(int) {}
void AdsManager::HideBigBanner() {}
void AdsManager::Initialize(bool) {}

void AdsManager::RequestInterstitial(md::Engine& engine, AdScene placement, std::string_view logLine) {
    if (!Instance || engine.settings().getInt(keys::kShowAds, keys::kShowAdsDefault) == 1) return;
    engine.log().info(logLine);
    Instance->ShowInterstitial(static_cast<int>(placement));
}

void AdsManager::reflect(md::Reflector<AdsManager>& r) {
    r.op<&AdsManager::ShowInterstitial>("ShowInterstitial")
        .op<&AdsManager::ShowRewardedVideo>("ShowRewardedVideo")
        .op<&AdsManager::ShowBanner>("ShowBanner")
        .op<&AdsManager::HideBanner>("HideBanner")
        .op<&AdsManager::ShowBigBanner>("ShowBigBanner")
        .op<&AdsManager::HideBigBanner>("HideBigBanner")
        .op<&AdsManager::Initialize>("Initialize")
        .classWide(&AdsManager::resetClassWide);
}

}  // namespace game
