#pragma once
// Launch task holding the application data folder of the run; it does nothing
// further.
#include "core/launch/launch_task.h"

namespace mofan {

class DataDirectoryTask : public LaunchTask {
public:
    explicit DataDirectoryTask(QString directory) : directory_(std::move(directory)) {}

    QString name() const override { return QStringLiteral("DataDirectoryTask"); }
    QCoro::Task<> run(LaunchContext&) override { co_return; }

    const QString& directory() const { return directory_; }

private:
    QString directory_;
};

} // namespace mofan
