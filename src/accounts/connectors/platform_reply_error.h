#pragma once
// A platform answered a user lookup, but with a reply that says neither who
// is logged in nor that nobody is (a refused status, an error code the lookup
// cannot go on from). Unreadable replies throw the JSON errors of records/;
// a request that got no answer throws TransportError.
#include "records/json.h"

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace mofan {

class PlatformReplyError : public std::runtime_error {
public:
    explicit PlatformReplyError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Pinduoduo's refusal: its error_msg and errorCode, and the whole reply.
class PinduoduoReplyError : public PlatformReplyError {
public:
    PinduoduoReplyError(QString errorMsg, std::int64_t errorCode, Json reply)
        : PlatformReplyError(QStringLiteral("Pinduoduo request failed: %1 (errorCode %2)").arg(errorMsg).arg(errorCode)),
          errorMsg_(std::move(errorMsg)), errorCode_(errorCode), reply_(std::move(reply))
    {
    }

    const QString& errorMsg() const { return errorMsg_; }
    std::int64_t errorCode() const { return errorCode_; }
    const Json& reply() const { return reply_; }

private:
    QString errorMsg_;
    std::int64_t errorCode_;
    Json reply_;
};

} // namespace mofan
