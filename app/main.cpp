/*
 * Turns the command line into one action and an exit status: bad input ends the program first,
 * then help, the content check, the report and the normal run are tried in that order.
 */
#include <cstdio>
#include <exception>

#include "app/options.h"
#include "app/report.h"
#include "app/runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParsedOptions parsed = app::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "missiondrive: %s\n", parsed.error.c_str());
        return app::exit_status::kBadInput;
    }
    if (parsed.options.help) {
        std::fputs(app::usage().c_str(), stdout);
        return app::exit_status::kOk;
    }
    // An exception from the chosen action becomes a message and kFailure; parsing stands outside
    // this block.
    try {
        if (parsed.options.checkContent) return app::checkContent(parsed.options);
        if (parsed.options.report) return app::report(parsed.options);
        return app::run(parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "missiondrive: %s\n", e.what());
        return app::exit_status::kFailure;
    }
}
