// The ad manager under misbehaving networks (their chaos switches): events twice, a reward after
// the close, a missing reward, events held back past a scene change, loads that never finish.
// Every handler runs on the main loop (this suite runs under ThreadSanitizer in `make tsan`), and
// one watched video grants at most one reward.
#include <thread>

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/ads/consent_script.h"
#include "packages/ads/ad_networks.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::AdsManager;

namespace {

constexpr float kFrame = 0.05f;

struct ChaosCase {
    const char* name;
    pkg::AdChaos chaos;
    int rewardsPerVideo;
};

pkg::AdChaos chaosWith(void (*set)(pkg::AdChaos&)) {
    pkg::AdChaos c;
    set(c);
    return c;
}

class AdsChaos : public ::testing::Test {
protected:
    AdsChaos() : t({}, MD_TEST_FIXTURES "/ads") {}

    // The demo scene's manager, started through the consent answer under `chaos`.
    void start(const pkg::AdChaos& chaos) {
        ASSERT_TRUE(t->loadSceneNow("Ads-Demo"));
        pkg::AdNetworksConfig config;
        config.chaos = chaos;
        nets().configure(config);
        t.frames(1);
        t->find("Consent")->get<game::ConsentScript>()->Yes();
        listenOnEveryThread();
        t.run(1.5, kFrame);
    }
    pkg::AdNetworks& nets() { return *pkg::adNetworksOf(t.engine()); }
    // A second listener on the networks' callbacks: where each one runs.
    void listenOnEveryThread() {
        pkg::RewardedVideoAd::Handlers h;
        auto note = [this] { offMain += std::this_thread::get_id() != main; };
        h.loaded = note;
        h.opening = note;
        h.started = note;
        h.rewarded = [note](const pkg::RewardedVideoAd::Reward&) { note(); };
        h.closed = note;
        nets().admob().rewardedVideo().subscribe(h);
        nets().applovin().setEventReceiver([this, note](const std::string& ev) {
            note();
            AdsManager::Instance->onAppLovinEventReceived(ev);
        });
    }

    test::TestEngine t;
    std::thread::id main = std::this_thread::get_id();
    int offMain = 0;
};

}  // namespace

TEST_F(AdsChaos, EveryHandlerRunsOnTheMainLoopAndOneVideoGrantsAtMostOneReward) {
    for (const ChaosCase& c : {
             ChaosCase{"calm", {}, 1},
             ChaosCase{"duplicate callbacks", chaosWith([](pkg::AdChaos& x) { x.duplicateCallbacks = true; }), 1},
             ChaosCase{"reward after close", chaosWith([](pkg::AdChaos& x) { x.rewardAfterClose = true; }), 1},
             ChaosCase{"missing reward", chaosWith([](pkg::AdChaos& x) { x.missingReward = true; }), 0},
             ChaosCase{"late and twice", chaosWith([](pkg::AdChaos& x) {
                           x.duplicateCallbacks = true;
                           x.lateCallbacks = 0.5f;
                       }),
                       1},
         }) {
        SCOPED_TRACE(c.name);
        t.log().clear();
        offMain = 0;
        start(c.chaos);
        // The demo's rewarded placement takes the first network, then the second.
        for (int video = 1; video <= 2; ++video) {
            ASSERT_TRUE(AdsManager::Instance->ShowRewardedVideo(6)) << video;
            AdsManager::Instance->ShowInterstitial(3);  // an interstitial meanwhile, from another network
            t.run(4, kFrame);
            EXPECT_EQ(t.log().count("Reward Given"), video * c.rewardsPerVideo) << video;
        }
        EXPECT_EQ(offMain, 0);
        // Handled on the main loop: the reward wrote the scene's text.
        EXPECT_EQ(t->find("DebugText")->get<Text>()->text, c.rewardsPerVideo ? "Reward Given" : "");
    }
}

TEST_F(AdsChaos, CallbacksHeldBackPastASceneChangeStillGrantOneRewardInTheNewScene) {
    start(chaosWith([](pkg::AdChaos& x) { x.lateCallbacks = 3; }));
    ASSERT_TRUE(AdsManager::Instance->ShowRewardedVideo(6));
    t.run(2.5, kFrame);  // watched to the end; its events are still held
    EXPECT_EQ(t.log().count("Reward Given"), 0);
    ASSERT_TRUE(t->loadSceneNow("Ads-Next"));
    auto& text = t->createObject("DebugText").addComponent<Text>();
    t.run(4, kFrame);
    EXPECT_EQ(t.log().count("Reward Given"), 1);
    EXPECT_EQ(text.text, "Reward Given");
    EXPECT_EQ(offMain, 0);
}

TEST_F(AdsChaos, LoadsThatNeverFinishShowNothingAndTheGameGoesOn) {
    start(chaosWith([](pkg::AdChaos& x) { x.loadsNeverFinish = true; }));
    for (int placement = 0; placement < 9; ++placement) {
        AdsManager::Instance->ShowInterstitial(placement);
        AdsManager::Instance->ShowRewardedVideo(placement);
        t.run(1, kFrame);
    }
    EXPECT_TRUE(nets().onScreen().empty());
    EXPECT_EQ(t.log().count("Reward Given"), 0);
    EXPECT_EQ(nets().admob().interstitialShows() + nets().admob().rewardedShows() + nets().applovin().shows(), 0);
}
