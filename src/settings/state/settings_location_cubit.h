#pragma once
// The data-location section's state holder: asks where the data folder is as
// soon as it is made and shows the answer; a failed answer is logged and the
// section keeps waiting.
#include "core/state/cubit.h"
#include "settings/state/settings_location_state.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace mofan {

class DataPathConfig;

class SettingsLocationCubit : public Cubit<SettingsLocationState> {
public:
    // Made, with the path being asked for at once.
    static std::shared_ptr<SettingsLocationCubit> create(std::shared_ptr<DataPathConfig> paths);

    explicit SettingsLocationCubit(std::shared_ptr<DataPathConfig> paths);

private:
    QCoro::Task<> load();

    std::shared_ptr<DataPathConfig> paths_;
};

} // namespace mofan
