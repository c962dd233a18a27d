// Every recorded playthrough in tests/playthroughs/ played through the executable, headless, as a
// player would: only the inputs a player has (keys, on-screen presses, tilt). Each timeline says
// in its opening comments which level it plays and how it must end:
//   # scene: Level-3
//   # expect: win 2                    the complete panel with two stars
//   # expect: fail You Are In a Fire   the fail panel with that cause
//   # seed: 7                          (optional; 1 when absent)
// A win must also raise "LevelsUnlocked" (the run starts with the level just unlocked) and leave
// the analytics "Completed" event; a loss must leave the unlock and the events of a win alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/database_rows.h"
#include "tests/support/dumped_state.h"
#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Makes one test case out of each timeline file. While the suite is being registered, before any
// test runs, allPlaythroughs() reads the headers into Playthrough values. For each value, play()
// seeds the settings store, runs the executable and parses the state dump it leaves. The test then
// compares the header with the panels in that dump and with rows of the run's two databases.
// shown() and text() read the dump, so play() has to come first.
const fs::path kPlaythroughs = fs::path(MD_TEST_FIXTURES).parent_path() / "playthroughs";

struct Playthrough {
    std::string file;  // name in tests/playthroughs
    std::string scene;
    bool win = false;
    int stars = 0;
    std::string cause;
    std::string seed = "1";
    // Kept as text because headers are read during registration, where no test is running to fail;
    // the test asserts that it is empty.
    std::string problem;  // a header that cannot be read
};

// Googletest finds this by argument-dependent lookup; without it, a failing case would print its
// parameter as raw bytes.
void PrintTo(const Playthrough& p, std::ostream* os) { *os << p.file; }

// Each pattern must match a whole line. Comment lines that match none are skipped, and a repeated
// scene or seed line replaces the earlier one.
Playthrough readHeader(const fs::path& path) {
    Playthrough p;
    p.file = path.filename().string();
    std::ifstream in(path);
    static const std::regex scene(R"(^#\s*scene:\s*(\S+)\s*$)");
    static const std::regex win(R"(^#\s*expect:\s*win\s+([123])\s*$)");
    // The lazy group leaves trailing blanks to \s*, so they stay out of the cause, which is later
    // compared exactly with the panel's text.
    static const std::regex fail(R"(^#\s*expect:\s*fail\s+(.+?)\s*$)");
    static const std::regex seed(R"(^#\s*seed:\s*(\d+)\s*$)");
    std::string line;
    std::smatch m;
    bool expectation = false;
    // The header ends at the first line that does not start with "#", a blank one included;
    // settings below that are not read.
    while (std::getline(in, line) && line.starts_with("#")) {
        if (std::regex_match(line, m, scene)) {
            p.scene = m[1];
        } else if (std::regex_match(line, m, win)) {
            p.win = expectation = true;
            // The pattern admits only 1, 2 or 3, so stoi cannot throw here.
            p.stars = std::stoi(m[1]);
        } else if (std::regex_match(line, m, fail)) {
            expectation = true;
            p.cause = m[1];
        } else if (std::regex_match(line, m, seed)) {
            p.seed = m[1];
        }
    }
    if (p.scene.empty() || !expectation) p.problem = "no \"# scene:\" or \"# expect:\" line before the first event";
    return p;
}

std::vector<Playthrough> allPlaythroughs() {
    std::vector<Playthrough> out;
    // directory_iterator throws on a folder that does not exist; an empty list gives no cases
    // instead.
    if (!fs::exists(kPlaythroughs)) return out;
    for (const auto& entry : fs::directory_iterator(kPlaythroughs))
        if (entry.path().extension() == ".timeline") out.push_back(readHeader(entry.path()));
    // Directory order is unspecified, so sorting keeps the order of the cases the same from run to
    // run.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.file < b.file; });
    return out;
}

// "Level-10" -> 10; -1 for a scene that is not a level.
int levelNumber(const std::string& scene) { return scene.starts_with("Level-") ? std::atoi(scene.c_str() + 6) : -1; }

class PlaythroughRun : public md::test::FolderTest, public ::testing::WithParamInterface<Playthrough> {
protected:
    void play(const Playthrough& p) {
        // SQLite creates a missing database file but not its folder, so this comes before
        // seedUnlock().
        fs::create_directories(dir / "data");
        seedUnlock(levelNumber(p.scene));
        md::test::GameRun run = md::test::runGame(
            {"--headless", "--scene", p.scene, "--seed", p.seed, "--data-dir", (dir / "data").string(), "--input",
             (kPlaythroughs / p.file).string(), "--dump", (dir / "dump.json").string()});
        output = run.output;
        // A failed run stops here with its output, before a dump that may not exist is parsed.
        ASSERT_EQ(run.status, 0) << output;
        std::ifstream in(dir / "dump.json");
        dump = json::parse(in);
    }

    // The run starts as a player's would who has just unlocked this level.
    void seedUnlock(int level) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "data" / "settings.db").string().c_str(), &db), SQLITE_OK);
        // A scene that is not a level has number -1 and is stored as 1, while Level-3 is stored as
        // 3. The check after a loss uses the same max(), so the two must change together.
        const std::string sql =
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
            "INSERT OR REPLACE INTO settings VALUES('LevelsUnlocked', 'int', " +
            std::to_string(std::max(level, 1)) + ");";
        // EXPECT rather than ASSERT, so that a failure still reaches the close below.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    const json* object(const std::string& path) const { return md::test::dumpedObject(dump, path); }
    bool shown(const std::string& path) const { return md::test::dumpedShown(dump, path); }
    std::string text(const std::string& path) const {
        if (const json* o = object(path))
            for (auto& c : (*o)["components"])
                if (c["type"] == "Text") return c["text"];
        return "(no text at " + path + ")";
    }

    std::vector<std::string> rows(const char* database, const char* sql) const {
        return md::test::databaseColumn(dir / "data" / database, sql);
    }

    std::string output;
    json dump;
};

TEST_P(PlaythroughRun, EndsAsItsHeaderSays) {
    const Playthrough& p = GetParam();
    ASSERT_TRUE(p.problem.empty()) << p.file << ": " << p.problem;
    play(p);
    const int level = levelNumber(p.scene);
    // Joins the two columns so that one string identifies an event: "Completed" and "Level3"
    // become "Completed/Level3". If either is NULL, the whole result is NULL.
    const std::string progression = "SELECT param || '/' || value FROM events WHERE name = 'LevelProgression'";
    std::vector<std::string> events = rows("analytics.db", progression.c_str());
    std::vector<std::string> unlocked = rows("settings.db", "SELECT value FROM settings WHERE key = 'LevelsUnlocked'");
    const std::string completed = "Completed/Level" + std::to_string(level);
    const bool completedSent = std::find(events.begin(), events.end(), completed) != events.end();
    if (p.win) {
        EXPECT_TRUE(shown("HUD/Level_Complete")) << output;
        EXPECT_FALSE(shown("HUD/Level_Fail"));
        // Stars fill from the first: for "win 2", Star1 and Star2 must show and Star3 must not.
        for (int star = 1; star <= 3; ++star)
            EXPECT_EQ(shown("HUD/Level_Complete/Panel_Anim/Stars/Star" + std::to_string(star)), star <= p.stars)
                << "star " << star;
        EXPECT_TRUE(completedSent) << "no " << completed << " event";
        // A win on Level-3 must leave 4 in the store; for level 10 the unlock is not compared.
        if (level < 10) {
            EXPECT_EQ(unlocked, std::vector<std::string>{std::to_string(level + 1)});
        }
    } else {
        EXPECT_TRUE(shown("HUD/Level_Fail")) << output;
        EXPECT_FALSE(shown("HUD/Level_Complete"));
        EXPECT_EQ(text("HUD/Level_Fail/Panel_Anim/Cause"), p.cause);
        EXPECT_FALSE(completedSent);
        EXPECT_EQ(unlocked, std::vector<std::string>{std::to_string(std::max(level, 1))});
    }
}

// Test names may hold only letters, digits and underscores: "level-3 win.timeline" becomes
// "level_3_win". Names must also be unique, so two files may not differ in punctuation alone.
std::string testName(const ::testing::TestParamInfo<Playthrough>& info) {
    std::string name = fs::path(info.param.file).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Recorded, PlaythroughRun, ::testing::ValuesIn(allPlaythroughs()), testName);
// With no timelines the suite has no cases, which googletest would otherwise report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PlaythroughRun);

}  // namespace
