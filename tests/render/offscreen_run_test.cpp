// The executable drawing offscreen: the timeline's screenshots, --stats, and the same run giving
// the same picture. Skips where the executable finds no OpenGL.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/png_file.h"
#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;

using Outcome = md::test::GameRun;

const std::string kRenderContent = MD_TEST_FIXTURES "/render";

// Mesa's software renderer starts a thread per core otherwise; a count already set (the sanitizer
// run sets none at all) is kept. Under the sanitizers the drawing game skips only the end-of-run
// leak check, which Mesa's threads can crash (see render_harness.cpp).
Outcome runGame(const std::vector<std::string>& args) {
    // The ${NAME:-value} forms are left for the shell to fill in. detect_leaks=0 stands last so
    // that it wins over the same option in an ASAN_OPTIONS already set.
    return md::test::runGame(args, "LP_NUM_THREADS=${LP_NUM_THREADS:-2} ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0");
}

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string, so two absent files would count as equal.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a timeline that takes two screenshots at the same moment and then quits; play()
// runs the game on it and waits for the outcome.
class OffscreenRun : public md::test::FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        // The stream is a temporary, closed at the end of this statement, so the timeline is
        // complete on disk before a test starts the game.
        std::ofstream(dir / "shots.txt") << "0.5 screenshot " << (dir / "a.png").string() << "\n"
                                         << "0.5 screenshot " << (dir / "b.png").string() << "\n"
                                         << "1.0 quit\n";
    }

    // The scene, seed and timeline are fixed here, so two calls differ only in what extra adds at
    // the end.
    Outcome play(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--offscreen",
                                         "--content",
                                         kRenderContent,
                                         "--scene",
                                         "Hud",
                                         "--seed",
                                         "3",
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--input",
                                         (dir / "shots.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runGame(args);
    }
};

TEST_F(OffscreenRun, TheTimelinesScreenshotsAreWrittenAsPicturesOfTheWindowsSize) {
    Outcome o = play({"--stats"});
    // Looked at before the exit status, so a machine without OpenGL skips the test instead of
    // failing it.
    if (o.output.find("cannot render") != std::string::npos) GTEST_SKIP() << o.output;
    ASSERT_EQ(o.status, 0) << o.output;
    md::RgbaImage a = md::readPng(dir / "a.png");
    EXPECT_EQ(a.width, 1280);
    EXPECT_EQ(a.height, 720);
    EXPECT_EQ(bytesOf(dir / "a.png"), bytesOf(dir / "b.png")) << "two screenshots of one frame";
    EXPECT_NE(o.output.find("0.500 info screenshot " + (dir / "a.png").string() + " (1280x720)"), std::string::npos)
        << o.output;
    // The figures are those of the Hud scene: 5 of the 9 calls draw its 10 UI elements, the other
    // 4 the rest. A change to that scene or to the batching changes this line.
    EXPECT_NE(o.output.find("stats: 9 draw calls (5 for 10 UI elements)"), std::string::npos) << o.output;
}

TEST_F(OffscreenRun, TheSameRunDrawsTheSamePicture) {
    Outcome first = play();
    if (first.output.find("cannot render") != std::string::npos) GTEST_SKIP() << first.output;
    ASSERT_EQ(first.status, 0) << first.output;
    // Both runs write to the same a.png, so the first picture is moved away before the second run
    // would overwrite it. The rename throws if the first run wrote no picture.
    fs::rename(dir / "a.png", dir / "first.png");
    Outcome second = play();
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(bytesOf(dir / "first.png"), bytesOf(dir / "a.png"));
}

TEST_F(OffscreenRun, AHeadlessRunSkipsScreenshotsWithAWarning) {
    // This run has its own timeline and does not go through play(), which would pass --offscreen.
    std::ofstream(dir / "one.txt") << "0.1 screenshot " << (dir / "c.png").string() << "\n0.2 quit\n";
    Outcome o = runGame({"--headless", "--content", kRenderContent, "--scene", "Yard", "--data-dir",
                         (dir / "data").string(), "--input", (dir / "one.txt").string()});
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_FALSE(fs::exists(dir / "c.png"));
    // The skipped screenshot is only a warning: the run goes on to its quit and exits with 0.
    EXPECT_NE(o.output.find("warning screenshot " + (dir / "c.png").string() + " skipped: there is no renderer"),
              std::string::npos)
        << o.output;
}

}  // namespace
