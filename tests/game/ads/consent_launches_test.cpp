// The consent question across two launches of the game on one data folder: the first launch asks
// before anything else, and each answer is stored and honoured when the game starts again.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"

namespace {

using ConsentLaunches = md::test::FolderTest;

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(ConsentLaunches, EachAnswerIsStoredAndHonouredAtTheNextLaunch) {
    struct Case {
        const char* button;
        const char* secondLaunch;  // what the second launch logs about consent
        bool askedAgain;
    };
    for (const Case& c :
         {Case{"ConsentYes", "Consent Given as True", false}, Case{"ConsentNo", "Consent Given as False", false},
          Case{"ConsentDecline", "Initailizing start called...", true}}) {
        SCOPED_TRACE(c.button);
        std::string data = (dir / c.button).string();
        auto launch = [&](const std::string& timeline) {
            std::string file = write(std::string(c.button) + ".txt", timeline);
            return md::test::runGame({"--headless", "--seed", "1", "--data-dir", data, "--input", file});
        };
        md::test::GameRun first = launch(std::string("0.5 click ") + c.button + "\n1 quit\n");
        ASSERT_EQ(first.status, 0) << first.output;
        // The question opens at start-up with no network started; the answer starts them.
        size_t asked = first.output.find("Initailizing start called...");
        ASSERT_NE(asked, std::string::npos) << first.output;
        EXPECT_EQ(first.output.rfind("FromAds", asked), std::string::npos) << first.output;
        EXPECT_EQ(countOf(first.output, "FromAds"), 1) << first.output;

        // The second launch: a stored answer starts the networks at once; a declined question
        // is asked again, and the buttons are there to answer it.
        md::test::GameRun second = launch(c.askedAgain ? "0.5 click ConsentNo\n1 quit\n" : "1 quit\n");
        ASSERT_EQ(second.status, 0) << second.output;
        EXPECT_EQ(countOf(second.output, "Consent Given as"), c.askedAgain ? 0 : 1) << second.output;
        EXPECT_NE(second.output.find(c.secondLaunch), std::string::npos) << second.output;
        EXPECT_EQ(countOf(second.output, "FromAds"), 1) << second.output;
    }
}
