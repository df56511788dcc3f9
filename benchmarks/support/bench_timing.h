#pragma once
// Small helpers the benchmarks share: milliseconds of a timer, the median
// of samples (what the ratios against an anchor are taken from) and the tail
// of samples (a keystroke's 99th percentile: the slow ones are what a user
// notices).
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// The sample below which `fraction` of the samples lie (nearest rank: 0.99
// of 2,000 samples is the 1,980th smallest); 0 without samples.
inline double percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

} // namespace mofan::bench
