#include "notifications/views/notification_detail_dialog.h"

#include "notifications/views/format_notification_time.h"
#include "notifications/views/notification_type_style.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kDetailDialogCornerRadius = 20;
constexpr QMargins kDetailDialogHeaderPadding(spaceStep::k2xl, spaceStep::k2xl, spaceStep::kXl, spaceStep::kLgXl);
constexpr int kBadgeSize = 48;
constexpr int kBadgeIcon = 24;
constexpr double kBadgeTint = 0.12;
constexpr int kDetailDialogHeaderGap = spaceStep::kMdLg;
constexpr double kDetailDialogTitleSize = typeStep::kTitle;
constexpr double kMetaSize = typeStep::kCaption;
constexpr int kCloseSize = 32;
constexpr int kCloseIcon = 20;
constexpr QMargins kBodyPadding(spaceStep::k2xl, spaceStep::kXl, spaceStep::k2xl, spaceStep::k2xl);
constexpr int kSectionGap = spaceStep::kXl;
constexpr int kHeadingGap = spaceStep::kSmMd;
constexpr double kHeadingSize = typeStep::kBody;
constexpr int kBold = 700;
constexpr int kDetailDialogSemibold = 600;
constexpr double kDetailDialogContentSize = typeStep::kBody;
constexpr double kContentLineHeight = 150; // percent
constexpr QMargins kBoxPadding(spaceStep::kMdLg, spaceStep::kMd, spaceStep::kMdLg, spaceStep::kMd);
constexpr double kBoxRadius = 12;
constexpr double kDetailTint = 0.08;
constexpr int kRowGap = spaceStep::kSm;
constexpr int kRowIcon = 16;
constexpr double kRowSize = typeStep::kBodySmall;
constexpr int kTimeLabelWidth = 80;
const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A rounded box in one fill around its content.
class TintedBox : public QWidget {
public:
    TintedBox(QColor fill, QMargins padding) : fill_(std::move(fill))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(padding);
        layout->setSpacing(kRowGap);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill_);
        p.drawRoundedRect(QRectF(rect()), kBoxRadius, kBoxRadius);
    }

private:
    QColor fill_;
};

// The kind's icon on a faint tint of its colour, in a circle.
class TypeBadge : public QWidget {
public:
    TypeBadge(int icon, QColor color) : color_(std::move(color))
    {
        setFixedSize(kBadgeSize, kBadgeSize);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(materialIcon(icon, kBadgeIcon, color_), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(color_, kBadgeTint));
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

} // namespace

NotificationDetailDialog::NotificationDetailDialog(Notification notification, const QWidget* context)
    : notification_(std::move(notification))
{
    setObjectName(QStringLiteral("notificationDetail"));
    setMinimumWidth(kWidth);
    setMaximumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const AppTheme& theme = themeOf(context);
    column->addWidget(buildHeader(theme));
    column->addWidget(new HorizontalDivider);
    column->addWidget(buildBody(theme), 1);
}

void NotificationDetailDialog::open(QWidget* context, const Notification& notification)
{
    runDetached(showModalDialog(new NotificationDetailDialog(notification, context), context, nullptr, ModalDismissal::byUser,
                                themeOf(context).fixedColors.notificationDetailBarrier));
}

QWidget* NotificationDetailDialog::buildHeader(const AppTheme& theme)
{
    const QColor color = notificationTypeColor(notification_.type, theme.fixedColors);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(kDetailDialogHeaderPadding);
    row->setSpacing(kDetailDialogHeaderGap);
    row->addWidget(new TypeBadge(notificationTypeIcon(notification_.type), color), 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* title = new GeneralText(
        {.text = notification_.title, .fontSize = kDetailDialogTitleSize, .fontWeight = kDetailDialogSemibold, .color = theme.colors.text});
    title->setObjectName(QStringLiteral("detailTitle"));
    texts->addWidget(title);
    auto* meta = new QHBoxLayout;
    meta->setSpacing(10);
    auto* label = new GeneralText({.text = notificationTypeLabel(notification_.type),
                                   .fontSize = kMetaSize,
                                   .fontWeight = kDetailDialogSemibold,
                                   .color = color,
                                   .maxLines = 1});
    label->setObjectName(QStringLiteral("detailTypeLabel"));
    meta->addWidget(label);
    auto* age = new GeneralText(
        {.text = formatNotificationTime(notification_), .fontSize = kMetaSize, .color = notificationMutedText(theme), .maxLines = 1});
    age->setObjectName(QStringLiteral("detailAge"));
    meta->addWidget(age);
    meta->addStretch(1);
    texts->addLayout(meta);
    row->addLayout(texts, 1);

    QPointer<NotificationDetailDialog> self(this);
    close_ = new TooltipIconButton({.width = kCloseSize,
                                    .icon = materialIcon(material::kClose, kCloseIcon),
                                    .onPressed =
                                        [self] {
                                            if (self)
                                                closeModalDialog(self);
                                        },
                                    .iconColor = notificationMutedText(theme),
                                    .hoverIconColor = theme.fixedColors.notificationAccent,
                                    .tooltip = QStringLiteral("关闭")});
    row->addWidget(close_, 0, Qt::AlignTop);
    return header;
}

QWidget* NotificationDetailDialog::buildBody(const AppTheme& theme)
{
    const QColor color = notificationTypeColor(notification_.type, theme.fixedColors);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kBodyPadding);
    column->setSpacing(0);
    const auto heading = [&](const QString& text) {
        if (!headings_.isEmpty())
            column->addSpacing(kSectionGap);
        auto* label = new GeneralText({.text = text, .fontSize = kHeadingSize, .fontWeight = kBold, .color = theme.colors.text});
        headings_ << label;
        column->addWidget(label);
        column->addSpacing(kHeadingGap);
    };

    heading(QStringLiteral("通知内容"));
    auto* contentBox = new TintedBox(theme.colors.hoverBG3, kBoxPadding);
    auto* content = new QLabel;
    content->setObjectName(QStringLiteral("detailContent"));
    content->setTextFormat(Qt::RichText);
    content->setWordWrap(true);
    content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont contentFont = content->font();
    contentFont.setPixelSize(qRound(kDetailDialogContentSize));
    content->setFont(contentFont);
    QPalette palette = content->palette();
    palette.setColor(QPalette::WindowText, theme.colors.text);
    content->setPalette(palette);
    content->setText(QStringLiteral("<div style=\"line-height:%1%;\">%2</div>")
                         .arg(kContentLineHeight)
                         .arg(notification_.content.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
    contentBox->layout()->addWidget(content);
    column->addWidget(contentBox);

    struct Detail {
        int icon;
        QString label;
        QString value;
    };
    QList<Detail> details;
    if (notification_.task)
        details.append({material::kAssignment, QStringLiteral("任务标题"), notification_.task->title});
    if (notification_.studio)
        details.append({material::kBusiness, QStringLiteral("工作室名称"), notification_.studio->name});
    if (notification_.assignment)
        details.append({material::kAssignmentInd, QStringLiteral("分配"),
                        QStringLiteral("分配ID: ") + notification_.assignment->id});
    if (!details.isEmpty()) {
        heading(QStringLiteral("详细信息"));
        auto* box = new TintedBox(withOpacity(color, kDetailTint), kBoxPadding);
        for (const Detail& detail : details) {
            auto* row = new QHBoxLayout;
            row->setSpacing(kRowGap);
            row->addWidget(materialIcon(detail.icon, kRowIcon, color), 0, Qt::AlignTop);
            const QString text = detail.label + QStringLiteral(": ") + detail.value;
            detailRows_ << text;
            row->addWidget(new GeneralText({.text = text, .fontSize = kRowSize, .color = theme.colors.text}), 1);
            static_cast<QVBoxLayout*>(box->layout())->addLayout(row);
        }
        column->addWidget(box);
    }

    heading(QStringLiteral("更多信息"));
    QList<std::pair<QString, QDateTime>> times = {{QStringLiteral("创建时间"), notification_.createdAt},
                                                  {QStringLiteral("更新时间"), notification_.updatedAt}};
    if (notification_.expiresAt)
        times.append({QStringLiteral("过期时间"), *notification_.expiresAt});
    for (const auto& [label, time] : times) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        auto* name = new GeneralText(
            {.text = label + QLatin1Char(':'), .fontSize = kRowSize, .color = notificationMutedText(theme), .maxLines = 1});
        name->setFixedWidth(kTimeLabelWidth);
        row->addWidget(name);
        // In the zone the time was given in.
        const QString shown = time.toString(kTimePattern);
        row->addWidget(new GeneralText({.text = shown, .fontSize = kRowSize, .color = theme.colors.text}), 1);
        timeRows_ << label + QLatin1Char(':') + QLatin1Char(' ') + shown;
        column->addLayout(row);
        column->addSpacing(kRowGap);
    }
    column->addStretch(1);
    QScrollArea* scroll = plainScrollArea(body);
    scroll->setObjectName(QStringLiteral("detailBody"));
    return scroll;
}

QStringList NotificationDetailDialog::sectionHeadings() const
{
    QStringList out;
    for (GeneralText* heading : headings_)
        out << heading->text();
    return out;
}

QStringList NotificationDetailDialog::detailRows() const
{
    return detailRows_;
}

QStringList NotificationDetailDialog::timeRows() const
{
    return timeRows_;
}

void NotificationDetailDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(themeColorsOf(this).surface);
    p.drawRoundedRect(QRectF(rect()), kDetailDialogCornerRadius, kDetailDialogCornerRadius);
}

} // namespace mofan
