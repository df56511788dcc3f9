#pragma once
// The console reporter that also keeps the adjusted real time of the last
// measured run, in that benchmark's own unit, for the verdict line a bench
// prints after its table.
#include <benchmark/benchmark.h>

#include <vector>

namespace mofan::bench {

class LastRunReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                time = run.GetAdjustedRealTime();
    }

    double time = 0;
};

} // namespace mofan::bench
