/*
 * Rounds a data range outwards to an axis with round ends and steps. The constructor does all the
 * work: it orders and, if needed, widens the ends, lets niceNumber round the range and then the
 * step, and snaps both ends to multiples of that step. The label helpers write values without
 * decimals.
 */
#include "instant_creation/charts/models/nice_scale.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace mofan {

namespace {

constexpr double kNiceScaleLn10 = 2.302585092994046;
constexpr double kNiceScaleCharWidth = 9;

} // namespace

double niceNumber(double x, bool nearest)
{
    if (x == 0)
        return 0;
    const double exponent = std::floor(std::log(std::abs(x)) / kNiceScaleLn10);
    const double power = std::pow(10.0, exponent);
    const double fraction = std::abs(x / power);
    double nice = 10;
    if (nearest) {
        if (fraction < 1.5)
            nice = 1;
        else if (fraction < 3)
            nice = 2;
        else if (fraction < 7)
            nice = 5;
    } else {
        if (fraction <= 1)
            nice = 1;
        else if (fraction <= 2)
            nice = 2;
        else if (fraction <= 5)
            nice = 5;
    }
    return (x < 0 ? -nice : nice) * power;
}

// For 5 ticks over -1250 to 80, the range 1330 rounds up to 2000, the step is 2000 / 4 = 500, and
// the ends become -1500 and 500.
NiceScale::NiceScale(int maxTicks, double minPoint, double maxPoint)
    : minPoint_(minPoint), maxPoint_(maxPoint), maxTicks_(maxTicks)
{
    if (maxTicks < 1)
        throw std::invalid_argument("maxTicks must be greater than zero.");
    if (std::isnan(minPoint) || std::isnan(maxPoint))
        throw std::invalid_argument("minPoint and maxPoint must be valid numbers.");
    if (minPoint_ > maxPoint_)
        std::swap(minPoint_, maxPoint_);

    range_ = niceNumber(std::max(maxPoint_ - minPoint_, 0.0), false);
    if (range_ == 0) {
        if (minPoint_ != 0) {
            const double widen = 0.05 * std::abs(minPoint_);
            minPoint_ -= widen;
            maxPoint_ += widen;
            range_ = maxPoint_ - minPoint_;
        } else {
            range_ = 1;
            minPoint_ = -0.5;
            maxPoint_ = 0.5;
        }
    }
    tickSpacing_ = niceNumber(range_ / (maxTicks_ - 1), true);
    // A maxTicks of 1 divides by zero above and ends up here with step 1.
    if (tickSpacing_ == 0 || !std::isfinite(tickSpacing_))
        tickSpacing_ = 1;
    niceMin_ = std::floor(minPoint_ / tickSpacing_) * tickSpacing_;
    niceMax_ = std::ceil(maxPoint_ / tickSpacing_) * tickSpacing_;
    // Keeps the span above zero for views that divide by it.
    if (niceMin_ == niceMax_)
        niceMax_ = niceMin_ + tickSpacing_;
}

QString axisValueLabel(double value)
{
    return QString::number(value, 'f', 0);
}

double axisLabelReservedWidth(const NiceScale& scale)
{
    const qsizetype longest = std::max(axisValueLabel(scale.minPoint()).size(), axisValueLabel(scale.maxPoint()).size());
    return kNiceScaleCharWidth * static_cast<double>(longest);
}

} // namespace mofan
