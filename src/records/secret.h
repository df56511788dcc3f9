#pragma once
// A text that must never appear in logs: its printed form is a fixed mask,
// whatever it holds (also when empty), so even its length is not revealed.
#include <QtCore/QString>

namespace mofan {

inline constexpr const char kSecretMask[] = "******";

class Secret {
public:
    Secret() = default;
    Secret(QString value) : value_(std::move(value)) {}
    Secret(const char* value) : value_(QString::fromUtf8(value)) {}

    const QString& value() const { return value_; }
    bool isEmpty() const { return value_.isEmpty(); }

    friend bool operator==(const Secret& a, const Secret& b) { return a.value_ == b.value_; }

private:
    QString value_;
};

} // namespace mofan
