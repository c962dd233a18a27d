// The executable drawing offscreen: the timeline's screenshots, --stats, and the same run giving
// the same picture. Skips where the executable finds no OpenGL.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/png_file.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;
};

Outcome runGame(const std::string& arguments) {
    Outcome o;
    FILE* pipe = popen(("LP_NUM_THREADS=2 '" MD_EXECUTABLE "' " + arguments + " 2>&1").c_str(), "r");
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) o.output.append(buffer, n);
    int raw = pclose(pipe);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class OffscreenRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("md-offscreen-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "shots.txt") << "0.5 screenshot " << (dir / "a.png").string() << "\n"
                                         << "0.5 screenshot " << (dir / "b.png").string() << "\n"
                                         << "1.0 quit\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    Outcome play(const std::string& extra = "") {
        return runGame("--offscreen --content '" MD_TEST_FIXTURES "/render' --scene Hud --seed 3 --data-dir '" +
                       (dir / "data").string() + "' --input '" + (dir / "shots.txt").string() + "' " + extra);
    }
    fs::path dir;
};

TEST_F(OffscreenRun, TheTimelinesScreenshotsAreWrittenAsPicturesOfTheWindowsSize) {
    Outcome o = play("--stats");
    if (o.output.find("cannot render") != std::string::npos) GTEST_SKIP() << o.output;
    ASSERT_EQ(o.status, 0) << o.output;
    md::RgbaImage a = md::readPng(dir / "a.png");
    EXPECT_EQ(a.width, 1280);
    EXPECT_EQ(a.height, 720);
    EXPECT_EQ(bytesOf(dir / "a.png"), bytesOf(dir / "b.png")) << "two screenshots of one frame";
    EXPECT_NE(o.output.find("0.500 info screenshot " + (dir / "a.png").string() + " (1280x720)"), std::string::npos)
        << o.output;
    EXPECT_NE(o.output.find("stats: 9 draw calls (5 for 10 UI elements)"), std::string::npos) << o.output;
}

TEST_F(OffscreenRun, TheSameRunDrawsTheSamePicture) {
    Outcome first = play();
    if (first.output.find("cannot render") != std::string::npos) GTEST_SKIP() << first.output;
    ASSERT_EQ(first.status, 0) << first.output;
    fs::rename(dir / "a.png", dir / "first.png");
    Outcome second = play();
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(bytesOf(dir / "first.png"), bytesOf(dir / "a.png"));
}

TEST_F(OffscreenRun, AHeadlessRunSkipsScreenshotsWithAWarning) {
    std::ofstream(dir / "one.txt") << "0.1 screenshot " << (dir / "c.png").string() << "\n0.2 quit\n";
    Outcome o = runGame("--headless --content '" MD_TEST_FIXTURES "/render' --scene Yard --data-dir '" +
                        (dir / "data").string() + "' --input '" + (dir / "one.txt").string() + "'");
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_FALSE(fs::exists(dir / "c.png"));
    EXPECT_NE(o.output.find("warning screenshot " + (dir / "c.png").string() + " skipped: there is no renderer"),
              std::string::npos)
        << o.output;
}

}  // namespace
