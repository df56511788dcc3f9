#pragma once
// An operation that the server refused, or that could not start, raised as an
// error: its printed form is "Exception: " followed by the message, the way
// the screens show such failures ("Exception: 虚拟人不存在").
#include <QString>

#include <stdexcept>

namespace mofan {

class ServiceError : public std::runtime_error {
public:
    explicit ServiceError(const QString& message);

    // The message without the "Exception: " prefix.
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace mofan
