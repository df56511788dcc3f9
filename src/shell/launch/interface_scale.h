#pragma once
// The factor the whole interface is laid out and drawn at, given by a
// callback. The entry point installs a callback giving 1.0; the window launch
// task then applies the stored factor.
#include <QObject>

#include <functional>

namespace mofan {

class InterfaceScale : public QObject {
    Q_OBJECT
public:
    static constexpr double kMinFactor = 0.5;
    static constexpr double kMaxFactor = 2.0;

    static InterfaceScale& instance();

    void install(std::function<double()> factor);
    bool isInstalled() const { return static_cast<bool>(factor_); }
    // The callback's factor; 1.0 before one is installed.
    double factor() const;
    // Replaces the callback by a fixed factor.
    void setFactor(double factor);

Q_SIGNALS:
    void factorChanged(double factor);

private:
    using QObject::QObject;
    std::function<double()> factor_;
};

} // namespace mofan
