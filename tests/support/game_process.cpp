/*
 * Runs the executable through a shell, collecting its output until the pipe closes and only then
 * its exit status.
 */
#include "tests/support/game_process.h"

#include <sys/wait.h>

#include <cstdio>

namespace md::test {

std::string shellQuote(const std::string& text) {
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and
    // reopens it: it's becomes 'it'\''s'.
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

GameRun runGame(const std::vector<std::string>& args, const std::string& environment) {
    std::string command = environment.empty() ? std::string() : environment + " ";
    command += shellQuote(MD_EXECUTABLE);
    for (const std::string& a : args) command += " " + shellQuote(a);
    command += " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

}  // namespace md::test
