#include "notifications/views/notification_header_item.h"

#include "notifications/state/notification_cubit.h"
#include "notifications/views/notification_button.h"
#include "notifications/views/notification_panel.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QDebug>
#include <QHBoxLayout>

namespace mofan {

namespace {
constexpr int kPanelGap = spaceStep::kSm;
constexpr qint64 kPanelFadeMs = 200;
} // namespace

void refreshUnreadBadge(const NotificationCubitLookup& lookup)
{
    const std::shared_ptr<NotificationCubit> cubit = lookup ? lookup() : nullptr;
    if (!cubit) {
        qDebug().noquote() << QStringLiteral("❌ 通知按钮获取NotificationCubit失败: ")
                                  + QStringLiteral("no NotificationCubit is provided here");
        return;
    }
    runDetached(cubit->refreshUnreadCount());
}

AnchoredPanelEntry* openNotificationPanel(QWidget* button, std::shared_ptr<NotificationCubit> cubit)
{
    if (!button || !cubit)
        return nullptr;
    auto entry = std::make_shared<QPointer<AnchoredPanelEntry>>();
    const auto close = [entry] {
        if (*entry)
            (*entry)->remove();
    };
    auto* panel = new NotificationPanel(std::move(cubit), close);
    *entry = AnchoredPanelEntry::show({
        .anchor = button,
        .panel = panel,
        .offset = QPoint(button->width() - NotificationPanel::kWidth, button->height() + kPanelGap),
        .width = NotificationPanel::kWidth,
        .height = NotificationPanel::kHeight,
        .onDismiss = close,
        .takeFocus = true,
        .barrier = themeOf(button).fixedColors.notificationBarrier,
        .fadeInMs = kPanelFadeMs,
    });
    return *entry;
}

NotificationHeaderItem::NotificationHeaderItem(NotificationCubitLookup lookup, QWidget* parent)
    : QWidget(parent), lookup_(std::move(lookup))
{
    setObjectName(QStringLiteral("notificationHeaderItem"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first lookup makes the cubit, which starts on its first page.
    QPointer<NotificationHeaderItem> self(this);
    button_ = new NotificationButton(lookup_ ? lookup_() : nullptr, [self] {
        if (self)
            self->openPanel();
    });
    layout->addWidget(button_);
    refreshUnreadBadge(lookup_);
    // A tick does not wait for the refresh before it.
    poll_ = Clock::instance().periodic(kPollMs, [self] {
        if (!self)
            return;
        qDebug().noquote() << QStringLiteral("🔄 轮询");
        refreshUnreadBadge(self->lookup_);
    });
}

NotificationHeaderItem::~NotificationHeaderItem()
{
    poll_.cancel();
    if (panel_)
        panel_->remove();
}

QSize NotificationHeaderItem::sizeHint() const
{
    return button_->sizeHint();
}

void NotificationHeaderItem::openPanel()
{
    if (panel_)
        return;
    panel_ = openNotificationPanel(button_, lookup_ ? lookup_() : nullptr);
}

} // namespace mofan
