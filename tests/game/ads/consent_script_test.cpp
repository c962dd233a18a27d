// The consent dialog: the first start asks with the game frozen, the answer is stored and starts
// the ad networks, now and at every later start.
#include <gtest/gtest.h>

#include "game/ads/ads_manager.h"
#include "game/ads/consent_script.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::ConsentScript;

namespace {

// Remembers each start-up of the networks instead of starting them.
struct RecordingAds : game::AdsManager {
    // One entry per start-up, in order, so its size tells how often the networks were started and
    // each value with which consent. An empty list means that no start-up happened.
    std::vector<bool> initialized;
    void Initialize(bool usercon) override { initialized.push_back(usercon); }
};

void registerTestClasses(Registry& r) { r.add<RecordingAds>("RecordingAds"); }

// A negative value leaves the key out of the settings altogether, which is how a fresh install is
// set up; 0 is a real stored value.
struct Stored {
    int showConsent = -1;  // -1: not stored
    int setConsent = -1;
    int comingFromOtherScene = -1;
};

class ConsentTest : public ::testing::Test {
protected:
    // One launch: the stored values, an ad manager, the dialog, and the first frame.
    void launch(Stored s) {
        // Needed although the next line replaces the engine anyway: make_unique would build the
        // new one while the old one was still alive, and the old one's end would then reset the
        // state the new one had just set up.
        t.reset();  // one engine at a time: each resets the class-wide state
        t = std::make_unique<test::TestEngine>(registerTestClasses);
        auto set = [&](const char* key, int v) {
            if (v >= 0) (*t)->settings().setInt(key, v);
        };
        set("showConsent", s.showConsent);
        set("setConsent", s.setConsent);
        set("Coming_From_OtherScene", s.comingFromOtherScene);
        // Added before the dialog's first frame, because a stored answer starts the networks in
        // that frame and needs a manager to call.
        ads = &(*t)->createObject("Ads").addComponent<RecordingAds>();
        t->load(R"({"objects": [
            {"name": "Consent", "components": [{"type": "ConsentScript", "PrivacyPolicy": "https://example.test/privacy",
             "dialog": "Consent/Dialog"}], "children": [{"name": "Dialog", "active": true}]}]})");
        dialog = (*t)->find("Consent")->findChild("Dialog");
        // Read before the first frame, so a test can tell whether the dialog script touched the
        // object or left it as loaded.
        dialogWasActive = dialog->activeSelf();
        // Drops whatever setting up and loading logged, so lines() begins with the dialog's first
        // frame.
        t->log().clear();
        t->frames(1);
    }
    ConsentScript& consent() { return *(*t)->findObjectOfType<ConsentScript>(); }
    Settings& settings() { return (*t)->settings(); }
    float timeScale() { return (*t)->time().timeScale(); }
    std::vector<std::string> lines() { return t->log().messages(); }

    // Owns the objects that the two pointers below refer to, so those are valid only until the
    // next launch.
    std::unique_ptr<test::TestEngine> t;
    RecordingAds* ads = nullptr;
    GameObject* dialog = nullptr;
    bool dialogWasActive = false;
};

}  // namespace

TEST_F(ConsentTest, AFreshInstallAsksWithTheGameFrozenAndStartsNoNetwork) {
    launch({});
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(lines(), std::vector<std::string>{"Initailizing start called..."});
    EXPECT_TRUE(ads->initialized.empty());
}

TEST_F(ConsentTest, AStoredAnswerStartsTheNetworksAtOnceWithOnlyOneCountingAsConsent) {
    struct Case {
        int setConsent;
        bool initializedWith;
        const char* line;
        bool getuserconsent;
    };
    // The value 5 separates two readings of the same key: the networks get consent only for
    // exactly 1, while getuserconsent is true for anything other than 0.
    for (Case c : {Case{1, true, "Consent Given as True", true}, Case{0, false, "Consent Given as False", false},
                   Case{5, false, "Consent Given as False", true}}) {
        launch({1, c.setConsent, -1});
        EXPECT_EQ(timeScale(), 1) << c.setConsent;
        EXPECT_FALSE(dialog->activeSelf()) << c.setConsent;
        EXPECT_EQ(ads->initialized, std::vector<bool>{c.initializedWith}) << c.setConsent;
        EXPECT_EQ(lines(), (std::vector<std::string>{c.line, "Initailizing start called..."})) << c.setConsent;
        EXPECT_EQ(ConsentScript::getuserconsent(settings()), c.getuserconsent) << c.setConsent;
    }
}

TEST_F(ConsentTest, ComingFromAnotherSceneSkipsTheStepOnceButStillSetsTheTimeScale) {
    // The flag skips the question and the network start, so neither the dialog nor the log
    // changes, but the time scale is still set to 0. The flag is then written back to 0, which
    // limits the skip to one time.
    launch({0, 0, 1});
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(dialog->activeSelf(), dialogWasActive);
    EXPECT_TRUE(ads->initialized.empty());
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(settings().getInt("Coming_From_OtherScene", -1), 0);
}

TEST_F(ConsentTest, TheAnswerButtonsStoreTheAnswerUnfreezeAndStartTheNetworks) {
    struct Case {
        void (ConsentScript::*press)();
        int showConsent;
        int setConsent;
        bool consent;
        const char* line;
    };
    // Decline gives the same lack of consent as No but stores showConsent as 0, and that is what
    // makes the next launch ask again.
    for (Case c : {Case{&ConsentScript::Yes, 1, 1, true, "Consent: Yes pressed Consent Given 1"},
                   Case{&ConsentScript::No, 1, 0, false, "Consent: No pressed Consent Given 0"},
                   Case{&ConsentScript::Decline, 0, 0, false, "Consent: Decline pressed Consent Given 0"}}) {
        launch({});
        (consent().*c.press)();
        EXPECT_FALSE(dialog->activeSelf()) << c.line;
        EXPECT_EQ(timeScale(), 1) << c.line;
        EXPECT_EQ(settings().getInt("showConsent", 0), c.showConsent) << c.line;
        EXPECT_EQ(settings().getInt("setConsent", -1), c.setConsent) << c.line;
        EXPECT_EQ(ads->initialized, std::vector<bool>{c.consent}) << c.line;
        EXPECT_EQ(t->log().count(c.line), 1) << c.line;
    }
}

TEST_F(ConsentTest, DeclineAsksAgainAtTheNextLaunchAndYesIsRememberedForGood) {
    launch({});
    consent().Decline();
    // Copied out before the next launch, which destroys this engine and its settings; passing the
    // values on by hand stands for the saved data.
    Stored after{settings().getInt("showConsent", -1), settings().getInt("setConsent", -1), -1};
    launch(after);
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(timeScale(), 0);
    consent().Yes();
    after = {settings().getInt("showConsent", -1), settings().getInt("setConsent", -1), -1};
    launch(after);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(ads->initialized, std::vector<bool>{true});
}

TEST_F(ConsentTest, DeclineHoldsForTheRestOfTheRunWithoutConsent) {
    launch({});
    consent().Decline();
    // The menu opens again in the same run: no question, no freeze, the ads without consent.
    (*t)->destroy(*(*t)->find("Consent"));
    // Lets the destroyed object go before another of the same name is loaded, so that
    // find("Consent") below returns the new one.
    t->frames(1);
    t->load(R"({"objects": [{"name": "Consent", "components": [{"type": "ConsentScript", "dialog": "Consent/Dialog"}],
        "children": [{"name": "Dialog", "active": true}]}]})");
    t->frames(1);
    EXPECT_FALSE((*t)->find("Consent")->findChild("Dialog")->activeSelf());
    EXPECT_EQ(timeScale(), 1);
    // The first entry comes from pressing Decline and the second from the reopened menu. The
    // engine was not restarted, so the answer is remembered within the run even though showConsent
    // is stored as 0.
    EXPECT_EQ(ads->initialized, (std::vector<bool>{false, false}));
    EXPECT_EQ(t->log().count("Consent Given as False"), 1);
}

TEST_F(ConsentTest, ThePrivacyPageCountsAsAnsweredAtTheNextLaunchOnly) {
    launch({});
    consent().openPrivacyPolicy();
    EXPECT_EQ(t->platform().openedAddresses(), std::vector<std::string>{"https://example.test/privacy"});
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(dialog->activeSelf());
    consent().ShowConsentDialog();
    EXPECT_TRUE(dialog->activeSelf());
    // The arguments are read before launch() runs, so they still come from the old engine's
    // settings. Opening the page stored an answer without consent, and the networks now start with
    // false.
    launch({settings().getInt("showConsent", -1), settings().getInt("setConsent", -1), -1});
    EXPECT_EQ(ads->initialized, std::vector<bool>{false});
    EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(ConsentTest, QuittingClearsTheSkipFlag) {
    launch({1, 1, -1});
    settings().setInt("Coming_From_OtherScene", 1);
    (*t)->shutdown();
    // The fallback of -1 tells a key set to 0 from a missing one; the settings can still be read
    // after shutdown.
    EXPECT_EQ(settings().getInt("Coming_From_OtherScene", -1), 0);
}

TEST_F(ConsentTest, WithoutAnAdManagerAStoredAnswerStartsNothingAndDoesNotFail) {
    // Built by hand because launch() always adds a manager. The scene names no dialog either, and
    // the stored answer is still reported in the log.
    t = std::make_unique<test::TestEngine>(registerTestClasses);
    (*t)->settings().setInt("showConsent", 1);
    (*t)->settings().setInt("setConsent", 1);
    t->load(R"({"objects": [{"name": "Consent", "components": [{"type": "ConsentScript"}]}]})");
    t->frames(1);
    EXPECT_EQ(t->log().count("Consent Given as True"), 1);
}
