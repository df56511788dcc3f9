#pragma once
// One notification in full, as a modal dialog of 480 x 600: a header with
// the kind's icon in its colour, the title, the kind's label and the age,
// and a close button; under it the content ("通知内容"), the studio, task
// and assignment it names ("详细信息", only when it names one) and its times
// ("更多信息"; "过期时间" only when it expires). It shows the notification
// as it was given and changes nothing.
#include "notifications/models/notification.h"

#include <QWidget>

namespace mofan {

struct AppTheme;
class GeneralText;
class TooltipIconButton;

class NotificationDetailDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 600;

    // Coloured by the theme of `context` (the window it opens over).
    NotificationDetailDialog(Notification notification, const QWidget* context);

    // Shows the dialog over the window of `context`.
    static void open(QWidget* context, const Notification& notification);

    const Notification& notification() const { return notification_; }
    // The headings of the sections shown, in order.
    QStringList sectionHeadings() const;
    // The rows of "详细信息" ("任务标题: ...") and of "更多信息" ("创建时间:" ...).
    QStringList detailRows() const;
    QStringList timeRows() const;
    TooltipIconButton* closeButton() const { return close_; }

    // Its full size, which a window too low for it may cut down; its body
    // scrolls, so its height does not follow its texts.
    QSize sizeHint() const override { return QSize(kWidth, kHeight); }
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader(const AppTheme& theme);
    QWidget* buildBody(const AppTheme& theme);

    Notification notification_;
    TooltipIconButton* close_ = nullptr;
    QList<GeneralText*> headings_;
    QStringList detailRows_;
    QStringList timeRows_;
};

} // namespace mofan
