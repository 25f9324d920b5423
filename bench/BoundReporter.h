#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// A bound that a benchmark must stay within: either a ratio of two benchmarks' medians measured in the same
// run, or one benchmark's median in milliseconds.
struct Bound {
    std::string what;
    std::string measured;
    std::string baseline; // empty for an absolute bound
    double limit = 0;     // a ratio, or milliseconds
};

// A figure measured outside Google Benchmark, with its limit.
struct Figure {
    std::string what;
    double value = 0;
    double limit = 0;
};

// Prints each figure against its limit, "ok" or "BROKEN"; false when one is broken.
bool printFigures(const std::vector<Figure>& figures);

// Prints the usual table, then each bound with its figure; main returns non-zero when one is broken.
class BoundReporter : public benchmark::ConsoleReporter {
public:
    explicit BoundReporter(std::vector<Bound> bounds) : bounds(std::move(bounds)) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints the figures; false when a bound is broken or a figure is missing.
    bool printBounds() const;

private:
    std::vector<Bound> bounds;
    std::map<std::string, double> medianMilliseconds;
};

// Runs the registered benchmarks with repetitions and prints the bounds; the exit status of a bench binary.
int runWithBounds(int argc, char** argv, std::vector<Bound> bounds);
