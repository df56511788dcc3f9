#include "notifications/views/notification_list_item.h"

#include "notifications/views/format_notification_time.h"
#include "notifications/views/notification_type_style.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/icon_text_button.h"
#include "kit/popover/anchored_popover.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr QMargins kPadding(spaceStep::kMdLg, spaceStep::kMdLg, spaceStep::kSm, spaceStep::kMdLg);
constexpr double kListItemCornerRadius = 12;
constexpr double kListItemBorderWidth = 1;
constexpr int kDotSize = 8;
constexpr int kDotTop = 6; // lines the dot up with the title's first line
constexpr int kDotGlow = 3;
constexpr int kGap = spaceStep::kMd;
constexpr int kTextGap = spaceStep::kXs;
constexpr double kListItemTitleSize = typeStep::kBody;
constexpr double kListItemContentSize = typeStep::kCaption;
constexpr double kAgeSize = typeStep::kCaption;
constexpr int kMaxLines = 2;
constexpr int kMenuButtonSize = 32;
constexpr int kMenuIconSize = 18;
constexpr int kMenuWidth = 120;
constexpr double kUnreadFill = 0.06;
constexpr double kUnreadBorder = 0.25;
constexpr double kUnreadShadow = 0.08;
constexpr double kGlowOpacity = 0.35;

// Semibold while unread, medium once read.
constexpr int kUnreadWeight = 600;
constexpr int kReadWeight = 500;

// The square button that opens the item's menu.
class MenuButton : public QWidget {
public:
    MenuButton()
    {
        setObjectName(QStringLiteral("notificationMenuButton"));
        setFixedSize(kMenuButtonSize, kMenuButtonSize);
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        icon_ = materialIcon(material::kMoreHoriz, kMenuIconSize);
        icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(icon_, 0, Qt::AlignCenter);
        restyle();
    }

protected:
    void enterEvent(QEnterEvent*) override
    {
        hovered_ = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        hovered_ = false;
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!hovered_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(themeOf(this).fixedColors.hoverHighlight);
        p.drawRoundedRect(QRectF(rect()), kListItemCornerRadius / 2, kListItemCornerRadius / 2);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
            restyle();
    }

private:
    void restyle() { icon_->setColor(notificationMutedText(themeOf(this))); }

    SvgIcon* icon_ = nullptr;
    bool hovered_ = false;
};

} // namespace

NotificationListItem::NotificationListItem(Notification notification, std::function<void()> onTap,
                                           std::function<void()> onDelete, QWidget* parent)
    : TapArea(std::move(onTap), parent), notification_(std::move(notification)), onDelete_(std::move(onDelete))
{
    setObjectName(QStringLiteral("notificationItem"));
    const bool unread = !notification_.isRead;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding.left() + kDotSize + kGap, kPadding.top(), kPadding.right(), kPadding.bottom());
    row->setSpacing(kGap);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(kTextGap);
    title_ = new GeneralText({.text = notification_.title,
                              .fontSize = kListItemTitleSize,
                              .fontWeight = unread ? kUnreadWeight : kReadWeight,
                              .maxLines = kMaxLines,
                              .overflow = GeneralText::Overflow::ellipsis});
    title_->setObjectName(QStringLiteral("notificationTitle"));
    texts->addWidget(title_);
    if (!notification_.content.isEmpty()) {
        content_ = new GeneralText({.text = notification_.content,
                                    .fontSize = kListItemContentSize,
                                    .maxLines = kMaxLines,
                                    .overflow = GeneralText::Overflow::ellipsis});
        content_->setObjectName(QStringLiteral("notificationContent"));
        texts->addWidget(content_);
    }
    // A stretch rather than an alignment keeps the texts' height-for-width:
    // an aligned layout only gets its size hint, which cuts the second line.
    texts->addStretch(1);
    row->addLayout(texts, 1);

    age_ = new GeneralText({.text = formatNotificationTime(notification_),
                            .fontSize = kAgeSize,
                            .fontWeight = unread ? kReadWeight : 400,
                            .maxLines = 1});
    age_->setObjectName(QStringLiteral("notificationAge"));
    age_->setFixedWidth(age_->sizeHint().width());
    row->addWidget(age_, 0, Qt::AlignTop);

    QPointer<NotificationListItem> self(this);
    menu_ = new AnchoredPopover({.child = new MenuButton,
                                 .popupBuilder = [self]() -> QWidget* { return self ? self->buildMenu() : nullptr; },
                                 .direction = PopoverDirection::bottomWithRightAligned,
                                 .constraints = {.minWidth = kMenuWidth, .maxWidth = kMenuWidth},
                                 .margin = QMargins(4, 4, 4, 4),
                                 .offset = QPointF(0, 4)});
    row->addWidget(menu_, 0, Qt::AlignTop);
    restyle();
}

QString NotificationListItem::ageText() const
{
    return age_->text();
}

QWidget* NotificationListItem::buildMenu()
{
    QPointer<NotificationListItem> self(this);
    auto* label = new GeneralText({.text = QStringLiteral("删除"), .fontSize = kListItemTitleSize});
    auto* remove = new IconTextButton({.text = label,
                                       .onTap =
                                           [self] {
                                               if (!self)
                                                   return;
                                               self->menu_->hidePopover();
                                               if (self->onDelete_)
                                                   self->onDelete_();
                                           },
                                       .margin = QMargins(8, 6, 8, 6),
                                       .leftIcon = materialIcon(material::kDelete, 16)});
    remove->setObjectName(QStringLiteral("delete"));
    return remove;
}

void NotificationListItem::restyle()
{
    const AppTheme& theme = themeOf(this);
    title_->setColor(theme.colors.text);
    if (content_)
        content_->setColor(notificationMutedText(theme));
    age_->setColor(notificationMutedText(theme));
    update();
}

void NotificationListItem::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        restyle();
}

void NotificationListItem::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    const QColor accent = theme.fixedColors.notificationAccent;
    const QColor red = theme.fixedColors.notificationRed;
    const bool unread = !notification_.isRead;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double half = kListItemBorderWidth / 2;
    QRectF card = QRectF(rect()).adjusted(half, half, -half, -half);
    if (unread) {
        // A faint accent shadow just below the card.
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(accent, kUnreadShadow));
        p.drawRoundedRect(card.translated(0, 1), kListItemCornerRadius, kListItemCornerRadius);
        card.adjust(0, 0, 0, -1);
    }
    p.setBrush(themeColorsOf(this).surface);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(card, kListItemCornerRadius, kListItemCornerRadius);
    p.setBrush(unread ? withOpacity(accent, kUnreadFill) : theme.fixedColors.clear);
    p.setPen(QPen(unread ? withOpacity(accent, kUnreadBorder) : theme.colors.divider, kListItemBorderWidth));
    p.drawRoundedRect(card, kListItemCornerRadius, kListItemCornerRadius);

    const QRectF dot(kPadding.left(), kPadding.top() + kDotTop, kDotSize, kDotSize);
    p.setPen(Qt::NoPen);
    if (unread) {
        p.setBrush(withOpacity(red, kGlowOpacity));
        p.drawEllipse(dot.adjusted(-kDotGlow / 2.0, -kDotGlow / 2.0, kDotGlow / 2.0, kDotGlow / 2.0));
        p.setBrush(red);
    } else {
        p.setBrush(theme.colors.shader5);
    }
    p.drawEllipse(dot);
}

bool NotificationListItem::startsTap(const QPoint& pos) const
{
    // A press on the menu button reaches the item too; it is no tap.
    return !(menu_ && menu_->geometry().contains(pos));
}

} // namespace mofan
