#pragma once
// The notifications page: one switch that shows and flips whether the app may
// show notifications.
#include "records/broadcast.h"

#include <QWidget>

#include <memory>

namespace mofan {

class NotificationSettingsCubit;
class SettingsRow;
class ToggleSwitch;

class NotificationSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit NotificationSettingsPage(std::shared_ptr<NotificationSettingsCubit> settings, QWidget* parent = nullptr);

    SettingsRow* row() const { return row_; }
    ToggleSwitch* toggle() const { return switch_; }

private:
    std::shared_ptr<NotificationSettingsCubit> settings_;
    Subscription subscription_;
    SettingsRow* row_ = nullptr;
    ToggleSwitch* switch_ = nullptr;
};

} // namespace mofan
