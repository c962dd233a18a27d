#include "app/frame_times.h"

#include <cstdio>
#include <fstream>

namespace app {

std::string FrameTimes::open(const std::string& file) {
    std::ofstream probe(file);
    if (!probe) return "cannot write the frame times file " + file;
    file_ = file;
    // A run of a few minutes at 60 frames a second never grows the list while it plays.
    milliseconds_.reserve(1 << 16);
    return {};
}

void FrameTimes::frameEnded() {
    milliseconds_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count());
}

bool FrameTimes::write() const {
    std::ofstream out(file_);
    char line[32];
    for (double ms : milliseconds_) {
        std::snprintf(line, sizeof line, "%.4f\n", ms);
        out << line;
    }
    return static_cast<bool>(out);
}

}  // namespace app
