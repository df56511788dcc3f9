#pragma once
// The engine that publishes WeChat Channels records. Its platform step, where the
// record would be sent with the account's cookies, is not known to this app:
// every attempt ends as failed, naming the platform.
#include "publishing/services/publish_engine.h"

namespace mofan {

class ShipinhaoPublishEngine final : public PlatformPublishEngine {
public:
    QString platform() const override { return QStringLiteral("shipinhao"); }
};

} // namespace mofan
