// Our simulated ad networks: timing on frame time, failure injection, the clients' own rules,
// and events from other threads reaching the game on the main loop only.
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "packages/ads/ad_networks.h"
#include "tests/support/test_engine.h"

using namespace pkg;

namespace {

// Tally of what one ad reported. watchedToEnd counts those closes whose flag was true, so closed
// minus watchedToEnd is the number of shows cut short.
struct Events {
    int loaded = 0;
    int opened = 0;
    int closed = 0;
    int watchedToEnd = 0;
    std::vector<std::string> failures;
};

// The callbacks keep a reference to e, so the tally has to live as long as the ad is still
// stepped, shown or closed.
void listen(SimulatedAd& ad, Events& e) {
    ad.listener.loaded = [&e] { ++e.loaded; };
    ad.listener.failedToLoad = [&e](const std::string& m) { e.failures.push_back(m); };
    ad.listener.opened = [&e] { ++e.opened; };
    ad.listener.closed = [&e](bool toEnd) {
        ++e.closed;
        // The flag adds 0 or 1.
        e.watchedToEnd += toEnd;
    };
}

// Advances the ad in frames of 0.1 s. The step count is rounded because a float quotient such as
// 0.6f / 0.1f can land just beside a whole number, and cutting it off could lose a step; 0.4 gives
// 4 steps, 0.6 gives 6.
void stepFor(SimulatedAd& ad, float seconds) {
    for (long i = 0; i < std::lround(seconds / 0.1f); ++i) ad.step(0.1f);
}

}  // namespace

TEST(AdSimulation, AnAdIsReadyAfterItsLoadTimeAndClosesAfterItsShowTime) {
    AdSimulation sim;
    sim.loadSeconds = 0.5f;
    sim.showSeconds = 1.0f;
    SimulatedAd ad(sim);
    Events e;
    listen(ad, e);
    // With nothing loaded, show refuses and must not report opened; the count of exactly 1 further
    // down depends on that.
    EXPECT_FALSE(ad.show());
    ad.load();
    // Four steps stop at 0.4 s and two more reach 0.6 s, so both checks stay a full step away from
    // the 0.5 s load time and float rounding cannot decide them.
    stepFor(ad, 0.4f);
    EXPECT_FALSE(ad.ready());
    stepFor(ad, 0.2f);
    EXPECT_TRUE(ad.ready());
    EXPECT_EQ(e.loaded, 1);
    EXPECT_TRUE(ad.show());
    EXPECT_EQ(e.opened, 1);
    EXPECT_FALSE(ad.ready());
    // Asked to load while showing: the show ends first, then the next ad loads.
    ad.load();
    // Ten steps use up the 1.0 s show. The waiting load starts only then, which is why the state
    // is Loading here and ready six steps later.
    stepFor(ad, 1.0f);
    EXPECT_EQ(e.closed, 1);
    EXPECT_EQ(ad.state(), SimulatedAd::State::Loading);
    stepFor(ad, 0.6f);
    EXPECT_TRUE(ad.ready());
}

TEST(AdSimulation, InjectedFailuresReportTheirMessageAndLeaveTheAdEmpty) {
    AdSimulation sim;
    sim.loadSeconds = 0.1f;
    sim.failNextLoads = 2;
    sim.failMessage = "Timeout";
    SimulatedAd ad(sim);
    Events e;
    listen(ad, e);
    // Three rounds against two injected failures: the first two loads each use one up and report
    // the message, the third goes through and leaves the ad ready.
    for (int i = 0; i < 3; ++i) {
        ad.load();
        stepFor(ad, 0.2f);
    }
    EXPECT_EQ(e.failures, (std::vector<std::string>{"Timeout", "Timeout"}));
    EXPECT_TRUE(ad.ready());
    // Set after the ad was built and still effective, so the ad reads this very object, which must
    // outlive it. The load also gives up the ad that was ready: once it fails the state is Empty.
    sim.failLoads = true;
    ad.load();
    stepFor(ad, 0.2f);
    EXPECT_EQ(ad.state(), SimulatedAd::State::Empty);
    EXPECT_EQ(e.failures.size(), 3u);
}

TEST(AdNetworks, ClientsAdvanceOnFrameTimeAlsoWhileTheGameIsFrozen) {
    md::test::TestEngine t;
    AdNetworks* nets = adNetworksOf(t.engine());
    ASSERT_NE(nets, nullptr);
    EXPECT_FALSE(nets->started());  // no client before the game starts the networks
    nets->start();
    // Scale 0 stops scaled game time, so a client that counted on it would never finish its load.
    // The runs below place the load time between 0.9 and 1.1 s of frame time.
    t->time().setTimeScale(0);
    auto ad = nets->admob().createInterstitial("unit");
    ad->load(AdRequest{}.addExtra("npa", "1"));
    t.run(0.9, 0.1f);
    EXPECT_FALSE(ad->isLoaded());
    t.run(0.2, 0.1f);
    EXPECT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_EQ(nets->admob().interstitialShows(), 1);
    ASSERT_EQ(nets->admob().requests().size(), 1u);
    EXPECT_EQ(nets->admob().requests()[0].request.extra("npa"), "1");
}

TEST(AdNetworks, TheSecondNetworkRefillsItsSlotsAndReportsHowAShowEnded) {
    md::test::TestEngine t;
    adNetworksOf(t.engine())->start();
    ZorvatClient& z = adNetworksOf(t.engine())->zorvat();
    std::vector<ShowResult> results;
    ShowOptions options;
    options.resultCallback = [&](ShowResult r) { results.push_back(r); };
    // This show still answers through its callback: it supplies the Failed that comes first in
    // results.
    z.show("rewardedVideo", options);  // not initialised
    z.initialize("game", true);
    // No load is requested here; initialize alone gets the slots filled.
    t.run(1.1, 0.1f);
    ASSERT_TRUE(z.isReady("rewardedVideo"));
    EXPECT_TRUE(z.isReady());
    // Chooses how the next show ends. Nobody closes that show, so Skipped can only come from this
    // setting.
    z.nextResult = ShowResult::Skipped;
    z.show("rewardedVideo", options);
    // A slot counts as empty from the moment its show begins, and is ready again after the show
    // and another load time without being asked.
    EXPECT_FALSE(z.isReady("rewardedVideo"));
    t.run(2.1, 0.1f);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Skipped}));
    t.run(1.1, 0.1f);
    EXPECT_TRUE(z.isReady("rewardedVideo"));
    EXPECT_FALSE(z.isReady("noSuchSlot"));
}

TEST(AdNetworks, TheThirdNetworkNeedsItsKeyAndSendsItsEventsAsText) {
    md::test::TestEngine t;
    adNetworksOf(t.engine())->start();
    ApplovinClient& a = adNetworksOf(t.engine())->applovin();
    std::vector<std::string> events;
    a.setEventReceiver([&](const std::string& e) { events.push_back(e); });
    // Without a key both calls have no effect: preloads stays 0 and no event is sent, so the list
    // compared at the end starts with the first preload made after the key is set.
    a.initializeSdk();
    a.preloadInterstitial();
    EXPECT_FALSE(a.initialized());
    EXPECT_EQ(a.preloads(), 0);
    a.setSdkKey("key");
    a.initializeSdk();
    // Makes the first preload end in LOADFAILED and lets the second, 1.2 s later, end in LOADED.
    a.simulation().failNextLoads = 1;
    a.preloadInterstitial();
    t.run(1.2, 0.1f);
    a.preloadInterstitial();
    t.run(1.2, 0.1f);
    ASSERT_TRUE(a.hasPreloadedInterstitial());
    a.showInterstitial();
    t.run(2.2, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"LOADFAILED", "LOADED", "DISPLAYEDINTER", "VIDEOBEGAN", "VIDEOSTOPPED",
                                                "HIDDENINTER"}));
}

// Events a network's own thread sends arrive at the receiver on the main loop, during a frame.
TEST(AdNetworksThreads, EventsFromOtherThreadsAreHandedOverOnTheMainLoop) {
    md::test::TestEngine t;
    adNetworksOf(t.engine())->start();
    ApplovinClient& a = adNetworksOf(t.engine())->applovin();
    const std::thread::id mainThread = std::this_thread::get_id();
    // Plain variables are enough only because the receiver is expected on this thread; allOnMain
    // turns false for good if one call comes from elsewhere.
    int received = 0;
    bool allOnMain = true;
    a.setEventReceiver([&](const std::string&) {
        ++received;
        allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
    });
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    // Holds the senders back until all of them exist, so that their sending overlaps with each
    // other and with the frames.
    std::atomic<bool> go{false};
    std::vector<std::thread> senders;
    for (int i = 0; i < kThreads; ++i)
        senders.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            for (int n = 0; n < kEach; ++n) a.receiveNativeEvent("REWARDAPPROVEDINFO|1|coins");
        });
    go = true;
    // Frames run while the senders are still sending.
    for (int f = 0; f < 20; ++f) t.frames(1, 0.01f);
    // Joining before the last frame means no event can be sent after it.
    for (auto& s : senders) s.join();
    // Events may still be waiting for a frame here, so only the upper bound of 4 * 200 = 800
    // holds. The next frame must hand over the rest, making it exactly 800.
    EXPECT_EQ(received <= kThreads * kEach, true);
    t.frames(1, 0.01f);
    EXPECT_EQ(received, kThreads * kEach);
    EXPECT_TRUE(allOnMain);
}

// What share of `loads` loads of a network with `sim` are filled.
int filled(AdSimulation sim, int loads) {
    // sim is a copy, so the caller's settings stay as they are and each call starts its chance
    // sequence afresh from the seed.
    sim.loadSeconds = 0.1f;
    SimulatedAd ad(sim);
    int n = 0;
    for (int i = 0; i < loads; ++i) {
        ad.load();
        // One step of 0.2 s is longer than the 0.1 s load time, so each load is decided within it.
        ad.step(0.2f);
        n += ad.ready();
    }
    return n;
}

TEST(AdSimulation, FillIsAlwaysNeverOrASeededChanceThatRepeatsForTheSameSeed) {
    AdSimulation always;
    AdSimulation never;
    never.fill = AdFill::Never;
    AdSimulation half;
    half.fill = AdFill::Chance;
    half.fillChance = 0.5f;
    half.seed = 7;
    AdSimulation otherSeed = half;
    otherSeed.seed = 8;
    EXPECT_EQ(filled(always, 50), 50);
    EXPECT_EQ(filled(never, 50), 0);
    int a = filled(half, 200);
    // Half of 200 loads is 100, with a standard deviation of about 7; the bounds lie more than
    // five deviations away, wide enough for any reasonable seed.
    EXPECT_GT(a, 60);
    EXPECT_LT(a, 140);
    EXPECT_EQ(filled(half, 200), a);  // the same seed, the same fills
    // The sequence itself follows the seed.
    auto pattern = [](AdSimulation sim) {
        sim.loadSeconds = 0.1f;
        SimulatedAd ad(sim);
        std::string p;
        for (int i = 0; i < 40; ++i) {
            ad.load();
            ad.step(0.2f);
            p += ad.ready() ? 'x' : '.';
        }
        return p;
    };
    EXPECT_EQ(pattern(half), pattern(half));
    // Two seeds may well give the same number of fills, so the order of 40 single results is
    // compared instead of a count.
    EXPECT_NE(pattern(half), pattern(otherSeed));
}

TEST(AdSimulation, ThePlayerClosesAShowOnlyAfterItsCountdownAndThatShowDoesNotRunToItsEnd) {
    AdSimulation sim;
    sim.loadSeconds = 0.1f;
    sim.showSeconds = 5;
    sim.closableAfter = 2;
    SimulatedAd ad(sim);
    Events e;
    listen(ad, e);
    EXPECT_FALSE(ad.close());  // nothing shows
    ad.load();
    stepFor(ad, 0.2f);
    ASSERT_TRUE(ad.show("Pause"));
    EXPECT_EQ(ad.placement(), "Pause");
    stepFor(ad, 1.5f);
    // Fifteen steps make 1.5 s of the 2 s countdown. The tolerance absorbs the rounding of the
    // summed float steps.
    EXPECT_NEAR(ad.secondsUntilClosable(), 0.5f, 1e-4f);
    EXPECT_FALSE(ad.close());
    stepFor(ad, 0.5f);
    EXPECT_TRUE(ad.close());
    EXPECT_EQ(e.closed, 1);
    EXPECT_EQ(e.watchedToEnd, 0);
    // The placement belongs to the running show and is cleared when that ends.
    EXPECT_EQ(ad.placement(), "");
    // Left alone, a show ends by itself after its time, watched to the end.
    ad.load();
    stepFor(ad, 0.2f);
    ASSERT_TRUE(ad.show());
    // 51 steps, one more than the 5 s show needs, so rounding cannot leave it open.
    stepFor(ad, 5.1f);
    EXPECT_EQ(e.closed, 2);
    EXPECT_EQ(e.watchedToEnd, 1);
}

TEST(AdNetworks, ARewardedVideoClosedBeforeItsEndGrantsNothingOnEitherNetwork) {
    md::test::TestEngine t;
    AdNetworks& nets = *adNetworksOf(t.engine());
    nets.start();
    int rewards = 0;
    int closes = 0;
    RewardedVideoAd::Handlers h;
    h.rewarded = [&](const RewardedVideoAd::Reward&) { ++rewards; };
    h.closed = [&] { ++closes; };
    RewardedVideoAd& video = nets.admob().rewardedVideo();
    video.subscribe(h);
    std::vector<ShowResult> results;
    ShowOptions options;
    options.resultCallback = [&](ShowResult r) { results.push_back(r); };
    nets.zorvat().initialize("game", false);
    video.load(AdRequest{}, "unit");
    t.run(1.1, 0.1f);
    video.show("Rewarded");
    nets.zorvat().show("rewardedVideo", options);
    // Both shows run at the same time, one from each network.
    ASSERT_EQ(nets.onScreen().size(), 2u);
    t.run(1.1, 0.1f);
    // close returns true only for a show that is running and past its countdown, so this also
    // proves that neither had ended by itself.
    for (AdOnScreen& a : nets.onScreen()) EXPECT_TRUE(a.ad->close()) << a.network;
    t.frames(1, 0.1f);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
    // Here Skipped follows from the close itself; nextResult is left untouched.
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped}));
}

TEST(AdNetworks, EveryShowWritesOneLineWithTheNetworkTheKindAndThePlacement) {
    md::test::TestEngine t;
    AdNetworks& nets = *adNetworksOf(t.engine());
    nets.start();
    nets.applovin().setSdkKey("key");
    nets.applovin().initializeSdk();
    nets.applovin().preloadInterstitial();
    nets.zorvat().initialize("game", false);
    t.run(1.1, 0.1f);
    // The whole log is compared below, so anything written while starting and loading has to go
    // first.
    t.log().clear();
    nets.applovin().showInterstitial("Fail");
    ShowOptions options;
    options.placement = "Rewarded";
    nets.zorvat().show("rewardedVideo", options);
    EXPECT_EQ(t.log().messages(), (std::vector<std::string>{"Applovin shows an interstitial for Fail",
                                                            "Zorvat shows a rewarded video for Rewarded"}));
}
