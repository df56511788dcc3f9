#pragma once
// The value axis of the line, bar and scatter charts: a range of round
// numbers around the data with round steps between the ticks.
#include <QString>

namespace mofan {

// The nice number (1, 2, 5 or 10 times a power of ten) closest to x when
// nearest, else the smallest one not below x; 0 for 0.
double niceNumber(double x, bool nearest);

class NiceScale {
public:
    // Throws std::invalid_argument "maxTicks must be greater than zero." or
    // "minPoint and maxPoint must be valid numbers." (NaN). Ends given the
    // wrong way round are swapped; equal ends are widened first.
    NiceScale(int maxTicks, double minPoint, double maxPoint);

    double minPoint() const { return minPoint_; }
    double maxPoint() const { return maxPoint_; }
    int maxTicks() const { return maxTicks_; }
    double range() const { return range_; }
    double tickSpacing() const { return tickSpacing_; }
    double niceMin() const { return niceMin_; }
    double niceMax() const { return niceMax_; }

private:
    double minPoint_;
    double maxPoint_;
    int maxTicks_;
    double range_ = 0;
    double tickSpacing_ = 1;
    double niceMin_ = 0;
    double niceMax_ = 0;
};

// A value as an axis label with no decimals ("-1250").
QString axisValueLabel(double value);

// The width kept for the left axis labels: 9 per character of the longer of
// the scale's two ends written with no decimals (−1250 .. 80 keeps 45).
double axisLabelReservedWidth(const NiceScale& scale);

} // namespace mofan
