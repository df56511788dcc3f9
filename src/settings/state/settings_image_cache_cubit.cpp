/*
 * Measures the image cache folder and empties it on request. A one-shot timer runs the first
 * measurement, and clearing is accepted only once a size has been emitted. Clearing ends with a
 * new measurement, so the size shown is what the folder really holds and not an assumed zero.
 */
#include "settings/state/settings_image_cache_cubit.h"

#include "core/clock/clock.h"
#include "core/cloud/image_cache.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"

#include <QDir>

namespace mofan {

namespace {

QCoro::Task<qint64> folderSize(QString folder)
{
    // The folder appears with the first cached image.
    if (!QDir(folder).exists())
        co_return 0;
    co_return co_await computeImageCacheSize(folder);
}

} // namespace

// An empty function is replaced by the app's own cache folder, so the later calls have something
// to call.
SettingsImageCacheCubit::SettingsImageCacheCubit(FolderFn folder)
    : Cubit(SettingsImageCacheState::initial()),
      folder_(folder ? std::move(folder) : FolderFn([] { return imageCacheDirectoryPath(); }))
{
}

std::shared_ptr<SettingsImageCacheCubit> SettingsImageCacheCubit::create(FolderFn folder)
{
    auto cubit = std::make_shared<SettingsImageCacheCubit>(std::move(folder));
    // Kept out of the constructor because weak_from_this gives an empty pointer until make_shared
    // has finished.
    cubit->start();
    return cubit;
}

void SettingsImageCacheCubit::start()
{
    std::weak_ptr<StateHolder> weak = weak_from_this();
    firstMeasure_ = Clock::instance().singleShot(kFirstMeasureDelayMs, [this, weak] {
        // The timer holds only a weak pointer, so it does not prolong the cubit's life; the lock
        // must succeed before the captured this is used.
        if (weak.lock())
            runDetached(measure());
    });
}

QCoro::Task<> SettingsImageCacheCubit::measure()
{
    auto self = keepAlive();
    try {
        const QString folder = co_await folder_();
        const qint64 size = co_await folderSize(folder);
        emit(SettingsImageCacheState::didReceivedSize(size));
    } catch (const std::exception& error) {
        logError(QStringLiteral("[SettingsImageCacheCubit] 计算图片缓存大小失败"), QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> SettingsImageCacheCubit::clear()
{
    auto self = keepAlive();
    // There is no wait between this test and setting the flag, so a second call made while a
    // clearing runs returns at once.
    if (!state().is<SettingsImageCacheStateDidReceivedSize>() || clearing_ || isClosed())
        co_return;
    clearing_ = true;
    try {
        const QString folder = co_await folder_();
        if (QDir(folder).exists())
            co_await clearImageCache(folder);
    } catch (const std::exception& error) {
        logError(QStringLiteral("[SettingsImageCacheCubit] 清除图片缓存失败"), QString::fromUtf8(error.what()));
    }
    // Runs after a failed clearing too, since some files may already be gone. The flag is still
    // set meanwhile, so no new clearing can begin until the size is refreshed.
    co_await measure();
    clearing_ = false;
}

} // namespace mofan
