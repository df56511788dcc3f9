/*
 * Turns one asynchronous read of the data path into at most one state change, with create() as the
 * way in that starts the read.
 */
#include "settings/state/settings_location_cubit.h"

#include "core/launch/data_path_config.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"

namespace mofan {

SettingsLocationCubit::SettingsLocationCubit(std::shared_ptr<DataPathConfig> paths)
    : Cubit(SettingsLocationState::initial()), paths_(std::move(paths))
{
}

std::shared_ptr<SettingsLocationCubit> SettingsLocationCubit::create(std::shared_ptr<DataPathConfig> paths)
{
    auto cubit = std::make_shared<SettingsLocationCubit>(std::move(paths));
    runDetached(cubit->load());
    return cubit;
}

QCoro::Task<> SettingsLocationCubit::load()
{
    // Held in the coroutine's frame, so the cubit outlives the wait even if the caller of create()
    // drops its pointer first.
    auto self = keepAlive();
    auto paths = paths_;
    QString path;
    try {
        path = co_await paths->dataPath();
    } catch (const std::exception& error) {
        logError(QStringLiteral("[SettingsLocationCubit] 读取数据存储位置失败"), QString::fromUtf8(error.what()));
        co_return;
    }
    emit(SettingsLocationState::didReceivedPath(path));
}

} // namespace mofan
