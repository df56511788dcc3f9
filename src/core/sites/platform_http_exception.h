#pragma once
// The error a request to an outside platform raises when the platform's own
// answer says it failed: its message, the platform's status code and the
// answer's text. Printed as "PlatformHttpException: <message> (<code>)"; the
// body stays out of the printed text, since it may hold account data.
#include <QString>

#include <stdexcept>

namespace mofan {

class PlatformHttpException : public std::runtime_error {
public:
    PlatformHttpException(QString message, qint64 statusCode, QString body)
        : std::runtime_error(QStringLiteral("PlatformHttpException: %1 (%2)").arg(message).arg(statusCode).toStdString()),
          message_(std::move(message)), statusCode_(statusCode), body_(std::move(body))
    {
    }

    const QString& message() const { return message_; }
    qint64 statusCode() const { return statusCode_; }
    const QString& body() const { return body_; }

private:
    QString message_;
    qint64 statusCode_;
    QString body_;
};

} // namespace mofan
