// The benchmark program: Google Benchmark's console output, followed by every goal with its figure
// and verdict (ratios each measured against their yardstick within one benchmark).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// A goal: a counter of one benchmark and the bound it must keep. Ratios are measured side by side
// within their benchmark; a bound of 0 is reported only.
enum class Bound { AtMost, AtLeast, Report };

// A goal is found by exact text: `benchmark` must equal the full run name the library builds,
// settings included. Name("Physics/Step") with Iterations(2000) and UseManualTime() becomes
// "Physics/Step/iterations:2000/manual_time", so changing an argument or the iteration count of a
// benchmark means changing its goals here too.
struct Goal {
    const char* benchmark;
    // Must equal the key the benchmark uses in state.counters.
    const char* counter;
    // This field alone decides whether there is a verdict: AtMost with a limit of 0, as for
    // allocs_per_frame, is still judged.
    Bound bound;
    double limit;
    // Printed as the row's label, padded to 48 columns; a longer text would push its figure out of
    // line.
    const char* what;
};

// Rows are printed in this order, which is why the indented "of them" labels directly follow the
// count they break down.
const Goal kGoals[] = {
    {"UpdateDispatch/EngineTick/1000/manual_time", "ratio", Bound::AtMost, 1.5,
     "update frame / raw virtual loop, 1k movers"},
    {"UpdateDispatch/EngineTick/10000/manual_time", "ratio", Bound::AtMost, 1.5,
     "update frame / raw virtual loop, 10k movers"},
    {"UpdateDispatch/EngineTick/100000/manual_time", "ratio", Bound::AtMost, 1.5,
     "update frame / raw virtual loop, 100k movers"},
    {"UpdateDispatch/Peer/nodes:10000/manual_time", "ratio", Bound::AtLeast, 50,
     "peer engine ns a node / ours, 10k movers"},
    {"Routines/DormantCost/routines:100000/waking:1000/vs_routines:1000/manual_time", "ratio", Bound::AtMost, 1.2,
     "1k waking beside 99k sleeping / 1k alone"},
    {"Routines/WakeCost/routines:100000/waking:1000/vs_routines:1000/manual_time", "ratio", Bound::AtMost, 1.2,
     "1% of 100k waking in turn / 1k all waking"},
    {"Routines/Resume/routines:1000/manual_time", "ratio", Bound::AtMost, 3, "routine resume / raw coroutine, 1k"},
    {"Routines/Resume/routines:1000/manual_time", "allocs_per_frame", Bound::AtMost, 0,
     "heap allocations a frame, 1k resumes"},
    {"Particles/Update/particles:1000/manual_time", "ratio", Bound::AtMost, 1.5,
     "particle update / plain loop, 1k particles"},
    {"Physics/Step/iterations:2000/manual_time", "ratio", Bound::AtMost, 1.10,
     "physics step / bare Bullet, 100 bodies 8 cars"},
    {"SceneLoad/Level/manual_time", "ratio", Bound::AtMost, 2, "largest level: read+parse+build / read+parse"},
    {"SceneLoad/Level/manual_time", "load_ms", Bound::AtMost, 20, "largest level: read+parse+build, ms"},
    {"SceneLoad/Generated/small:1000/large:20000/iterations:3/manual_time", "ratio", Bound::AtMost, 1.15,
     "per object at 20k / per object at 1k (linear)"},
    {"SceneLoad/FromJson/objects:5000/manual_time", "ratio", Bound::Report, 0,
     "scene build / JSON parse, 5000 objects"},
    {"Store/Settings/iterations:20000/manual_time", "ratio", Bound::AtMost, 1.2, "settings write / raw sqlite"},
    {"Store/Settings/iterations:20000/manual_time", "longest_ms", Bound::AtMost, 1, "longest settings write, ms"},
    {"Store/Settings/iterations:20000/manual_time", "long_writes", Bound::Report, 0, "settings writes over 1 ms"},
    {"Store/Settings/iterations:20000/manual_time", "long_preempted", Bound::Report, 0,
     "  of them preempted (the scheduler)"},
    {"Store/Settings/iterations:20000/manual_time", "long_blocked", Bound::Report, 0,
     "  of them blocked (a lock, the disk)"},
    {"Store/Settings/iterations:20000/manual_time", "raw_long_writes", Bound::Report, 0,
     "raw sqlite's writes over 1 ms, same run"},
    {"Store/Analytics/iterations:20000/manual_time", "ratio", Bound::AtMost, 1.2, "analytics write / raw sqlite"},
    {"Store/Analytics/iterations:20000/manual_time", "longest_ms", Bound::AtMost, 1, "longest analytics write, ms"},
    {"Store/Analytics/iterations:20000/manual_time", "long_writes", Bound::Report, 0, "analytics writes over 1 ms"},
    {"Store/Analytics/iterations:20000/manual_time", "long_preempted", Bound::Report, 0,
     "  of them preempted (the scheduler)"},
    {"Store/Analytics/iterations:20000/manual_time", "long_blocked", Bound::Report, 0,
     "  of them blocked (a lock, the disk)"},
    {"Store/Analytics/iterations:20000/manual_time", "raw_long_writes", Bound::Report, 0,
     "raw sqlite's writes over 1 ms, same run"},
    {"RenderFrame/LevelWithHud/manual_time", "frame_ms", Bound::AtMost, 16.6,
     "Level-1 + HUD frame, warm and drained, ms"},
    {"RenderFrame/UiAlone/manual_time", "frame_ms", Bound::Report, 0, "its UI alone, ms"},
};

// The console reporter, followed by each goal's figure and verdict. With repetitions, the median
// of the repetitions is used.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    explicit GoalReporter(OutputOptions options) : ConsoleReporter(options) {}

    // The library calls this as results come in, possibly many times in a run, so the figures are
    // only gathered here and judged in Finalize.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // A run ended by SkipWithError has no figures worth judging, so it stays out of the
            // median; if no other run gave the counter, its goal gets no row.
            if (r.error_occurred) continue;
            for (const auto& [name, counter] : r.counters) {
                // With --benchmark_report_aggregates_only only the aggregates come here.
                if (r.run_type == Run::RT_Iteration) values_[r.run_name.str()][name].push_back(counter.value);
                else if (r.aggregate_name == "median") reportedMedians_[r.run_name.str()][name] = counter.value;
            }
        }
    }

    // Runs once, after the last benchmark, when the values of all repetitions are in.
    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const Goal& g : kGoals) {
            double value = 0;
            // A benchmark left out by a filter, or one that failed, has no value: its goal is
            // passed over rather than counted as missed.
            if (!valueOf(g.benchmark, g.counter, value)) continue;
            // The heading waits for the first goal that has a value, so a run that touches no goal
            // prints no table.
            if (!header) {
                std::printf("\n%-48s %9s  %s\n", "goal (median of the repetitions)", "value", "verdict");
                header = true;
            }
            std::string verdict = "reported";
            // The bound itself counts as met. The unrounded value is compared, so with a limit of
            // 1.5 a ratio of 1.504 prints as 1.50 and is still NOT MET.
            if (g.bound == Bound::AtMost)
                verdict = (value <= g.limit ? "met (<= " : "NOT MET (wanted <= ") + twoDecimals(g.limit) + ")";
            else if (g.bound == Bound::AtLeast)
                verdict = (value >= g.limit ? "met (>= " : "NOT MET (wanted >= ") + twoDecimals(g.limit) + ")";
            std::printf("%-48s %9.2f  %s\n", g.what, value, verdict.c_str());
        }
        std::fflush(stdout);
    }

private:
    // Looks among the single runs first and turns to the library's own medians only when there are
    // none; `value` is written only when the result is true.
    bool valueOf(const std::string& benchmark, const std::string& counter, double& value) const {
        if (auto run = values_.find(benchmark); run != values_.end())
            if (auto found = run->second.find(counter); found != run->second.end()) {
                value = median(found->second);
                return true;
            }
        if (auto run = reportedMedians_.find(benchmark); run != reportedMedians_.end())
            if (auto found = run->second.find(counter); found != run->second.end()) {
                value = found->second;
                return true;
            }
        return false;
    }
    // Takes a copy because sorting reorders it. The list must not be empty, which holds because
    // ReportRuns creates an entry only to push a value into it. For example, 3, 1, 2 gives 2, and
    // 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    static std::string twoDecimals(double x) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", x);
        return buf;
    }

    // Run name, then counter name, then one value for each repetition.
    std::map<std::string, std::map<std::string, std::vector<double>>> values_;
    std::map<std::string, std::map<std::string, double>> reportedMedians_;
};

}  // namespace

// The exit code is 0 even when a goal is NOT MET; a script has to read the verdicts.
int main(int argc, char** argv) {
    // Removes the flags the library knows from argv, so whatever is left for the next check is a
    // mistyped or foreign argument.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Colour codes go only to a terminal, so output sent to a file or a pipe stays plain text.
    auto options =
        isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
    GoalReporter reporter(options);
    // Handing over our reporter puts it in place of the default console one; this call drives both
    // ReportRuns and Finalize.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
