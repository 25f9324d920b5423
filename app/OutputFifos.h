#pragma once

#include "CommandLine.h"

#include <vector>

// The FIFOs among a run's output files (--report, --screenshot), checked at the start: one no one reads is
// a usage error, so the run never waits at its end for a reader that is not there. The others are held
// open for writing until this goes, so their readers do not see the end of the stream before the output
// is written.
class OutputFifos {
public:
    // Throws UsageError naming the flag.
    explicit OutputFifos(const Options& options);
    ~OutputFifos();
    OutputFifos(const OutputFifos&) = delete;
    OutputFifos& operator=(const OutputFifos&) = delete;

private:
    std::vector<int> held;
};
