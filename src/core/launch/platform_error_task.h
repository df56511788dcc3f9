#pragma once
// Launch task: from now on every error that nothing caught is logged and
// counted as handled.
#include "core/launch/launch_task.h"

namespace mofan {

class PlatformErrorTask : public LaunchTask {
public:
    QString name() const override { return QStringLiteral("PlatformErrorTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
};

} // namespace mofan
