// The guard every interstitial request of the game goes through.
#include <gtest/gtest.h>

#include "game/ads/ads_manager.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::AdsManager;

namespace {

// Overrides the display step with a recorder, so a request that passes the guard leaves its scene
// index in shown.
struct RecordingAds : AdsManager {
    std::vector<int> shown;
    void ShowInterstitial(int sceneIndex) override { shown.push_back(sceneIndex); }
};

void registerTestClasses(Registry& r) { r.add<RecordingAds>("RecordingAds"); }

}  // namespace

TEST(AdsGuard, SkipsWithoutAnAdManagerOrWithShowAdsOneAndAsksOtherwise) {
    struct Case {
        bool manager;
        int showAds;  // -1: not stored
        bool asks;
    };
    for (Case c : {Case{false, -1, false}, Case{true, -1, true}, Case{true, 0, true}, Case{true, 1, false},
                   Case{true, 2, true}}) {
        // Built inside the loop, so each case's engine is torn down before the next case and
        // before the check after the loop.
        md::test::TestEngine t{registerTestClasses};
        if (c.showAds >= 0) t->settings().setInt("ShowAds", c.showAds);
        // Stays null in the case without a manager, where only the log can be checked.
        RecordingAds* ads = c.manager ? &t->createObject("Ads").addComponent<RecordingAds>() : nullptr;
        AdsManager::RequestInterstitial(t.engine(), AdsManager::AdScene::Pause, "Pause adssss");
        EXPECT_EQ(t.log().count("Pause adssss"), c.asks ? 1 : 0);
        if (ads) {
            // Pause reaches the override as index 3, exactly once.
            EXPECT_EQ(ads->shown, c.asks ? std::vector<int>{3} : std::vector<int>{});
        }
    }
    EXPECT_FALSE(AdsManager::Instance);  // reset between engines
}
