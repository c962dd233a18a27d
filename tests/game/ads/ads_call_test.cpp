// The scene-binding facade: each operation reaches the kept ad manager, which alone applies the
// "ShowAds" gate; without a manager nothing happens.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/ads/ads_call.h"
#include "game/ads/ads_manager.h"
#include "game/ads/consent_script.h"
#include "packages/ads/ad_networks.h"
#include "packages/analytics/analytics_client.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::AdsCall;
using game::AdsManager;

namespace {

// Drives the facade's calls and reads their effect elsewhere: in the manager's rotation index, the
// simulated networks' counters, the log and the analytics events. Tests that need ads go through
// startDemo, which loads the scene before it touches AdsManager::Instance and then lets time pass
// for loading. The others load a scene with the facade alone, or leave the networks unstarted
// until the consent question is answered.
class AdsCallTest : public ::testing::Test {
protected:
    AdsCallTest() : t({}, MD_TEST_FIXTURES "/ads") {}
    // The demo scene's table, networks started and their first ads loaded.
    void startDemo() {
        ASSERT_TRUE(t->loadSceneNow("Ads-Demo"));
        AdsManager::Instance->Initialize(true);
        // Initialize needs frames to take effect: 30 steps of 0.05 s let the first ads arrive
        // before a test asks for one.
        t.run(1.5, 0.05f);
    }
    AdsCall& calls() { return *t->findObjectOfType<AdsCall>(); }
    pkg::AdNetworks& nets() { return *pkg::adNetworksOf(t.engine()); }
    test::TestEngine t;
};

}  // namespace

TEST_F(AdsCallTest, WithoutAnAdManagerEveryCallDoesNothing) {
    t.load(R"({"objects": [{"name": "Calls", "components": [{"type": "AdsCall"}]}]})");
    // Cleared after the load, so that the check for an empty log covers the calls alone.
    t.log().clear();
    calls().Addscall(0);
    calls().AddsBanner(0);
    calls().AddsRewarded(6);
    calls().BigBannerCall(0);
    calls().HideBigBanner();
    calls().HideSmallBAnner();
    EXPECT_FALSE(nets().started());
    EXPECT_TRUE(t.log().messages().empty());
}

TEST_F(AdsCallTest, AnInterstitialCallAdvancesTheSameRotationAsTheLevelCompleteRequest) {
    startDemo();
    AdsManager& m = *AdsManager::Instance;
    calls().Addscall(4);
    // The index for placement 4 goes from 0 to 1 with this call and wraps to 0 with the manager's
    // own request. Between them the two requests show one ad from each of two networks.
    EXPECT_EQ(m.adPlaceholdersList[4].interstitialAdCallIndex, 1);
    AdsManager::RequestInterstitial(t.engine(), AdsManager::AdScene::Complete, "Complete adssss");
    EXPECT_EQ(m.adPlaceholdersList[4].interstitialAdCallIndex, 0);
    EXPECT_EQ(nets().admob().interstitialShows(), 1);
    EXPECT_EQ(t.log().count("ShowInter_Applovin"), 1);
    // The facade does not test "ShowAds" itself: at 1 the manager still takes the call in and
    // suppresses it, and the guard skips it before.
    t->settings().setInt("ShowAds", 1);
    calls().Addscall(4);
    // A request that got through would have left 1 here.
    EXPECT_EQ(m.adPlaceholdersList[4].interstitialAdCallIndex, 0);
}

TEST_F(AdsCallTest, ARewardedCallShowsAVideoEvenWithAdsSuppressed) {
    startDemo();
    t->settings().setInt("ShowAds", 1);
    calls().AddsRewarded(6);
    EXPECT_EQ(nets().admob().rewardedShows(), 1);
    // The reward comes out of the running video, so frames have to pass before it can be logged.
    t.run(2.5, 0.05f);
    EXPECT_EQ(t.log().count("Reward Given"), 1);
    auto* debugText = t->find("DebugText");
    ASSERT_NE(debugText, nullptr);
    EXPECT_EQ(debugText->get<Text>()->text, "Reward Given");
}

TEST_F(AdsCallTest, BannerCallsShowAndHideTheOneSmallAndOneBigBanner) {
    startDemo();
    calls().HideSmallBAnner();  // nothing shown yet
    calls().AddsBanner(0);
    calls().BigBannerCall(0);
    // Small and big banner are counted together, so each hide below lowers the count by one.
    EXPECT_EQ(nets().admob().visibleBanners(), 2);
    calls().HideSmallBAnner();
    EXPECT_EQ(nets().admob().visibleBanners(), 1);
    calls().HideBigBanner();
    EXPECT_EQ(nets().admob().visibleBanners(), 0);
}

TEST_F(AdsCallTest, TheAnalyticsTestEventHasNoParameter) {
    // The scene has no ad manager: the analytics event does not depend on one.
    t.load(R"({"objects": [{"name": "Calls", "components": [{"type": "AdsCall"}]}]})");
    calls().FireBaseCall();
    auto events = pkg::analyticsOf(t.engine())->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "PemrickCheckingFirebase");
    EXPECT_FALSE(events[0].param.has_value());
}

TEST_F(AdsCallTest, InTheDemoSceneAdsComeOnlyAfterTheConsentAnswer) {
    ASSERT_TRUE(t->loadSceneNow("Ads-Demo"));
    t.frames(1);
    // Game time stands at 0 while the consent dialog is open.
    EXPECT_EQ(t->time().timeScale(), 0);
    EXPECT_TRUE(t->find("Consent/Dialog") != nullptr);
    calls().Addscall(0);
    t.run(2, 0.05f);
    calls().Addscall(0);
    EXPECT_FALSE(nets().started());  // no network client before the answer
    t->find("Consent")->get<game::ConsentScript>()->No();
    t.run(1.5, 0.05f);
    calls().Addscall(0);
    // Exactly one: the two calls made before the answer were dropped, not kept until the networks
    // started.
    EXPECT_EQ(nets().admob().interstitialShows(), 1);
    ASSERT_FALSE(nets().admob().requests().empty());
    EXPECT_EQ(nets().admob().requests().front().kind, pkg::AdKind::Interstitial);
    // The No answer travels to the network as an extra on the very first load request.
    EXPECT_EQ(nets().admob().requests().front().request.extra("npa"), "1");
}
