#pragma once
// Launch task: reads the package and device information once, so that later
// reads are answered from memory. A failure of the device information is
// logged and the run goes on.
#include "core/launch/launch_task.h"

namespace mofan {

class PlatformInfoTask : public LaunchTask {
public:
    QString name() const override { return QStringLiteral("PlatformInfoTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
};

} // namespace mofan
