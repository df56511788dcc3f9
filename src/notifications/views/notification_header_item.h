#pragma once
// The notification button as the app header hosts it: it finds the
// notification cubit through the lookup (which makes it, loading its first
// page, on the first call), asks for the unread summary at once and then
// every 30 s on the app clock until it goes, and opens the notification panel
// on a click.
#include "core/clock/timer_handle.h"
#include "kit/overlay/anchored_panel_entry.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class NotificationButton;
class NotificationCubit;

using NotificationCubitLookup = std::function<std::shared_ptr<NotificationCubit>()>;

class NotificationHeaderItem : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kPollMs = 30 * 1000;

    explicit NotificationHeaderItem(NotificationCubitLookup lookup, QWidget* parent = nullptr);
    ~NotificationHeaderItem() override;

    NotificationButton* button() const { return button_; }
    // The open panel's overlay entry, or null.
    AnchoredPanelEntry* panelEntry() const { return panel_; }

    QSize sizeHint() const override;

private:
    void openPanel();

    NotificationCubitLookup lookup_;
    NotificationButton* button_ = nullptr;
    TimerHandle poll_;
    QPointer<AnchoredPanelEntry> panel_;
};

// Runs refreshUnreadCount on the cubit the lookup finds; without one it says
// so on the console and does nothing else.
void refreshUnreadBadge(const NotificationCubitLookup& lookup);

// Opens the notification panel of the cubit in the overlay of the button's
// window over a dimming barrier: 8 below the button, its right edge on the
// button's. A click on the barrier, Escape and the panel's close button close
// it. Gives the overlay entry, or null without a window.
AnchoredPanelEntry* openNotificationPanel(QWidget* button, std::shared_ptr<NotificationCubit> cubit);

} // namespace mofan
