#pragma once
// `--frame-times FILE`: how long each frame took on the wall clock (update, render and the wait
// for the driver alike), kept in memory during the run and written at its end, so that writing
// costs no frame anything. One line a frame, in milliseconds with four decimals
// (a headless frame can take a few microseconds).
#include <chrono>
#include <string>
#include <vector>

namespace app {

class FrameTimes {
public:
    // Checks that the file can be written before the run starts; empty on success.
    std::string open(const std::string& file);
    bool active() const { return !file_.empty(); }

    void frameStarted() { started_ = std::chrono::steady_clock::now(); }
    void frameEnded();
    // Writes every frame's time; false when the file could not be written.
    bool write() const;
    const std::vector<double>& milliseconds() const { return milliseconds_; }

private:
    std::string file_;
    std::chrono::steady_clock::time_point started_;
    std::vector<double> milliseconds_;
};

}  // namespace app
