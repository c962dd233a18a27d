#pragma once
// Runs the game's executable as a player or CI would, for the tests of the whole program.
#include <string>
#include <vector>

namespace md::test {

struct GameRun {
    int status = -1;     // the exit status, -1 when the program did not exit normally
    std::string output;  // stdout and stderr together
};

// `args` reach the program unchanged (each is quoted for the shell); `environment` is put in
// front of the command as it stands ("LP_NUM_THREADS=2").
GameRun runGame(const std::vector<std::string>& args, const std::string& environment = "");

std::string shellQuote(const std::string& text);

}  // namespace md::test
