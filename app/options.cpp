/*
 * Turns the command line into an Options value, or stops at the first mistake with a message for
 * the user. parseOptions walks the words once, left to right; an option that takes a value pulls
 * in the following word by moving the loop's own index. Numbers go through parseNumber, which
 * accepts a word only if it is a number from end to end. Limits on a single option are checked as
 * it is met, conflicts between options after the walk, so word order does not affect them. No path
 * or scene name is looked up here.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

// Use out only when this returns true: for an int, "12x" stores 12 and then fails, because the x
// is left over.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            // stod stops at the first character it cannot use, so used must reach the end of the
            // word. It throws for "abc" and for "1e999", which the catch turns into false, but it
            // accepts "inf" and "nan", hence the isfinite test.
            double v = std::stod(s, &used);
            if (used != s.size() || !std::isfinite(v)) return false;
            out = static_cast<T>(v);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        // from_chars reports overflow through ec and takes no leading space or plus sign. "3.5"
        // read as an int stops at the point and is refused.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size();
    }
}

}  // namespace

std::string usage() {
    return "usage: missiondrive [options]\n"
           "  --headless          no window and no renderer; frames of --dt seconds as fast as possible\n"
           "  --offscreen         render without a visible window (screenshots work)\n"
           "  --dt S              frame time of headless and offscreen runs (default 1/60)\n"
           "  --scene NAME        the first scene (default: build index 0, \"1-Menu\")\n"
           "  --build-index N     the first scene by build index\n"
           "  --seconds T         stop after T seconds of frame time\n"
           "  --input FILE        play an input timeline\n"
           "  --data-dir DIR      settings, analytics, replays, screenshots and log go here\n"
           "                      (default $XDG_DATA_HOME/missiondrive, else ~/.local/share/missiondrive)\n"
           "  --content DIR       the content folder (default: the source content/)\n"
           "  --seed N            seed of the random source (default: from the clock)\n"
           "  --log FILE          also write the log to FILE\n"
           "  --dump FILE         at exit, write the state of every live object as JSON\n"
           "  --replay FILE       play a recorded level run again (the data folder's replays/)\n"
           "  --report [FILE.png] print the players' figures from the data folder; with a file, chart them\n"
           "  --stats             print draw calls and frame figures (with a renderer)\n"
           "  --map FILE.png      draw the scene from above with its triggers, checkpoints, paths and\n"
           "                      spawn points marked, write it to FILE.png and stop (after --seconds\n"
           "                      or the --input timeline when given, else after the first frame)\n"
           "  --frame-times FILE  at exit, write each frame's wall-clock time in ms, one a line\n"
           "  --check-content     load every scene and template without running them; report every error\n"
           "  --help              this text\n"
           "exit status: 0 normal end, 2 bad option, content or input file, 1 any other failure\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    // Returns a copy of the result, so a caller can write "return fail(...)". Options read before
    // the mistake stay filled in; the error text is what marks the result as bad.
    auto fail = [&](const std::string& message) {
        result.error = message;
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's ++i then steps past it. As the last word of the
        // line an option has no value: i stays put and false comes back.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--offscreen") o.offscreen = true;
        else if (a == "--check-content") o.checkContent = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--report") {
            o.report = true;
            // The chart's file is optional: only a next word that is no option is taken.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                o.reportChart = args[++i];
                if (!o.reportChart->ends_with(".png")) return fail("--report writes its chart as a .png file");
            }
        } else if (a == "--dt") {
            float dt = 0;
            // The test comes after the narrowing to float: "1e-50" is a positive double but
            // becomes 0 as a float, and is refused here.
            if (!value(v) || !parseNumber(v, dt) || !(dt > 0) || dt > 1)
                return fail("--dt needs a frame time in seconds, above 0 and at most 1");
            o.dt = dt;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--build-index") {
            int n = 0;
            if (!value(v) || !parseNumber(v, n) || n < 0) return fail("--build-index needs a whole number from 0");
            o.buildIndex = n;
        } else if (a == "--seconds") {
            double t = 0;
            if (!value(v) || !parseNumber(v, t) || t < 0) return fail("--seconds needs a number of seconds from 0");
            o.seconds = t;
        } else if (a == "--seed") {
            // No test for negatives is needed: from_chars reads no minus sign into an unsigned
            // type, so "-1" already fails to parse.
            unsigned long long n = 0;
            if (!value(v) || !parseNumber(v, n)) return fail("--seed needs a whole number from 0");
            o.seed = n;
        } else if (a == "--input" || a == "--data-dir" || a == "--content" || a == "--log" || a == "--dump" ||
                   a == "--map" || a == "--replay" || a == "--frame-times") {
            if (!value(v) || v.empty()) return fail(a + " needs a path");
            if (a == "--input") o.input = v;
            else if (a == "--replay") o.replay = v;
            else if (a == "--data-dir") o.dataDir = v;
            else if (a == "--content") o.content = v;
            else if (a == "--log") o.log = v;
            else if (a == "--map") o.map = v;
            else if (a == "--frame-times") o.frameTimes = v;
            else o.dump = v;
        } else {
            return fail("unknown option \"" + a + "\" (see --help)");
        }
    }
    // The optionals tell "given" from "not given", so --build-index 0 counts as a choice and
    // conflicts with --scene too.
    if (o.scene && o.buildIndex) return fail("give --scene or --build-index, not both");
    if (o.headless && o.offscreen) return fail("give --headless or --offscreen, not both");
    if (o.replay && (o.scene || o.buildIndex))
        return fail("a replay starts in its own level: no --scene or --build-index");
    return result;
}

}  // namespace app
