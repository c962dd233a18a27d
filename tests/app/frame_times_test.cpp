// `--frame-times FILE`: one wall-clock time a frame, headless and offscreen, and a file that cannot
// be written refused before the run starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;

// MD_TEST_FIXTURES has to be a string literal, as it is joined to the folder name at compile time.
const std::string kRenderContent = MD_TEST_FIXTURES "/render";

class FrameTimesRun : public md::test::FolderTest {
protected:
    // Expects one number a line: std::stod throws on a blank or non-numeric line, which fails the
    // test. A missing file gives an empty list.
    std::vector<double> readTimes() const {
        std::ifstream in(dir / "times.txt");
        std::vector<double> out;
        for (std::string line; std::getline(in, line);) out.push_back(std::stod(line));
        return out;
    }
};

TEST_F(FrameTimesRun, EachFrameOfAHeadlessAndAnOffscreenRunGetsOneLine) {
    struct Case {
        const char* mode;
        const char* environment;
    };
    // The shell syntax keeps a thread count already set by the caller and falls back to 2.
    for (const Case c : {Case{"--headless", ""}, Case{"--offscreen", "LP_NUM_THREADS=${LP_NUM_THREADS:-2}"}}) {
        SCOPED_TRACE(c.mode);
        md::test::GameRun run = md::test::runGame(
            {c.mode, "--content", kRenderContent, "--scene", "Yard", "--seed", "3", "--dt", "0.1", "--seconds", "1",
             "--data-dir", (dir / "data").string(), "--frame-times", (dir / "times.txt").string()},
            std::string(c.environment) + " ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0");
        // A machine that cannot render offscreen skips the rest. This must come before the status
        // check; the headless case has run by then.
        if (run.output.find("cannot render") != std::string::npos) GTEST_SKIP() << run.output;
        ASSERT_EQ(run.status, 0) << run.output;
        std::vector<double> times = readTimes();
        // One second in steps of 0.1 is 10 frames. Both modes write the same file, so lines left
        // from the first would show here.
        ASSERT_EQ(times.size(), 10u);
        for (double ms : times) {
            EXPECT_GE(ms, 0);
            // A minute is no speed limit, only a bound that catches nonsense values on slow
            // machines too.
            EXPECT_LT(ms, 60000);
        }
    }
}

TEST_F(FrameTimesRun, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    // The parent folder does not exist, so the file cannot be created.
    const std::string file = (dir / "no-such-folder" / "times.txt").string();
    md::test::GameRun run =
        md::test::runGame({"--headless", "--content", kRenderContent, "--scene", "Yard", "--seconds", "1", "--data-dir",
                           (dir / "data").string(), "--frame-times", file});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("cannot write the frame times file " + file), std::string::npos) << run.output;
}

}  // namespace
