/*
 * Ties one switch to the notification cubit in both directions: a tap asks the cubit to toggle,
 * and each state it emits sets the switch. The page reads the current state before it subscribes,
 * so the switch starts right without waiting for a change.
 */
#include "settings/views/notification_settings_page.h"

#include "core/state/run_detached.h"
#include "kit/forms/toggle_switch.h"
#include "kit/i18n/localization.h"
#include "kit/scroll/plain_scroll_area.h"
#include "settings/state/notification_settings_cubit.h"
#include "settings/views/settings_row.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

NotificationSettingsPage::NotificationSettingsPage(std::shared_ptr<NotificationSettingsCubit> settings,
                                                   QWidget* parent)
    : QWidget(parent), settings_(std::move(settings))
{
    // Without settings the switch shows on, and taps reach no cubit.
    const bool on = settings_ ? settings_->state().isNotificationsEnabled : true;
    std::weak_ptr<NotificationSettingsCubit> weak = settings_;
    // The switch's new value is ignored: the call carries no value, and the listener below sets
    // the switch to whatever the cubit then reports. The weak pointer keeps the switch from
    // prolonging the cubit's life.
    switch_ = new ToggleSwitch(on, [weak](bool) {
        if (auto cubit = weak.lock())
            runDetached(cubit->toggleNotifications());
    });
    switch_->setObjectName(QStringLiteral("notificationsSwitch"));
    row_ = new SettingsRow({.title = i18n("settings.notifications.enableNotifications.label"),
                            .description = i18n("settings.notifications.enableNotifications.hint"),
                            .trailing = {switch_}});

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(row_);
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(plainScrollArea(content));

    if (settings_) {
        QPointer<ToggleSwitch> toggle(switch_);
        subscription_ = settings_->listen([toggle](const NotificationSettingsState& state) {
            if (toggle)
                toggle->setOn(state.isNotificationsEnabled);
        });
    }
}

} // namespace mofan
