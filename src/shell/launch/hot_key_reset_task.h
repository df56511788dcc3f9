#pragma once
// Launch task: unregisters every system-wide hot key of the application and
// forgets their handlers.
#include "core/launch/launch_task.h"

namespace mofan {

class HotKeyResetTask : public LaunchTask {
public:
    QString name() const override { return QStringLiteral("HotKeyResetTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
};

} // namespace mofan
