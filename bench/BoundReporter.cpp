/*
 * Runs the benchmarks, keeps their median times and turns them into an exit status. ReportRuns()
 * passes each batch to the console and stores its medians by function name; printBounds() looks
 * them up, so it must come after the benchmarks have run. printFigures() prints the same kind of
 * table for values the caller already has.
 */
#include "BoundReporter.h"

#include <cstdio>

void BoundReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    // Times come in the run's own unit and are stored in milliseconds: 2500 us become 2500 * 1e3 /
    // 1e6 = 2.5.
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            medianMilliseconds[run.run_name.function_name] =
                run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                benchmark::GetTimeUnitMultiplier(run.time_unit);
}

bool printFigures(const std::vector<Figure>& figures) {
    bool held = true;
    std::printf("\n%-58s %10s %8s  %s\n", "bound", "figure", "limit", "");
    for (const Figure& figure : figures) {
        const bool ok = figure.value <= figure.limit;
        held = held && ok;
        std::printf("%-58s %10.3f %8.2f  %s\n", figure.what.c_str(), figure.value, figure.limit,
                    ok ? "ok" : "BROKEN");
    }
    return held;
}

bool BoundReporter::printBounds() const {
    bool held = true;
    std::printf("\n%-58s %10s %8s  %s\n", "bound", "figure", "limit", "");
    for (const Bound& bound : bounds) {
        const auto measured = medianMilliseconds.find(bound.measured);
        const auto baseline = medianMilliseconds.find(bound.baseline);
        // A median that was never reported, say because a filter left its benchmark out, fails the
        // bound instead of passing unnoticed.
        if (measured == medianMilliseconds.end() ||
            (!bound.baseline.empty() && baseline == medianMilliseconds.end())) {
            std::printf("%-58s %10s %8.2f  missing\n", bound.what.c_str(), "-", bound.limit);
            held = false;
            continue;
        }
        // Without a baseline the limit is in milliseconds; with one it is a ratio, so 6 ms over 4
        // ms gives 1.5 and holds under a limit of 2.
        const double figure = bound.baseline.empty() ? measured->second : measured->second / baseline->second;
        const bool ok = figure <= bound.limit;
        held = held && ok;
        std::printf("%-58s %10.3f %8.2f  %s\n", bound.what.c_str(), figure, bound.limit,
                    ok ? "ok" : "BROKEN");
    }
    return held;
}

int runWithBounds(int argc, char** argv, std::vector<Bound> bounds) {
    // Medians of several repetitions, because the machines are shared and noisy.
    std::vector<char*> args(argv, argv + argc);
    // Named strings, because args keeps pointers into them that Initialize() reads; added last,
    // they win over the same flags from the caller.
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.push_back(repetitions.data());
    args.push_back(aggregates.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    BoundReporter reporter{std::move(bounds)};
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.printBounds() ? 0 : 1;
}
