// The ad manager: its placement table with rotation and one fall-back, the "ShowAds" gate, the
// networks behind it (our simulated clients), start-up and the one kept instance.
#include <thread>

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/ads/ad_settings.h"
#include "game/ads/ads_manager.h"
#include "packages/ads/ad_networks.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::AdsManager;
using Net = AdsManager::InterstitialAdNetwork;
using RNet = AdsManager::RewardedAdNetwork;

namespace {

// The step passed to run() and frames(): at 0.05 s a frame, a run of 1.5 s is 30 frames and one of
// 3.5 s is 70.
constexpr float kFrame = 0.05f;

// Sets only the interstitial half of a row and leaves the rest at its defaults, so the rotation
// index starts at 0 and the placement has no rewarded video or banner unless a test adds one. A
// fall-back of None means that nothing stands in for a missing ad.
AdsManager::AdPlaceholder interstitials(std::vector<Net> rotation, Net fallBack = Net::None) {
    AdsManager::AdPlaceholder p;
    p.interstitialAds = std::move(rotation);
    p.interstitialFailAd = fallBack;
    return p;
}

AdsManager::AdPlaceholder rewarded(std::vector<RNet> rotation, RNet fallBack = RNet::None) {
    AdsManager::AdPlaceholder p;
    p.rewardedAds = std::move(rotation);
    p.rewardedFailAd = fallBack;
    return p;
}

// The manager is created on first use and the networks start only when asked, so a test can change
// the simulation before the first load or check what happens without any start-up. A new fixture
// is built for each test, so the show and request counts begin at zero.
class AdsManagerTest : public ::testing::Test {
protected:
    AdsManagerTest() : t({}, MD_TEST_FIXTURES "/ads") {}

    // An ad manager whose table has nine rows, empty until set.
    AdsManager& manager() {
        if (!ads) {
            ads = &t->createObject("Ads").addComponent<AdsManager>();
            // Nine rows make placements 0 to 8 valid; 9 is the first one outside the table.
            ads->adPlaceholdersList.resize(9);
        }
        return *ads;
    }
    // The first line creates the manager if needed, which also sets the pointer returned below.
    // The index must be from 0 to 8, because operator[] does not check it and a negative value
    // would become a huge size_t.
    AdsManager& manager(int at, AdsManager::AdPlaceholder row) {
        manager().adPlaceholdersList[static_cast<size_t>(at)] = std::move(row);
        return *ads;
    }
    // Starts the networks and lets every first ad load.
    void start(bool consent = true) {
        // Initialize sends the first load requests, and the 30 frames after it give them time to
        // finish. A test that wants those loads to fail must set failLoads before calling this.
        manager().Initialize(consent);
        t.run(1.5, kFrame);
    }
    pkg::AdNetworks& nets() { return *pkg::adNetworksOf(t.engine()); }
    // The clients, started early where a test sets them up before the manager starts them.
    pkg::AdmobClient& admob() { return started().admob(); }
    pkg::ApplovinClient& applovin() { return started().applovin(); }
    pkg::ZorvatClient& zorvat() { return started().zorvat(); }
    // Calls start() on every access, so a test may reach a client before or after the manager's
    // own start-up, and what it sets on the client carries over into that start-up. A test that
    // checks that nothing has started must use nets() instead, since these accessors would start
    // the networks themselves.
    pkg::AdNetworks& started() {
        nets().start();
        return nets();
    }
    // Counts over the whole life of the engine, start-up included, so tests keep an earlier value
    // and compare against it. Each comparison adds 0 or 1.
    int interstitialRequests() {
        int n = 0;
        for (auto& r : admob().requests()) n += r.kind == pkg::AdKind::Interstitial;
        return n;
    }

    // Owns the engine and with it the manager's object; the pointer below only refers to that
    // object.
    test::TestEngine t;
    AdsManager* ads = nullptr;
};

}  // namespace

TEST_F(AdsManagerTest, ARotationTakesItsNetworksInTurnAndStartsAgainAfterTheLast) {
    AdsManager& m = manager(4, interstitials({Net::Zorvat, Net::Applovin}));
    start();
    std::vector<int> indexAfter;
    for (int i = 0; i < 4; ++i) {
        m.ShowInterstitial(4);
        // The index is read right after the show and already names the next entry: the first call
        // shows entry 0 and leaves 1, the second shows entry 1 and wraps to 0.
        indexAfter.push_back(m.adPlaceholdersList[4].interstitialAdCallIndex);
        t.run(3.5, kFrame);  // the shown ad closes and its network loads the next
    }
    EXPECT_EQ(indexAfter, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(zorvat().shows(pkg::ZorvatClient::kDefaultSlot), 2);
    EXPECT_EQ(applovin().shows(), 2);
}

TEST_F(AdsManagerTest, ARotationStartsAtItsSceneSetIndexAndAnIndexOutsideItCountsAsItsStart) {
    // With None in front, a rotation that wrongly began at 0 would show nothing. Starting at 1
    // shows the second entry, and the index then wraps from 1 to 0.
    AdsManager::AdPlaceholder fromSecond = interstitials({Net::None, Net::Applovin});
    fromSecond.interstitialAdCallIndex = 1;
    AdsManager::AdPlaceholder outside = interstitials({Net::Applovin, Net::None});
    // Index 7 in a rotation of two counts as 0, so the first entry is shown and the index becomes
    // 1. Taking 7 modulo 2 would give 1 instead, land on None and leave the show count unchanged.
    outside.interstitialAdCallIndex = 7;
    AdsManager& m = manager(0, fromSecond);
    manager(1, outside);
    start();
    m.ShowInterstitial(0);
    EXPECT_EQ(applovin().shows(), 1);
    EXPECT_EQ(m.adPlaceholdersList[0].interstitialAdCallIndex, 0);
    // The first ad has to close and the network has to load another before the second placement
    // can show one from the same network.
    t.run(3.5, kFrame);
    m.ShowInterstitial(1);
    EXPECT_EQ(applovin().shows(), 2);
    EXPECT_EQ(m.adPlaceholdersList[1].interstitialAdCallIndex, 1);
}

TEST_F(AdsManagerTest, AnEmptyRotationShowsNothingAndANoneEntryStillTakesItsTurn) {
    AdsManager& m = manager(1, interstitials({}));
    manager(2, interstitials({Net::None, Net::None}));
    start();
    m.ShowInterstitial(1);
    m.ShowInterstitial(2);
    // An empty rotation has no next entry, so the index stays at 0, whereas the row of two None
    // entries moves on to 1 and then back to 0 although nothing is shown.
    EXPECT_EQ(m.adPlaceholdersList[1].interstitialAdCallIndex, 0);
    EXPECT_EQ(m.adPlaceholdersList[2].interstitialAdCallIndex, 1);
    m.ShowInterstitial(2);
    EXPECT_EQ(m.adPlaceholdersList[2].interstitialAdCallIndex, 0);
    // Placements outside the table are ignored.
    m.ShowInterstitial(9);
    // A negative placement is tried as well as one past the end, so the range check has to cover
    // both sides before the table is indexed.
    m.ShowInterstitial(-1);
    EXPECT_FALSE(m.ShowRewardedVideo(42));
    EXPECT_EQ(admob().interstitialShows() + applovin().shows() + zorvat().shows("video"), 0);
}

TEST_F(AdsManagerTest, WhenTheRotationsNetworkHasNothingTheFallBackShowsItsAd) {
    AdsManager& m = manager(5, interstitials({Net::Applovin}, Net::Zorvat));
    // Set before start(), so the very first load fails and the rotation's network has no ad when
    // the placement asks for one.
    applovin().simulation().failLoads = true;
    start();
    m.ShowInterstitial(5);
    EXPECT_EQ(applovin().shows(), 0);
    EXPECT_EQ(zorvat().shows("video"), 1);
    // The flag is down because the fall-back had an ad; it stays up for a while only when neither
    // network can show one.
    EXPECT_FALSE(m.adfail);
}

TEST_F(AdsManagerTest, WithNothingReadyAnywhereASecondRequestWithinHalfASecondDoesNotFallBack) {
    AdsManager& m = manager(3, interstitials({Net::Admob}, Net::Applovin));
    admob().simulation().failLoads = true;
    applovin().simulation().failLoads = true;
    start();
    // Both counts are taken after start-up, so the later comparisons measure only what the show
    // calls cause.
    int preloads = applovin().preloads();
    int loads = interstitialRequests();
    m.ShowInterstitial(3);
    EXPECT_TRUE(m.adfail);
    EXPECT_EQ(interstitialRequests(), loads + 1);             // the network prepares a new ad
    EXPECT_EQ(t.log().count("ShowInter_Applovin_Bhair"), 1);  // the fall-back was tried
    t.run(0.2, kFrame);
    // Only 0.2 s after the failure the flag is still up, so this call neither asks for a new load
    // nor tries the fall-back. Without that wait, a game that calls repeatedly would send a
    // request each time.
    m.ShowInterstitial(3);
    EXPECT_EQ(interstitialRequests(), loads + 1);
    EXPECT_EQ(t.log().count("ShowInter_Applovin_Bhair"), 1);
    EXPECT_EQ(applovin().preloads(), preloads);
    // The wait is game time: a frozen game keeps the flag up.
    t->time().setTimeScale(0);
    t.run(2, kFrame);
    EXPECT_TRUE(m.adfail);
    t->time().setTimeScale(1);
    // The 0.2 s from before the freeze and these 0.4 s make 0.6 s of game time, which is past the
    // half second; the 2 s spent frozen add nothing.
    t.run(0.4, kFrame);
    EXPECT_FALSE(m.adfail);
    m.ShowInterstitial(3);
    // With the flag down again, the third request goes through the whole path once more, so the
    // fall-back has now been tried twice.
    EXPECT_EQ(t.log().count("ShowInter_Applovin_Bhair"), 2);
    EXPECT_EQ(admob().interstitialShows() + applovin().shows(), 0);
}

TEST_F(AdsManagerTest, ShowAdsOtherThanZeroHidesInterstitialsAndBannersButNotRewardedVideos) {
    for (int showAds : {1, 2}) {
        // A new engine for each value keeps the settings, the rotation index and the show counts
        // of one pass out of the next.
        test::TestEngine local({}, MD_TEST_FIXTURES "/ads");
        local->settings().setInt("ShowAds", showAds);
        auto& m = local->createObject("Ads").addComponent<AdsManager>();
        // Two entries are needed here: in a rotation of one the index would be 0 again after a
        // turn, and the check that no turn was taken would prove nothing.
        AdsManager::AdPlaceholder row = interstitials({Net::Admob, Net::Zorvat});
        row.rewardedAds = {RNet::Admob};
        row.bannerAd = AdsManager::BannerAdNetwork::Admob;
        row.bigBannerAd = AdsManager::BigBannerAdNetwork::Admob;
        m.adPlaceholdersList = {row};
        m.Initialize(true);
        local.run(1.5, kFrame);
        pkg::AdNetworks& n = *pkg::adNetworksOf(local.engine());
        m.ShowInterstitial(0);
        m.ShowBanner(0);
        m.ShowBigBanner(0);
        // The gate comes before the rotation, so a hidden interstitial does not use up a turn.
        EXPECT_EQ(m.adPlaceholdersList[0].interstitialAdCallIndex, 0) << showAds;
        EXPECT_EQ(n.admob().interstitialShows() + n.zorvat().shows("video"), 0) << showAds;
        EXPECT_EQ(n.admob().visibleBanners(), 0) << showAds;
        EXPECT_TRUE(m.ShowRewardedVideo(0)) << showAds;
        EXPECT_EQ(n.admob().rewardedShows(), 1) << showAds;
    }
}

TEST_F(AdsManagerTest, RewardedRotationEntriesAndTheirResults) {
    AdsManager& m = manager(6, rewarded({RNet::Applovin, RNet::Zorvat, RNet::Admob}, RNet::None));
    start();
    EXPECT_FALSE(m.ShowRewardedVideo(6));  // that network serves no rewarded videos
    // The failed first call still took its turn, so this one reaches entry 1 and the next reaches
    // entry 2, after which the index wraps to 0.
    EXPECT_TRUE(m.ShowRewardedVideo(6));
    EXPECT_EQ(t.log().count("rewardedvideo"), 1);
    EXPECT_TRUE(m.ShowRewardedVideo(6));
    EXPECT_EQ(m.adPlaceholdersList[6].rewardedAdCallIndex, 0);
    // The used video is not reloaded after its show: the next turn finds nothing and falls back
    // to None.
    t.run(3.5, kFrame);
    // These two calls only move the rotation from entry 0 to entry 2, so that the checked call
    // below falls on the network whose single video was already used.
    m.ShowRewardedVideo(6);
    m.ShowRewardedVideo(6);
    EXPECT_FALSE(m.ShowRewardedVideo(6));
}

TEST_F(AdsManagerTest, TwoInterstitialsInARowUseTheFirstNetworkThenTheFallBackWhileItLoadsAgain) {
    AdsManager& m = manager(4, interstitials({Net::Admob}, Net::Zorvat));
    start();
    int loads = interstitialRequests();
    m.ShowInterstitial(4);
    EXPECT_EQ(admob().interstitialShows(), 1);
    t.run(3.5, kFrame);
    // Closing the ad did not load another, so this call finds nothing ready, sends the one new
    // request and lets the fall-back show its ad. The 1.5 s that follow are enough for that
    // request to finish, and the third call is back on the first network.
    m.ShowInterstitial(4);
    EXPECT_EQ(admob().interstitialShows(), 1);
    EXPECT_EQ(zorvat().shows("video"), 1);
    EXPECT_EQ(interstitialRequests(), loads + 1);
    t.run(1.5, kFrame);
    m.ShowInterstitial(4);
    EXPECT_EQ(admob().interstitialShows(), 2);
}

TEST_F(AdsManagerTest, RequestsCarryTheConsentExtraOrNonPersonalisedAndRewardedOnesNeither) {
    for (bool consent : {true, false}) {
        test::TestEngine local({}, MD_TEST_FIXTURES "/ads");
        auto& m = local->createObject("Ads").addComponent<AdsManager>();
        AdsManager::AdPlaceholder row;
        row.bannerAd = AdsManager::BannerAdNetwork::Admob;
        row.bigBannerAd = AdsManager::BigBannerAdNetwork::Admob;
        m.adPlaceholdersList = {row};
        // No frames are run afterwards, because the requests are recorded as soon as they are sent
        // and need not finish.
        m.Initialize(consent);
        m.ShowBanner(0);
        m.ShowBigBanner(0);
        auto& requests = pkg::adNetworksOf(local.engine())->admob().requests();
        // Start-up asks for one interstitial and one rewarded video, and the two banner calls add
        // one request each. The check is an ASSERT so that the loop below is known to see all
        // four.
        ASSERT_EQ(requests.size(), 4u);
        for (auto& r : requests) {
            if (r.kind == pkg::AdKind::RewardedVideo) {
                EXPECT_TRUE(r.request.extras.empty());
                EXPECT_EQ(r.adUnit, "test-admob-rewarded");
            } else if (consent) {
                // The decltype gives the braces the container type of the extras, and comparing
                // whole containers also fails when an additional entry is present.
                EXPECT_EQ(r.request.extras, (decltype(r.request.extras){{"color_bg", "8X27SM"}}));
            } else {
                EXPECT_EQ(r.request.extras, (decltype(r.request.extras){{"npa", "1"}}));
            }
        }
        EXPECT_EQ(local.log().count(consent ? "FromAdsTrue" : "FromAdsFalse"), 1);
        EXPECT_EQ(pkg::adNetworksOf(local.engine())->applovin().userConsent(), consent ? "True" : "False");
    }
}

TEST_F(AdsManagerTest, StartUpStartsEachNetworkWithItsProjectIdentifiersAndLogsNoKey) {
    manager().Initialize(true);
    EXPECT_EQ(admob().appId(), "test-admob-app");
    EXPECT_EQ(zorvat().gameId(), "test-zorvat-game");
    EXPECT_FALSE(zorvat().testMode());
    EXPECT_TRUE(applovin().initialized());
    EXPECT_EQ(AdsManager::uniqueUserId, "demoUserZorvat");
    // The whole log is compared, so any extra line fails the test. The accessors used above call
    // start() again, which must therefore log nothing.
    EXPECT_EQ(t.log().messages(), (std::vector<std::string>{"FromAdsTrue", "ApplovinInit"}));
    // The idle start-up of the fourth network runs 5 s of real time, also while frozen.
    t->time().setTimeScale(0);
    // The total is 4.9 s here and 5.1 s after the next run, one on each side of the 5 s wait. As
    // the time scale is 0, a routine that waited in game time would never finish.
    t.run(4.9, kFrame);
    EXPECT_TRUE(manager().isRoutineRunning("LoadIronSouce"));
    t.run(0.2, kFrame);
    EXPECT_FALSE(manager().isRoutineRunning("LoadIronSouce"));
    // A second start-up keeps the second network's client as it was.
    manager().Initialize(false);
    // The two networks differ on a repeated start-up: this one is initialized only the first time,
    // while the other is initialized again and its count reaches 2.
    EXPECT_EQ(zorvat().initializeCalls(), 1);
    EXPECT_EQ(applovin().initializeCalls(), 2);
    for (auto& line : t.log().messages()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(AdsManagerTest, RequestsBeforeStartUpShowNothingAndCreateNoClientObjects) {
    AdsManager& m = manager(0, interstitials({Net::Admob, Net::Applovin}, Net::Zorvat));
    m.adPlaceholdersList[0].rewardedAds = {RNet::Admob};
    m.adPlaceholdersList[0].bannerAd = AdsManager::BannerAdNetwork::Admob;
    m.ShowInterstitial(0);
    // One second is longer than the half-second wait after a failed show, so that wait cannot be
    // what holds back the second request.
    t.run(1, kFrame);
    m.ShowInterstitial(0);
    EXPECT_FALSE(m.ShowRewardedVideo(0));
    m.ShowBanner(0);
    m.HideBanner();
    m.HideBigBanner();
    // Read through nets(), because admob() and the other accessors would start the networks and
    // make this check fail.
    EXPECT_FALSE(nets().started());
}

TEST_F(AdsManagerTest, TheThirdNetworksLinesWithAndWithoutAnAd) {
    AdsManager& m = manager(2, interstitials({Net::Applovin}, Net::None));
    start();
    t.log().clear();
    m.ShowInterstitial(2);
    auto shown = t.log().messages();
    // An ASSERT, since the two lines below index into the vector and need both elements to exist.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "ShowInter_Applovin_Bhair");
    EXPECT_EQ(shown[1], "ShowInter_Applovin");
    EXPECT_EQ(t.log().count("Inter_ApplovinShow"), 0);  // its events come on the next frame
    t.frames(1, kFrame);
    EXPECT_EQ(t.log().count("Inter_ApplovinShow"), 2);  // "DISPLAYEDINTER", "VIDEOBEGAN"
    t.log().clear();
    // The rotation has one entry, so this call asks the same network again. The fall-back is None
    // and adds no line of its own after the failure.
    m.ShowInterstitial(2);  // still showing: nothing ready
    EXPECT_EQ(t.log().messages(), (std::vector<std::string>{"ShowInter_Applovin_Bhair", "Fail_Applovin"}));
}

TEST_F(AdsManagerTest, TheThirdNetworksEventTexts) {
    struct Case {
        const char* event;
        std::vector<std::string> lines;
    };
    // Creates the component, because the loop uses the ads pointer directly. No start-up is
    // needed: the handler is called with the text itself and no client takes part.
    manager();
    // Each event is first logged as it came, and a second line follows only when it is understood.
    // A reward needs an amount that reads as a number and a currency: "10" and "2.5" pass, "ten"
    // or missing parts do not. Names are compared exactly, so "VIDEOBEGAN " with a trailing space
    // is not a match.
    for (const Case& c : {Case{"REWARDAPPROVEDINFO|10|coins", {"REWARDAPPROVEDINFO|10|coins", "Rewarded 10 coins"}},
                          Case{"REWARDAPPROVEDINFO|2.5|gems", {"REWARDAPPROVEDINFO|2.5|gems", "Rewarded 2.5 gems"}},
                          Case{"REWARDAPPROVEDINFO", {"REWARDAPPROVEDINFO"}},
                          Case{"REWARDAPPROVEDINFO|ten|coins", {"REWARDAPPROVEDINFO|ten|coins"}},
                          Case{"REWARDREJECTED|10|coins", {"REWARDREJECTED|10|coins"}},
                          Case{"DISPLAYEDINTER", {"DISPLAYEDINTER", "Inter_ApplovinShow"}},
                          Case{"VIDEOBEGAN", {"VIDEOBEGAN", "Inter_ApplovinShow"}},
                          Case{"VIDEOBEGAN ", {"VIDEOBEGAN "}}, Case{"LOADFAILED", {"LOADFAILED"}}}) {
        t.log().clear();
        ads->onAppLovinEventReceived(c.event);
        EXPECT_EQ(t.log().messages(), c.lines) << c.event;
    }
}

TEST_F(AdsManagerTest, AWatchedVideoIsRewardedOnceEvenAfterSeveralStartUps) {
    AdsManager& m = manager(6, rewarded({RNet::Admob}));
    m.Initialize(true);
    // A second start-up must not attach the event handlers again. With two sets attached, the
    // loaded, opened and rewarded lines would each be counted twice, and the player would be
    // rewarded twice.
    m.Initialize(false);
    t.run(1.5, kFrame);
    EXPECT_EQ(t.log().count("HandleRewardBasedVideoLoaded event received"), 1);
    ASSERT_TRUE(m.ShowRewardedVideo(6));
    t.frames(1, kFrame);  // the network's events reach the game on the next frame
    EXPECT_EQ(t.log().count("HandleRewardBasedVideoOpened event received"), 1);
    EXPECT_EQ(t.log().count("HandleRewardBasedVideoStarted event received"), 1);
    t.run(3.5, kFrame);
    EXPECT_EQ(t.log().count("Reward Given"), 1);
    EXPECT_EQ(t.log().count("HandleRewardBasedVideoRewarded event received for 10 coins"), 1);
    EXPECT_EQ(t.log().count("HandleRewardBasedVideoClosed event received"), 1);
    auto lines = t.log().messages();
    // Fixes the order of the two lines: the reward is given first, and the network's event is
    // logged directly after it.
    auto reward = std::find(lines.begin(), lines.end(), "Reward Given");
    ASSERT_NE(reward + 1, lines.end());
    EXPECT_EQ(*(reward + 1), "HandleRewardBasedVideoRewarded event received for 10 coins");
}

TEST_F(AdsManagerTest, AFailedVideoLoadIsLoggedWithTheNetworksMessage) {
    admob().simulation().failLoads = true;
    // The text travels from the network to the end of the log line unchanged.
    admob().simulation().failMessage = "Network error";
    start();
    EXPECT_EQ(t.log().count("HandleRewardBasedVideoFailedToLoad event received with message: Network error"), 1);
}

TEST_F(AdsManagerTest, AFinishedSecondNetworkVideoRewardsAndWritesTheDebugTextWhenThereIsOne) {
    AdsManager& m = manager(6, rewarded({RNet::Zorvat}));
    start();
    ASSERT_TRUE(m.ShowRewardedVideo(6));
    t.run(3.5, kFrame);
    // At this point no "DebugText" object exists, and the reward is still logged, so the text on
    // screen is optional.
    EXPECT_EQ(t.log().count("Reward Given"), 1);
    EXPECT_EQ(t.log().count("Ad Finished. Rewarding player..."), 1);

    auto& text = t->createObject("DebugText").addComponent<Text>();
    // The result has to be chosen before the show, as the client reports it when the video ends. A
    // skipped video logs its own line and leaves the debug text empty.
    zorvat().nextResult = pkg::ShowResult::Skipped;
    ASSERT_TRUE(m.ShowRewardedVideo(6));
    t.run(3.5, kFrame);
    EXPECT_EQ(t.log().count("Ad Skipped"), 1);
    EXPECT_EQ(text.text, "");
    zorvat().nextResult = pkg::ShowResult::Finished;
    // This is the third show in a row from one network without a new start-up, so the client loads
    // its next video by itself after each one closes.
    ASSERT_TRUE(m.ShowRewardedVideo(6));
    t.run(3.5, kFrame);
    EXPECT_EQ(text.text, "Reward Given");
}

TEST_F(AdsManagerTest, EachBannerShowLoadsAFreshAdAndARestartTakesTheOldBannerOffScreen) {
    AdsManager::AdPlaceholder row;
    row.bannerAd = AdsManager::BannerAdNetwork::Admob;
    AdsManager& m = manager(8, row);
    m.HideBanner();  // no banner view yet
    m.Initialize(true);
    m.ShowBanner(8);
    m.ShowBanner(8);
    int bannerLoads = 0;
    for (auto& r : admob().requests()) bannerLoads += r.kind == pkg::AdKind::Banner;
    // One load for each of the two shows, and none from start-up. Only one banner is visible
    // afterwards, so the second replaces the first and does not cover it.
    EXPECT_EQ(bannerLoads, 2);
    EXPECT_EQ(admob().visibleBanners(), 1);
    m.ShowBigBanner(8);  // this placement has no big banner
    EXPECT_EQ(admob().visibleBanners(), 1);
    // Starting again takes the banner down, so the placement has to ask for it once more before
    // anything is visible.
    m.Initialize(true);
    EXPECT_EQ(admob().visibleBanners(), 0);
    m.ShowBanner(8);
    m.HideBanner();
    EXPECT_EQ(admob().visibleBanners(), 0);
}

TEST_F(AdsManagerTest, ALaterCopyRemovesItselfAndTheFirstIsKeptAcrossSceneLoads) {
    ASSERT_TRUE(t->loadSceneNow("Ads-Demo"));
    AdsManager* first = AdsManager::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->adPlaceholdersList.size(), 9u);
    ASSERT_TRUE(t->loadSceneNow("Ads-Next"));
    // The copy from the second scene needs this frame to be gone before the managers are counted.
    t.frames(1, kFrame);
    EXPECT_EQ(AdsManager::Instance.get(), first);
    EXPECT_EQ(t->findObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(first->adPlaceholdersList.size(), 9u);
}

TEST(AdsManagerContent, MistakesInThePlacementTableAreContentErrorsWithTheirPlace) {
    struct Case {
        const char* row;
        const char* message;
    };
    // The last two cases are a network that exists for interstitials but not for banners, and a
    // row of the wrong JSON type.
    for (const Case& c :
         {Case{R"({"interstitialAd": ["Admob"]})", "unknown field \"interstitialAd\""},
          Case{R"({"interstitialAds": ["AdMob"]})", "did you mean \"Admob\""},
          Case{R"({"bannerAd": "Zorvat"})", "BannerAdNetwork member"}, Case{R"(["Admob"])", "expected an object"}}) {
        test::TestEngine t;
        // An empty row is valid and comes first, so the broken one has index 1 and the message
        // must name that index, not merely the list.
        std::string scene = std::string(R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager",
            "adPlaceholdersList": [{}, )") +
                            c.row + "]}]}]}";
        EXPECT_FALSE(t->loadSceneFromJson("Bad", nlohmann::json::parse(scene))) << c.row;
        ASSERT_FALSE(t->contentErrors().empty()) << c.row;
        std::string all = t->contentErrors()[0].toString();
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        EXPECT_NE(all.find("adPlaceholdersList[1]"), std::string::npos) << all;
    }
}

TEST(AdsManagerContent, TheProjectsAdSettingsAreCheckedAsTheyAreRead) {
    using game::AdSettings;
    EXPECT_EQ(AdSettings::fromProject(nlohmann::json::parse(R"({"ads": 3})")).problem,
              "build.json: ads: expected an object");
    EXPECT_EQ(AdSettings::fromProject(nlohmann::json::parse(R"({"ads": {"admobAppId": 5}})")).problem,
              "build.json: ads.admobAppId: expected a string");
    // A project without an "ads" section is no mistake: the problem text stays empty and so do the
    // identifiers. Only a value of the wrong type is reported, with the path to its key.
    AdSettings none = AdSettings::fromProject(nlohmann::json::object());
    EXPECT_TRUE(none.problem.empty());
    EXPECT_TRUE(none.appLovinSdkKey.empty());
}

// The third network's own thread sends its events; the manager handles them on the main loop, in
// the frame after they arrive, each once.
using AdsManagerThreads = AdsManagerTest;
TEST_F(AdsManagerThreads, EventsSentFromTheNetworksThreadAreHandledOnTheMainLoop) {
    start();
    t.log().clear();
    constexpr int kEach = 100;
    // Fetched here on the main thread, because applovin() also calls start(); the senders then
    // share only this reference.
    pkg::ApplovinClient& client = applovin();
    std::vector<std::thread> senders;
    for (int i = 0; i < 2; ++i)
        senders.emplace_back([&client] {
            for (int n = 0; n < kEach; ++n) client.receiveNativeEvent("REWARDAPPROVEDINFO|10|coins");
        });
    // These frames run while the senders are still at work, so events arrive in the middle of the
    // manager's handling.
    for (int f = 0; f < 10; ++f) t.frames(1, kFrame);
    // Joined before the last frame, so that events which arrived after the tenth frame are still
    // handled. Two senders with 100 events each give exactly 200 lines; a lost or repeated event
    // would change the count.
    for (auto& s : senders) s.join();
    t.frames(1, kFrame);
    EXPECT_EQ(t.log().count("Rewarded 10 coins"), 2 * kEach);
}

TEST(AdsManagerContent, MistakesInTheNetworksSettingsAreContentErrorsWithTheirPlace) {
    struct Case {
        const char* settings;
        const char* place;
        const char* message;
    };
    // The cases cover an unknown enum name, a number above its range, an unknown key, a negative
    // duration and a bool where a number belongs.
    for (const Case& c : {Case{R"("admob": {"fill": "Sometimes"})", "admob.fill", "AdFill member"},
                          Case{R"("zorvat": {"fillChance": 1.5})", "zorvat.fillChance", "from 0 to 1"},
                          Case{R"("applovin": {"showSecond": 3})", "applovin.showSecond", "unknown field"},
                          Case{R"("applovin": {"loadSeconds": -1})", "applovin.loadSeconds", "0 or more"},
                          Case{R"("chaos": {"lateCallbacks": true})", "chaos.lateCallbacks", "a number"}}) {
        test::TestEngine t;
        std::string scene =
            std::string(R"({"objects": [{"name": "Ads", "components": [{"type": "AdNetworkSettings", )") + c.settings +
            "}]}]}";
        EXPECT_FALSE(t->loadSceneFromJson("Bad", nlohmann::json::parse(scene))) << c.settings;
        ASSERT_FALSE(t->contentErrors().empty()) << c.settings;
        std::string all = t->contentErrors()[0].toString();
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        EXPECT_NE(all.find(c.place), std::string::npos) << all;
    }
}
