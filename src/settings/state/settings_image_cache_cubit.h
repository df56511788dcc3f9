#pragma once
// The image-cache section's state holder: one second after it is made it
// measures the cache folder (a folder not made yet holds 0 bytes); clearing
// empties the folder and measures it again. Clearing before the first size is
// known does nothing. A failed measurement is logged and the state stays.
#include "core/clock/timer_handle.h"
#include "core/state/cubit.h"
#include "settings/state/settings_image_cache_state.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace mofan {

class SettingsImageCacheCubit : public Cubit<SettingsImageCacheState> {
public:
    static constexpr qint64 kFirstMeasureDelayMs = 1000;
    // Gives the cache folder's path ("tidewell_image_cache" in the app).
    using FolderFn = std::function<QCoro::Task<QString>()>;

    // Made, with the first measurement a second later on the app clock.
    static std::shared_ptr<SettingsImageCacheCubit> create(FolderFn folder = {});

    explicit SettingsImageCacheCubit(FolderFn folder);

    QCoro::Task<> clear();

private:
    void start();
    QCoro::Task<> measure();

    FolderFn folder_;
    TimerHandle firstMeasure_;
    bool clearing_ = false;
};

} // namespace mofan
