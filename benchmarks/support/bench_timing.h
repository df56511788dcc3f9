#pragma once
// Small helpers the benchmarks share: milliseconds of a timer, CPU time of
// the thread, the median of samples (what the ratios against an anchor are
// taken from) and the tail of samples (a keystroke's 99th percentile: the
// slow ones are what a user notices).
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <time.h>

namespace mofan::bench {

inline double elapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// CPU time this thread has used so far, in ms: on a busy machine steadier
// than the wall clock, which also counts waiting for a processor.
inline double threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The middle sample (the upper one of an even count); 0 without samples.
inline double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The sample below which `fraction` of the samples lie (nearest rank: 0.99
// of 2,000 samples is the 1,980th smallest), from samples sorted already;
// 0 without samples.
inline double percentileOfSorted(const std::vector<double>& sorted, double fraction)
{
    if (sorted.empty())
        return 0;
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// The same from samples in any order.
inline double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    return percentileOfSorted(samples, fraction);
}

} // namespace mofan::bench
