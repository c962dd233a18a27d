// The whole game in one run, as a player plays it: from the first scene on a fresh data folder,
// through the consent question, the splash, the choice of controls and the menus, every level won
// in order, to the main menu that says the story is over. The timeline is composed here from the
// menus' part (tests/playthroughs/whole-game/menus.timeline) and the ten recorded wins
// (Level-N-win.timeline), so a re-recorded win is played as it stands, with no file to regenerate.
// Each win plays in a section that counts from its level's start and starts the level as a direct
// run with the win's seed does; every level must then end exactly as its direct run ends, to the
// stored best time.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/math/random.h"
#include "tests/support/database_rows.h"
#include "tests/support/dumped_state.h"
#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const fs::path kPlaythroughs = fs::path(MD_TEST_FIXTURES).parent_path() / "playthroughs";

// The loading interstitial covers the level's start and closes itself 6 s after it shows; so
// does the complete panel's. A recorded win's first press must come after it.
constexpr double kInterstitialSeconds = 6.5;
// The most a section waits for its scene: a level loads 7 s after its button, the menu 5 s after Next.
constexpr double kLoadAllowance = 15;

std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A recorded win, read for its part in the whole game.
struct Win {
    std::string scene;
    int level = 0;
    std::string seed = "1";
    int stars = 0;
    std::vector<std::string> events;  // its event lines as written, without the quit
    double quitAt = 0;                // the quit's time, or the last event's
    std::vector<std::string> held;    // "key up W", "release RaceBtn": what it holds at its quit
};

// The event line's time and words, or no words for a comment or an empty line.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Reads tests/playthroughs/<scene>-win.timeline; a problem goes to `problem`.
Win readWin(const std::string& scene, std::string& problem) {
    Win w;
    w.scene = scene;
    w.level = std::atoi(scene.c_str() + std::string("Level-").size());
    const std::string file = scene + "-win.timeline";
    std::istringstream lines(readText(kPlaythroughs / file));
    static const std::regex seed(R"(^#\s*seed:\s*(\d+)\s*$)"), win(R"(^#\s*expect:\s*win\s+([123])\s*$)");
    std::vector<std::string> keys, fingers;
    std::smatch m;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (std::regex_match(line, m, seed)) w.seed = m[1];
        if (std::regex_match(line, m, win)) w.stars = std::stoi(m[1]);
        std::vector<std::string> e = words(line);
        if (e.size() < 2) continue;
        const double at = std::stod(e[0]);
        if (e[1] == "quit") {
            w.quitAt = at;
            continue;
        }
        w.quitAt = std::max(w.quitAt, at);
        w.events.push_back(line);
        const bool pointer = e[1] == "click" || e[1] == "press" || e[1] == "drag" || e[1] == "release";
        if (pointer && at < kInterstitialSeconds && problem.empty())
            problem =
                file + ":" + std::to_string(number) + ": a press before the loading interstitial has closed itself";
        // What is held at the quit: keys down and not up, presses not released.
        auto track = [](std::vector<std::string>& list, const std::string& name, bool down) {
            auto it = std::find(list.begin(), list.end(), name);
            if (down && it == list.end()) list.push_back(name);
            if (!down && it != list.end()) list.erase(it);
        };
        if (e[1] == "key" && e.size() > 3) track(keys, e[3], e[2] == "down");
        if ((e[1] == "press" || e[1] == "release") && e.size() > 2) track(fingers, e[2], e[1] == "press");
    }
    if (w.stars == 0 && problem.empty()) problem = file + ": no \"# expect: win N\" line";
    for (const std::string& k : keys) w.held.push_back("key up " + k);
    for (const std::string& f : fingers) w.held.push_back("release " + f);
    return w;
}

// The whole game's timeline: the menus' part with each "play Level-N" line replaced by that win.
struct WholeGame {
    std::string timeline;
    std::vector<Win> wins;
    double seconds = 0;  // a limit for the run: every section's events and its load
    std::string problem;
};

WholeGame compose() {
    WholeGame g;
    std::istringstream lines(readText(kPlaythroughs / "whole-game" / "menus.timeline"));
    std::ostringstream out;
    static const std::regex play(R"(^play\s+(Level-\d+)\s*$)");
    double sectionEnd = 0;
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> e = words(line);
        if (std::regex_match(line, m, play)) {
            Win w = readWin(m[1], g.problem);
            g.seconds += sectionEnd + kLoadAllowance;
            out << "scene " << w.scene << " seed " << w.seed << "    # " << w.scene << "-win.timeline\n";
            for (const std::string& event : w.events) out << event << "\n";
            for (const std::string& held : w.held) out << w.quitAt << " " << held << "\n";
            out << w.quitAt + kInterstitialSeconds << " click Next\n";
            sectionEnd = w.quitAt + kInterstitialSeconds;
            g.wins.push_back(w);
            continue;
        }
        if (!e.empty() && e[0] == "scene") {
            g.seconds += sectionEnd + kLoadAllowance;
            sectionEnd = 0;
        } else if (e.size() >= 2) {
            sectionEnd = std::max(sectionEnd, std::stod(e[0]));
        }
        out << line << "\n";
    }
    g.seconds += sectionEnd + kLoadAllowance;
    g.timeline = out.str();
    return g;
}

std::map<std::string, std::string> storedSettings(const fs::path& data) {
    std::map<std::string, std::string> out;
    for (auto& row : md::test::databaseRows(data / "settings.db", "SELECT key, value FROM settings"))
        out[row[0]] = row[1];
    return out;
}

std::vector<std::string> completedEvents(const fs::path& data) {
    return md::test::databaseColumn(data / "analytics.db",
                                    "SELECT value FROM events WHERE name = 'LevelProgression' AND param = 'Completed'");
}

// "seed ..." and "clock ..." of each recorded level run's replay, by level name: what the level
// found as it started.
std::map<std::string, std::string> replayStarts(const fs::path& data) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(data / "replays")) {
        std::istringstream lines(readText(entry.path()));
        std::string level, start;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("level ")) level = words(line)[1];
            if (line.starts_with("seed ") || line.starts_with("clock ")) start += (start.empty() ? "" : ", ") + line;
        }
        out[level] = start;
    }
    return out;
}

// The best time a direct run of the win stores, as a run with --scene plays it.
std::string directBestTime(const fs::path& data, const Win& w) {
    fs::create_directories(data);
    sqlite3* db = nullptr;
    sqlite3_open((data / "settings.db").c_str(), &db);
    const std::string sql =
        "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
        "INSERT INTO settings VALUES('LevelsUnlocked', 'int', " +
        std::to_string(w.level) + ");";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    md::test::GameRun run =
        md::test::runGame({"--headless", "--scene", w.scene, "--seed", w.seed, "--data-dir", data.string(), "--input",
                           (kPlaythroughs / (w.scene + "-win.timeline")).string()});
    if (run.status != 0) return "(the direct run failed: " + run.output + ")";
    return storedSettings(data)["LevelBestTime" + std::to_string(w.level)];
}

using md::test::dumpedShown;

using WholeGameRun = md::test::FolderTest;

}  // namespace

TEST_F(WholeGameRun, EveryLevelIsWonThroughTheMenusExactlyAsItsDirectRunWinsIt) {
    WholeGame game = compose();
    ASSERT_TRUE(game.problem.empty()) << game.problem;
    ASSERT_EQ(game.wins.size(), 10u) << "menus.timeline plays every level once";
    const std::string timeline = write("whole-game.timeline", game.timeline);

    // The direct runs, for their best times, beside the whole game's run.
    auto direct = std::async(std::launch::async, [&] {
        std::vector<std::string> times;
        for (const Win& w : game.wins) times.push_back(directBestTime(dir / ("direct-" + w.scene), w));
        return times;
    });
    const fs::path data = dir / "data";
    std::ostringstream seconds;
    seconds << std::ceil(game.seconds);
    md::test::GameRun run =
        md::test::runGame({"--headless", "--seed", "5", "--data-dir", data.string(), "--input", timeline, "--dump",
                           (dir / "end.json").string(), "--seconds", seconds.str()});
    const std::vector<std::string> directTimes = direct.get();
    ASSERT_EQ(run.status, 0) << run.output;
    // Kept on a failure, to play it by hand: missiondrive --headless --seed 5 --input FILE.
    const std::string timelineNote = "the whole game's timeline:\n" + game.timeline;

    std::map<std::string, std::string> stored = storedSettings(data);
    EXPECT_EQ(stored["LevelsUnlocked"], "11") << timelineNote;
    std::map<std::string, std::string> starts = replayStarts(data);
    std::vector<std::string> completed;
    for (size_t i = 0; i < game.wins.size(); ++i) {
        const Win& w = game.wins[i];
        SCOPED_TRACE(w.scene);
        const std::string n = std::to_string(w.level);
        completed.push_back("Level" + n);
        EXPECT_EQ(stored["LevelStars" + n], std::to_string(w.stars));
        EXPECT_EQ(stored["LevelBestTime" + n], directTimes[i]) << "the level played otherwise than its direct run";
        // The level's start as a direct run has it: the first draw of a source seeded with the
        // win's seed, the clocks and the fixed step at zero.
        md::Random source(std::stoull(w.seed));
        EXPECT_EQ(starts[w.scene], "seed " + std::to_string(source.nextBits()) + ", clock 0 0 0 1");
    }
    EXPECT_EQ(completedEvents(data), completed);

    std::ifstream in(dir / "end.json");
    json end = json::parse(in);
    EXPECT_EQ(end["scene"], "1-Menu");
    EXPECT_TRUE(dumpedShown(end, "MenuCanvas/MainMenu/StoryOver/Text")) << "the main menu says the story is over";
}
