/*
 * Keeps one shared callback that yields the scale and signals when it is replaced.
 */
#include "shell/launch/interface_scale.h"

#include <QCoreApplication>

namespace mofan {

InterfaceScale& InterfaceScale::instance()
{
    static InterfaceScale* scale = new InterfaceScale(QCoreApplication::instance());
    return *scale;
}

void InterfaceScale::install(std::function<double()> factor)
{
    factor_ = std::move(factor);
    Q_EMIT factorChanged(this->factor());
}

double InterfaceScale::factor() const
{
    return factor_ ? factor_() : 1.0;
}

void InterfaceScale::setFactor(double factor)
{
    const double previous = this->factor();
    factor_ = [factor] { return factor; };
    // Signals only a real change: setting 1.0 while 1.0 applies stays silent, whereas install
    // signals each time.
    if (previous != factor)
        Q_EMIT factorChanged(factor);
}

} // namespace mofan
