// The game's sounds where the content puts them, seen through the executable's state dump: a
// headless run mixes them in memory like a window plays them. Level-1 driven by its winning
// timeline: the engine revs up under load, the wind and the bonfire go on, the complete panel
// plays its sting when it opens and the fail panel's stays quiet; the menu plays its theme.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/dumped_state.h"
#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"

namespace {

using json = nlohmann::json;

class SoundsRun : public md::test::FolderTest {
protected:
    json play(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {
            "--headless", "--seed", "3", "--data-dir", (dir / "data").string(), "--dump", (dir / "dump.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        md::test::GameRun run = md::test::runGame(args);
        EXPECT_EQ(run.status, 0) << run.output;
        std::ifstream in(dir / "dump.json");
        return json::parse(in, nullptr, false);
    }
    static json component(const json& dump, const std::string& path, const std::string& type) {
        return md::test::dumpedComponent(dump, path, type);
    }
    static bool playing(const json& dump, const std::string& path) {
        json source = component(dump, path, "AudioSource");
        return source.is_object() && source["playing"].get<bool>();
    }
    const std::string win = std::string(MD_TEST_FIXTURES) + "/timelines/level1-win.txt";
};

}  // namespace

TEST_F(SoundsRun, Level1SoundsAsItIsDrivenAndWon) {
    // 13.8 s: full throttle since 12 s, after the narration and the instruction pages.
    json driving = play({"--build-index", "1", "--input", win, "--seconds", "13.8"});
    ASSERT_FALSE(driving.is_discarded());
    EXPECT_TRUE(playing(driving, "PlayerCar/EngineSound"));
    EXPECT_GT(component(driving, "PlayerCar/EngineSound", "AudioSource")["fields"]["pitch"].get<float>(), 1.2f)
        << "the revs are up";
    EXPECT_GT(component(driving, "PlayerCar", "VehicleAudio")["load"].get<float>(), 0.9f);
    EXPECT_TRUE(playing(driving, "PlayerCar/TyreSound")) << "running, silent until the tyres slip";
    EXPECT_TRUE(playing(driving, "Main Camera/Snow Mobile Medium")) << "the wind";
    EXPECT_TRUE(playing(driving, "Bonfire"));
    EXPECT_FALSE(playing(driving, "HUD/Level_Complete"));

    // 29.5 s: the complete panel opened at about 28.6 s.
    json won = play({"--build-index", "1", "--input", win, "--seconds", "29.5"});
    ASSERT_FALSE(won.is_discarded());
    EXPECT_TRUE(playing(won, "HUD/Level_Complete")) << "the sting";
    EXPECT_FALSE(playing(won, "HUD/Level_Fail"));
}

TEST_F(SoundsRun, TheMenuPlaysItsTheme) {
    json menu = play({"--seconds", "1"});
    ASSERT_FALSE(menu.is_discarded());
    EXPECT_TRUE(playing(menu, "MenuMusic"));
    EXPECT_EQ(component(menu, "MenuMusic", "AudioSource")["fields"]["channel"], "Music");
}
