#pragma once
// Runs the game from the command line: headless (frames of --dt as fast as possible), and with
// a window once a renderer is built in. Returns the process's exit status.
#include "app/options.h"

namespace app {

namespace exit_status {
constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kBadInput = 2;  // bad option, missing or malformed content or input file
}  // namespace exit_status

int run(const Options& options);

// Loads every scene and template of a content folder without running them; prints each error.
int checkContent(const Options& options);

}  // namespace app
