// Replays: every level run is recorded in the data folder's replays/, and playing the recording
// (from the command line, or "Watch replay" on the complete panel) drives the same run again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/replay_file.h"
#include "app/replay_recorder.h"
#include "tests/support/dumped_state.h"
#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> replaysIn(const fs::path& data) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(data / "replays", ec)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Every dumped object but the replay mark, by path.
std::map<std::string, json> objectsOf(const json& dump) {
    std::map<std::string, json> out;
    for (auto& o : dump["objects"])
        if (o["path"] != "HUD/ReplayMark") out[o["path"].get<std::string>()] = o;
    return out;
}

using md::test::dumpedShown;

class ReplayTest : public md::test::FolderTest {
protected:
    md::test::GameRun play(const fs::path& data, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--seed", "3", "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        md::test::GameRun run = md::test::runGame(args);
        output += run.output;
        return run;
    }
    json dump(const fs::path& p) {
        std::ifstream in(p);
        return json::parse(in);
    }
    // Level-1 won with the on-screen controls, from its own start; returns the replay it left.
    fs::path recordedWin() {
        EXPECT_EQ(play(dir / "a", {"--build-index", "1", "--input", win, "--dump", (dir / "a.json").string()}).status,
                  0)
            << output;
        auto files = replaysIn(dir / "a");
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files[0];
    }

    const std::string win = MD_TEST_FIXTURES "/timelines/level1-win.txt";
    std::string output;
};

}  // namespace

TEST_F(ReplayTest, ARecordedRunReplayedFromTheCommandLineGivesTheSameDump) {
    fs::path replay = recordedWin();
    EXPECT_TRUE(std::regex_match(replay.filename().string(), std::regex(R"(Level-1-\d{8}-\d{6}\.timeline)"))) << replay;
    std::string text = readFile(replay);
    EXPECT_NE(text.find("\nversion 0.1.0\n"), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("\nlevel Level-1 1\n"), std::string::npos);

    ASSERT_EQ(play(dir / "b", {"--replay", replay.string(), "--dump", (dir / "b.json").string()}).status, 0) << output;
    json original = dump(dir / "a.json"), again = dump(dir / "b.json");
    EXPECT_EQ(again["time"], original["time"]);
    EXPECT_EQ(objectsOf(again), objectsOf(original));
    EXPECT_TRUE(dumpedShown(again, "HUD/ReplayMark"));
    EXPECT_FALSE(dumpedShown(original, "HUD/ReplayMark"));
    EXPECT_TRUE(dumpedShown(again, "HUD/Level_Complete"));
    // A replay is not recorded again, and leaves the player's store alone.
    EXPECT_TRUE(replaysIn(dir / "b").empty());
    EXPECT_FALSE(fs::exists(dir / "b" / "settings.db"));
}

TEST_F(ReplayTest, WatchReplayOnTheCompletePanelDrivesTheSameRunAgainAndCountsItOnce) {
    // The win ends at 32 s; the replay of its 32 s runs from there.
    std::string timeline = readFile(win);
    // The finger still on the pedal lifts first: the replay starts as the recorded run did, with
    // nothing held.
    timeline =
        std::regex_replace(timeline, std::regex("32.0  quit"), "31.9 release RaceBtn\n32.0 click WatchReplay\n65 quit");
    std::string watch = write("watch.txt", timeline);
    ASSERT_EQ(play(dir / "a", {"--build-index", "1", "--input", win, "--dump", (dir / "a.json").string()}).status, 0);
    ASSERT_EQ(play(dir / "w", {"--build-index", "1", "--input", watch, "--dump", (dir / "w.json").string()}).status, 0)
        << output;
    json watched = dump(dir / "w.json"), original = dump(dir / "a.json");
    EXPECT_TRUE(dumpedShown(watched, "HUD/ReplayMark"));
    EXPECT_TRUE(dumpedShown(watched, "HUD/Level_Complete"));
    auto car = [](const json& d) {
        const json* o = md::test::dumpedObject(d, "PlayerCar");
        return o ? (*o)["position"] : json();
    };
    // Where the run left the car; the watching run's dump comes a second after the replay's end,
    // while the car settles on its springs.
    EXPECT_EQ(car(watched)[0], car(original)[0]);
    EXPECT_EQ(car(watched)[2], car(original)[2]);
    EXPECT_NEAR(car(watched)[1].get<double>(), car(original)[1].get<double>(), 0.01);
    EXPECT_EQ(replaysIn(dir / "w").size(), 1u);  // the run; not its replay
    // The level was started and completed once, as far as the figures go.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "w" / "analytics.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM events WHERE name = 'LevelProgression'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(ReplayTest, AReplayFromAnotherVersionOrABrokenOneIsRefusedWithItsReason) {
    fs::path replay = recordedWin();
    std::string text = readFile(replay);
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"other version", std::regex_replace(text, std::regex("\nversion 0.1.0\n"), "\nversion 0.0.9\n"),
         "recorded by missiondrive 0.0.9; this is missiondrive 0.1.0"},
        {"not a replay", "0.5 key down W\n", "not a replay"},
        {"unknown level", std::regex_replace(text, std::regex("\nlevel Level-1 1\n"), "\nlevel Level-1 4\n"),
         "the level Level-1 is not at build index 4"},
        {"bad event", text + "20 touch 1 sideways 0 0\n", "unknown touch phase \"sideways\""},
    };
    for (const Case& c : cases) {
        std::string file = write("r.timeline", c.text);
        md::test::GameRun run = play(dir / "b", {"--replay", file});
        EXPECT_EQ(run.status, 2) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << "\n" << run.output;
    }
}

TEST_F(ReplayTest, TheRecorderKeepsTheNewestTwentyAndRecordsOnlyLevels) {
    md::test::TestEngine t;
    auto recorder = std::make_unique<app::ReplayRecorder>(t.engine(), dir / "replays");
    app::ReplayRecorder& r = *recorder;
    t->addSubsystem(std::move(recorder));
    t.load(R"({"objects": []})", "Menu", 0);
    EXPECT_FALSE(r.recording());
    for (int i = 0; i < 22; ++i) {
        t.load(R"({"objects": []})", "Level-1", 1);
        ASSERT_TRUE(r.recording());
        r.beginFrame(1.0f / 60);
        t.frames(1);
    }
    r.finish();
    EXPECT_EQ(replaysIn(dir).size(), 20u);
    // The newest holds its one frame and its end.
    std::string newest = readFile(replaysIn(dir).back());
    EXPECT_NE(newest.find("0 frame 0.01666666753590107"), std::string::npos) << newest;
    EXPECT_NE(newest.find(" end\n"), std::string::npos) << newest;
}
