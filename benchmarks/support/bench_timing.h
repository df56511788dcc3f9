#pragma once
// Small helpers the benchmarks share: milliseconds of a timer and the median
// of samples (what the ratios against an anchor are taken from).
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace mofan::bench {

inline double elapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The middle sample (the upper one of an even count); 0 without samples.
inline double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace mofan::bench
