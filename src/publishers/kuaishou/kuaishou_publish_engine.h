#pragma once
// The engine that publishes Kuaishou records. Its platform step, where the
// record would be sent with the account's cookies, is not known to this app:
// every attempt ends as failed, naming the platform.
#include "publishing/services/publish_engine.h"

namespace mofan {

class KuaishouPublishEngine final : public PlatformPublishEngine {
public:
    QString platform() const override { return QStringLiteral("kuaishou"); }
};

} // namespace mofan
