#pragma once
// Launch task: loads the interface language (the locale saved under "locale",
// else the system's, else zh-CN).
#include "core/launch/launch_task.h"

namespace mofan {

class LocalizationTask : public LaunchTask {
public:
    QString name() const override { return QStringLiteral("LocalizationTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
};

} // namespace mofan
