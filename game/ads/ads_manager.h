#pragma once
// The one ad manager every ad request reaches through `AdsManager::Instance`. The placement table,
// its rotation and fall-back, and the networks behind it are built on top of these operations; a
// scene without an ad manager leaves `Instance` empty, and every guarded request is skipped.
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class AdsManager : public md::Behaviour {
public:
    struct AdPlaceholder {
        // The placement number every request carries.
        enum class AdScene {
            Mainmenu = 0,
            Loading1 = 1,
            Loading2 = 2,
            Pause = 3,
            Complete = 4,
            Fail = 5,
            Rewarded = 6,
            AppExit = 7,
            SelectionScene = 8,
        };
    };
    using AdScene = AdPlaceholder::AdScene;

    static md::Handle<AdsManager> Instance;

    void awake() override;

    virtual void ShowInterstitial(int sceneIndex);
    virtual bool ShowRewardedVideo(int sceneIndex);
    virtual void ShowBanner(int sceneIndex);
    virtual void HideBanner();
    virtual void ShowBigBanner(int sceneIndex);
    virtual void HideBigBanner();
    virtual void Initialize(bool usercon);

    // The callers' guard: with an ad manager and "ShowAds" not 1, writes `logLine` and asks for
    // the interstitial of `placement`; otherwise does nothing.
    static void RequestInterstitial(md::Engine& engine, AdScene placement, std::string_view logLine);

    static void reflect(md::Reflector<AdsManager>& r);
    static void resetClassWide() { Instance.reset(); }
};

}  // namespace game
