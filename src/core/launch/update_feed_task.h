#pragma once
// Launch task: points the application updater at the server's update feed,
// BASE_URL followed by "/api/v1/auto-updater".
#include "core/launch/launch_task.h"

namespace mofan {

class UpdateFeedTask : public LaunchTask {
public:
    QString name() const override { return QStringLiteral("UpdateFeedTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
};

} // namespace mofan
