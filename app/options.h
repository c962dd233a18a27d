#pragma once
// The executable's command line.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool offscreen = false;
    bool checkContent = false;
    bool help = false;
    bool stats = false;
    float dt = 1.0f / 60;
    std::optional<std::string> scene;
    std::optional<int> buildIndex;
    std::optional<double> seconds;
    std::optional<std::string> input;
    std::optional<std::string> dataDir;
    std::optional<std::string> content;
    std::optional<unsigned long long> seed;
    std::optional<std::string> log;
    std::optional<std::string> dump;
    std::optional<std::string> map;  // draw the scene from above into this picture and stop
    std::optional<std::string> replay;
    bool report = false;
    std::optional<std::string> reportChart;  // --report FILE.png
    std::optional<std::string> frameTimes;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
