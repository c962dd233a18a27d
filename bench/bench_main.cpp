// The benchmark program: Google Benchmark's console output, followed by the ratios the engine's
// goals are stated in (each measured against its yardstick within one benchmark).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The benchmarks whose "ratio" counter a goal is stated in.
struct Goal {
    const char* benchmark;
    double limit;  // the largest ratio that meets the goal; 0: reported only
    const char* what;
};

const Goal kGoals[] = {
    {"UpdateDispatch/EngineTick/1000/manual_time", 1.5, "frame / plain loop, 1k behaviours"},
    {"UpdateDispatch/EngineTick/10000/manual_time", 1.5, "frame / plain loop, 10k behaviours"},
    {"UpdateDispatch/EngineTick/100000/manual_time", 1.5, "frame / plain loop, 100k behaviours"},
    {"Routines/DormantCost/routines:100000/waking:1000/vs_routines:1000/manual_time", 1.2,
     "1k waking beside 99k sleeping / 1k alone"},
    {"Routines/WakeCost/routines:100000/waking:1000/vs_routines:1000/manual_time", 1.2,
     "1% of 100k waking in turn / 1k all waking"},
    {"SceneLoad/FromJson/objects:5000/manual_time", 0, "scene build / JSON parse, 5000 objects"},
};

// The console reporter, followed by a summary of the ratios against their goals. With
// repetitions, the median of the repetitions is used.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    explicit GoalReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto ratio = r.counters.find("ratio");
            if (r.error_occurred || ratio == r.counters.end()) continue;
            // With --benchmark_report_aggregates_only only the aggregates come here.
            if (r.run_type == Run::RT_Iteration) ratios_[r.run_name.str()].push_back(ratio->second.value);
            else if (r.aggregate_name == "median") reportedMedians_[r.run_name.str()] = ratio->second.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const Goal& g : kGoals) {
            double ratio = 0;
            if (!ratioOf(g.benchmark, ratio)) continue;
            if (!header) {
                std::printf("\n%-44s %7s  %s\n", "ratio (median of the repetitions)", "value", "goal");
                header = true;
            }
            std::string verdict = "-";
            if (g.limit > 0)
                verdict = (ratio <= g.limit ? "met (<= " : "NOT MET (wanted <= ") + twoDecimals(g.limit) + ")";
            std::printf("%-44s %7.2f  %s\n", g.what, ratio, verdict.c_str());
        }
        std::fflush(stdout);
    }

private:
    bool ratioOf(const std::string& benchmark, double& ratio) const {
        if (auto found = ratios_.find(benchmark); found != ratios_.end()) {
            ratio = median(found->second);
            return true;
        }
        if (auto found = reportedMedians_.find(benchmark); found != reportedMedians_.end()) {
            ratio = found->second;
            return true;
        }
        return false;
    }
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

    std::map<std::string, std::vector<double>> ratios_;
    std::map<std::string, double> reportedMedians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    auto options =
        isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
    GoalReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
