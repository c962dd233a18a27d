// The executable's options, exit statuses and outputs, run as a separate process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/timeline.h"
#include "tests/support/dumped_state.h"
#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;

using Outcome = md::test::GameRun;
using md::test::runGame;

// Returns the whole file as one string. A file that cannot be opened reads as an empty string,
// which nlohmann::json::parse refuses with an exception, so a missing dump fails its test at the
// parse.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test the `dir` folder and `write` it takes from FolderTest, so that the timelines,
// dumps, logs and saved data of a run all stay inside it.
class ExecutableTest : public md::test::FolderTest {
protected:
    // Puts the options shared by the windowless runs ahead of the test's own. The fixed seed makes
    // runs repeatable, and the data folder lies in the test's folder so that nothing saved by
    // another run is picked up. Cases about the options themselves pass their arguments to runGame
    // without it.
    std::vector<std::string> headless(std::vector<std::string> extra) {
        std::vector<std::string> a = {"--headless", "--data-dir", (dir / "data").string(), "--seed", "3"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
};

}  // namespace

TEST_F(ExecutableTest, ExitStatusesFollowTheKindOfProblem) {
    // One run of the executable: its arguments, the exit status it must end with, and a piece of
    // text that must occur somewhere in its output.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // The first line is valid and the second is not, so the expected "bad.txt:2" also checks that
    // lines are counted from 1.
    std::string badTimeline = write("bad.txt", "0.5 key down W\n1.0 jump\n");
    std::string pointer = write("pointer.txt", "1.0 click Start\n");
    // The first scene starts before the run's first frame: an event of the run's own section is left behind.
    std::string early = write("early.txt", "5 quit\nscene 1-Menu\n1 quit\n");
    // A section waiting for a scene there is no file for would wait out the run and play nothing.
    std::string nowhere = write("nowhere.txt", "1 click Play\nscene Level-1 seed 3\n1 quit\nscene Nowhere\n1 quit\n");
    // Two statuses occur here: 0 for a run or check that succeeds, and 2 for a bad option,
    // timeline, scene or content. For timelines the text names the file and the line at fault: in
    // nowhere.txt "scene Nowhere" is the fourth line, hence "nowhere.txt:4".
    const Case cases[] = {
        {{"--help"}, 0, "usage: missiondrive"},
        {{"--frobnicate"}, 2, "unknown option \"--frobnicate\""},
        {{"--dt", "zero"}, 2, "--dt needs"},
        {{"--seconds"}, 2, "--seconds needs"},
        {headless({"--seconds", "0.5"}), 0, ""},
        {headless({"--build-index", "99", "--seconds", "1"}), 2, "no scene at build index 99"},
        {headless({"--scene", "Nowhere", "--seconds", "1"}), 2, "unknown scene \"Nowhere\""},
        {headless({"--input", badTimeline}), 2, "bad.txt:2: unknown event \"jump\""},
        {headless({"--input", (dir / "missing.txt").string()}), 2, "cannot read the input timeline"},
        {headless({"--input", pointer}), 2, "pointer.txt:1: click Start: there is no UI element named \"Start\""},
        {headless({"--input", early}), 2, "early.txt:1: the scene 1-Menu started before this event's time"},
        {headless({"--input", nowhere, "--seconds", "1"}), 2, "nowhere.txt:4: unknown scene \"Nowhere\""},
        {headless({"--content", MD_TEST_FIXTURES "/broken-content", "--seconds", "1"}), 2,
         "Start.json: line 3, column 17: malformed JSON"},
        {{"--check-content", "--content", MD_TEST_FIXTURES "/broken-content"}, 2, "1 content errors"},
        {{"--check-content"}, 0, "content ok"},
        {{"--check-content", "--content", MD_TEST_FIXTURES "/hudless-content"},
         2,
         "Level-1.json: objects[0].components[0]: object \"Level\": GameManager needs a UIController in the scene"},
    };
    // The checks are EXPECTs, so one failing case still lets the rest run. The output is printed
    // with a failure because it is the only view into the separate process.
    for (const Case& c : cases) {
        Outcome o = runGame(c.args);
        EXPECT_EQ(o.status, c.status) << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << "wanted \"" << c.says << "\" in:\n" << o.output;
    }
}

// Runs the same timeline twice with the seed from `headless` and compares what the two runs wrote.
// The quit event sets the length of the run, as no --seconds is given.
TEST_F(ExecutableTest, TheTimelinesQuitEndsTheRunAndTheSameSeedRepeatsTheRunByteForByte) {
    // The first run's consent question holds game time still until it is answered.
    std::string timeline = write(
        "t.txt", "# a comment\n0.25 click ConsentNo\n0.5 key down W\n1.0 key up W  # trailing comment\n2.0 quit\n");
    for (const char* name : {"a", "b"}) {
        // Both runs must begin with no saved data. Otherwise the second would start from what the
        // first left behind, and the two would not be the same run.
        fs::remove_all(dir / "data");
        // The dump and the log go beside the data folder, not into it, so that the files of run
        // "a" outlive the removal before run "b".
        Outcome o = runGame(headless({"--input", timeline, "--dump", (dir / (std::string(name) + ".json")).string(),
                                      "--log", (dir / (std::string(name) + ".log")).string()}));
        ASSERT_EQ(o.status, 0) << o.output;
    }
    // Equality of the raw text holds only while neither file contains anything that differs from
    // run to run, such as the clock time or a process number.
    EXPECT_EQ(readFile(dir / "a.json"), readFile(dir / "b.json"));
    EXPECT_EQ(readFile(dir / "a.log"), readFile(dir / "b.log"));
    auto dump = nlohmann::json::parse(readFile(dir / "a.json"));
    // Timeline times go on while the consent question holds game time still. The question is
    // answered at 0.25 and the run quits at 2.0, so the game clock shows 2.0 - 0.25 = 1.75, give
    // or take a frame or so.
    EXPECT_NEAR(dump["time"].get<double>(), 1.75, 0.02);
    EXPECT_TRUE(fs::exists(dir / "data" / "log.txt"));
    EXPECT_TRUE(fs::exists(dir / "data" / "settings.db"));
    // Each log line is a time with exactly three decimals, a level and the message. regex_match
    // has to cover the entire line, so a message that broke over two lines would fail on its
    // second one.
    std::regex line(R"(^\d+\.\d{3} (debug|info|warning|error) .*)");
    std::istringstream lines(readFile(dir / "a.log"));
    for (std::string l; std::getline(lines, l);) EXPECT_TRUE(std::regex_match(l, line)) << l;
}

// The indices below are positions after sorting by time, not lines of the text: the tilt at 4.0 is
// written after the release at 5.0 but comes out as event 4, with the release as event 5.
TEST(Timeline, ParsesEveryEventKindAndKeepsEqualTimesInFileOrder) {
    app::Timeline t = app::parseTimeline(
        "0.5 key down W\n2 key up W\n3 click Start\n3.5 press HUD/RaceBtn\n5.0 release HUD/RaceBtn\n"
        "4.0 tilt 0.2 0 -0.9\n6 screenshot out/a.png\n7 focus lost\n8 focus gained\n9 quit\n",
        "t.txt");
    ASSERT_TRUE(t.error.empty()) << t.error;
    // This has to stop the test when it fails, since the checks after it index into the vector and
    // would read past its end if events were missing.
    ASSERT_EQ(t.events.size(), 10u);
    EXPECT_EQ(t.events[7].kind, app::TimelineEvent::Kind::FocusLost);
    EXPECT_EQ(t.events[8].kind, app::TimelineEvent::Kind::FocusGained);
    EXPECT_EQ(t.events[0].key, md::Key::W);
    EXPECT_EQ(t.events[4].kind, app::TimelineEvent::Kind::Tilt);  // 4.0 sorts before 5.0
    EXPECT_FLOAT_EQ(t.events[4].tilt.z, -0.9f);
    EXPECT_EQ(t.events[3].element, "HUD/RaceBtn");
}

// A quoted name may hold spaces and a #, and is stored without its quotes; a # outside the quotes
// still starts a comment, as on the second line. The last drag shows that a duration of 0 is
// accepted, while a negative one is refused in the error cases further down.
TEST(Timeline, ReadsDragsAndNamesInDoubleQuotes) {
    app::Timeline t = app::parseTimeline(
        "1 drag SteeringWheel/Grip 100 -20.5 0.5\n2 click \"Play Again\"  # a button with a space\n"
        "3 press \"Menu/Level #2\"\n4 drag \"Big Wheel\" 0 0 0\n",
        "t.txt");
    ASSERT_TRUE(t.error.empty()) << t.error;
    ASSERT_EQ(t.events.size(), 4u);
    EXPECT_EQ(t.events[0].kind, app::TimelineEvent::Kind::Drag);
    EXPECT_EQ(t.events[0].element, "SteeringWheel/Grip");
    EXPECT_FLOAT_EQ(t.events[0].drag.x, 100);
    EXPECT_FLOAT_EQ(t.events[0].drag.y, -20.5f);
    EXPECT_DOUBLE_EQ(t.events[0].dragSeconds, 0.5);
    EXPECT_EQ(t.events[1].element, "Play Again");
    EXPECT_EQ(t.events[2].element, "Menu/Level #2") << "a # inside quotes is part of the name";
    EXPECT_EQ(t.events[3].element, "Big Wheel");
}

// Lines ahead of the first `scene` line belong to section 0, so two scene lines make three
// sections. A scene line may be indented, and its seed is optional.
TEST(Timeline, SceneLinesStartSectionsWhoseTimesCountFromTheirScenesStart) {
    app::Timeline t = app::parseTimeline(
        "9 quit\n1 click ConsentYes\nscene Level-2 seed 7  # a level reached through the menus\n2 key down W\n"
        "0.5 click Start\n  scene 1-Menu\n3 click Level3\n",
        "t.txt");
    ASSERT_TRUE(t.error.empty()) << t.error;
    ASSERT_EQ(t.sections.size(), 3u);
    EXPECT_EQ(t.sections[1].scene, "Level-2");
    EXPECT_EQ(t.sections[1].seed, 7u);
    // The section remembers the line it was opened on, counted from 1; an unknown scene can then
    // be reported with its place in the file.
    EXPECT_EQ(t.sections[1].line, 3);
    EXPECT_EQ(t.sections[2].scene, "1-Menu");
    EXPECT_FALSE(t.sections[2].seed);
    // In order by section, then by time within each: a later section's early times stay after.
    std::vector<std::pair<size_t, double>> order;
    for (const auto& e : t.events) order.emplace_back(e.section, e.time);
    // Sorted by time alone, the 0.5 of section 1 would come first and the 9 of section 0 last.
    // With the section compared first, section 0 gives 1 then 9, section 1 gives 0.5 then 2, and
    // section 2 ends the list with its 3.
    const std::vector<std::pair<size_t, double>> expected = {{0, 1}, {0, 9}, {1, 0.5}, {1, 2}, {2, 3}};
    EXPECT_EQ(order, expected);
}

TEST(Timeline, ReportsTheLineAndWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"x key down W", "t.txt:1: expected a time in seconds"},
        {"1 key sideways W", "t.txt:1: expected \"key down NAME\""},
        {"1 key down Hyper", "t.txt:1: unknown key \"Hyper\""},
        {"\n\n1 tilt 0 0", "t.txt:3: expected \"tilt X Y Z\""},
        {"1 tilt 1e40 0 0", "t.txt:1: expected \"tilt X Y Z\" in g, each between -16 and 16"},
        {"1 quit now", "t.txt:1: unexpected \"now\""},
        {"1 focus away", "t.txt:1: expected \"focus lost\" or \"focus gained\""},
        {"-1 quit", "t.txt:1: expected a time in seconds"},
        {"1 click \"Play Again", "t.txt:1: a name in double quotes needs its closing quote"},
        {"1 click \"\"", "t.txt:1: expected a name between the double quotes"},
        {"1 drag Wheel 100 0", "t.txt:1: expected \"drag NAME DX DY SECONDS\""},
        {"1 drag Wheel 100 0 -1", "t.txt:1: expected \"drag NAME DX DY SECONDS\""},
        {"1 drag Wheel 1e9 0 1", "t.txt:1: expected \"drag NAME DX DY SECONDS\""},
        {"scene", "t.txt:1: expected \"scene NAME\" or \"scene NAME seed N\""},
        {"scene Level-1 seed -3", "t.txt:1: expected \"scene NAME seed N\" with a whole number N from 0"},
        {"scene Level-1 seed 1.5", "t.txt:1: expected \"scene NAME seed N\" with a whole number N from 0"},
        {"scene Level-1 sowing 1", "t.txt:1: expected \"scene NAME seed N\" with a whole number N from 0"},
        {"scene Level-1 seed 1 now", "t.txt:1: unexpected \"now\""},
    };
    for (auto [text, expected] : cases) {
        app::Timeline t = app::parseTimeline(text, "t.txt");
        // rfind with position 0 can match only at the very start, which makes this a prefix test:
        // the message may go on after the expected words but must open with the file and line.
        EXPECT_EQ(t.error.rfind(expected, 0), 0u) << t.error;
    }
}

namespace {

using md::test::dumpedComponent;

}  // namespace

TEST_F(ExecutableTest, ATimelineSteersLevel1ByDraggingTheWheel) {
    // Past the narration and the five instruction pages, to the wheel; quit just before the drag
    // arrives: the finger still holds the wheel, about 40 degrees round.
    std::string timeline = write("wheel.txt",
                                 "9.5 click Start\n10.0 click NextPage\n10.2 click NextPage\n10.4 click NextPage\n"
                                 "10.6 click NextPage\n10.8 click NextPage\n12.0 click WheelSwitch\n"
                                 "12.5 drag SteeringWheel/Grip 100 0 0.5\n12.95 quit\n");
    std::string dumpFile = (dir / "wheel.json").string();
    Outcome o = runGame(headless({"--scene", "Level-1", "--input", timeline, "--dump", dumpFile}));
    ASSERT_EQ(o.status, 0) << o.output;
    nlohmann::json wheel =
        dumpedComponent(nlohmann::json::parse(readFile(dumpFile)), "HUD/InGame/SteeringWheel", "SteeringWheel");
    // A component that is not in the dump comes back as null. Stopping here reports that plainly,
    // where get<float>() below would throw a type error.
    ASSERT_FALSE(wheel.is_null());
    EXPECT_EQ(wheel["held"], true);
    // The drag goes 100 to the right, and a turn to the right reads as a positive value. The bound
    // is loose because the quit cuts the drag off after 0.45 of its 0.5 seconds.
    EXPECT_GT(wheel["value"].get<float>(), 0.15f) << "turned right";
}

TEST_F(ExecutableTest, TheUiDemoIsDrivenByATimelineThroughTheHitTest) {
    // The fade image covers the screen while it fades out (0-2 s), so the first click is lost;
    // the secret button lies under a cover and is never pressed.
    std::string common =
        "1.0 click ShowPanel\n2.5 click ShowPanel\n3.0 click SecretButton\n3.5 press GasPedal\n3.5 press Wheel\n"
        "4.0 tilt 0.2 0 -0.9\n";
    // The two runs share all their events up to 4.0 and differ in the ending: one quits with the
    // pedal and the wheel still pressed, the other releases both first.
    struct Case {
        const char* end;
        bool pedalHeld;
    };
    for (Case c : {Case{"4.5 quit\n", true}, Case{"4.0 release GasPedal\n4.0 release Wheel\n4.5 quit\n", false}}) {
        std::string timeline = write("ui.txt", common + c.end);
        std::string dumpFile = (dir / "ui.json").string();
        Outcome o = runGame(headless({"--scene", "UI-Demo", "--input", timeline, "--dump", dumpFile}));
        ASSERT_EQ(o.status, 0) << o.output;
        auto dump = nlohmann::json::parse(readFile(dumpFile));
        // Set by the click at 2.5, after the fade has ended.
        EXPECT_EQ(dumpedComponent(dump, "DemoCanvas/Status", "Text")["text"], "panel shown");
        EXPECT_EQ(dumpedComponent(dump, "DemoCanvas/FadeImage", "Image")["opacity"], 0);
        EXPECT_EQ(dumpedComponent(dump, "DemoCanvas/Panel/Panel_Anim", "PanelTween")["opened"], true);
        // Still interactable, so it is the cover and not a disabled button that keeps the click at
        // 3.0 away from it.
        EXPECT_EQ(dumpedComponent(dump, "DemoCanvas/SecretButton", "Button")["interactable"], true);
        nlohmann::json pedal = dumpedComponent(dump, "DemoCanvas/GasPedal", "AxisTouchButton");
        EXPECT_EQ(pedal["pressed"], c.pedalHeld);
        EXPECT_EQ(pedal["axis"], c.pedalHeld ? 1 : 0);
        // The wheel was pressed at the same time as the pedal, so this also checks that two
        // presses can be held at once, and that each release lets go of its own element.
        EXPECT_EQ(dumpedComponent(dump, "DemoCanvas/Wheel", "SteeringWheel")["held"], c.pedalHeld);
        // The button's script operation showed the badge.
        EXPECT_TRUE(md::test::dumpedShown(dump, "DemoCanvas/Badge"));
    }
}

// These timelines parse without error and fail only when the event's turn comes to be played. The
// three cases are told apart by their text: no such element, a release without a press, and an
// object that exists but is not a usable UI element.
TEST_F(ExecutableTest, APointerEventThatCannotBePlayedStopsTheRunWithItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"0.5 click ShowPanel\n1.0 click Nowhere\n2.0 quit\n",
         "ui.txt:2: click Nowhere: there is no UI element named \"Nowhere\" in the scene"},
        {"1.0 release GasPedal\n", "ui.txt:1: release GasPedal: it was not pressed by an earlier \"press\""},
        {"1.0 press Activator\n",
         "ui.txt:1: press Activator: \"Activator\" is not a UI element under an enabled canvas"},
    };
    for (auto [text, says] : cases) {
        // The texts with a lone event have no quit, and no --seconds is given, so the error itself
        // is what has to end those runs.
        Outcome o = runGame(headless({"--scene", "UI-Demo", "--input", write("ui.txt", text)}));
        EXPECT_EQ(o.status, 2) << o.output;
        EXPECT_NE(o.output.find(says), std::string::npos) << "wanted \"" << says << "\" in:\n" << o.output;
    }
    // A hidden element is no error: the pointer goes down where it would be, and hits what is there.
    Outcome o = runGame(headless({"--scene", "UI-Demo", "--input", write("ui.txt", "2.5 click Badge\n3 quit\n")}));
    EXPECT_EQ(o.status, 0) << o.output;
    // The click is played all the same, but the output must say that the element was hidden, so
    // that a click without effect can be explained.
    EXPECT_NE(o.output.find("\"DemoCanvas/Badge\" is hidden"), std::string::npos) << o.output;
}
