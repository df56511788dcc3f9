/*
 * Shows the notification panel as a view of a shared cubit. The constructor builds the widgets
 * once, colours them, subscribes to the cubit and draws its current state. From then on render
 * maps each state to the header, the tabs, one of three list faces and the footer, while clicks
 * start detached cubit tasks instead of changing the widgets themselves. Colours take a separate
 * path, through restyle on palette or parent changes. Restyle must run before the first render,
 * because it makes the load-more button that render shows or hides. Callbacks hold the panel
 * through a QPointer, so a late one finds null instead of a deleted panel.
 */
#include "notifications/views/notification_panel.h"

#include "notifications/state/notification_cubit.h"
#include "notifications/views/notification_detail_dialog.h"
#include "notifications/views/notification_list_item.h"
#include "notifications/views/notification_type_style.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/shimmer.h"
#include "kit/feedback/toast.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/layout/vertical_divider.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kNotificationPanelCornerRadius = 16;
constexpr int kShadowBlur = 32;
constexpr int kNotificationPanelShadowDrop = 8;
constexpr double kNotificationPanelShadowOpacity = 0.18;
constexpr QMargins kNotificationPanelHeaderPadding(spaceStep::kXl, spaceStep::kLgXl, spaceStep::kLg, spaceStep::kMd);
constexpr int kHeaderIconBox = 36;
constexpr int kHeaderIcon = 20;
// Used by IconBox, so the header's icon and the empty view's share this tint.
constexpr double kHeaderIconTint = 0.12;
// The banner reuses half of this gap between its icon and its text.
constexpr int kNotificationPanelHeaderGap = spaceStep::kMd;
constexpr double kNotificationPanelTitleSize = typeStep::kSubtitle;
constexpr double kUnreadSize = typeStep::kCaption;
constexpr int kActionSize = 32;
constexpr int kActionIcon = 20;
constexpr int kActionGap = spaceStep::kXs;
constexpr QMargins kFilterPadding(spaceStep::kXl, 0, spaceStep::kXl, spaceStep::kMd);
constexpr QMargins kTabPadding(spaceStep::kLg, spaceStep::kXsSm, spaceStep::kLg, spaceStep::kXsSm);
constexpr double kTabSize = typeStep::kBodySmall;
constexpr double kTabRadius = 6;
// Rounds both the box around the tabs and the header's icon box.
constexpr double kFilterBoxRadius = 8;
constexpr int kFilterBoxInset = spaceStep::kXsMinus;
constexpr int kTabDividerHeight = 14;
constexpr double kTabTint = 0.12;
constexpr QMargins kListPadding(spaceStep::kLg, spaceStep::kXs, spaceStep::kLg, spaceStep::kMd);
constexpr int kItemGap = spaceStep::kSm;
constexpr int kPlaceholderRows = 5;
// Must stay taller than the shape drawn in placeholderRow, whose lowest bar ends at 46 + 10 = 56.
constexpr int kPlaceholderHeight = 64;
constexpr int kEmptyIconBox = 64;
constexpr int kEmptyIcon = 32;
constexpr double kEmptyBoxRadius = 16;
constexpr double kEmptyTitleSize = typeStep::kBodyLarge;
constexpr double kEmptyHintSize = typeStep::kCaption;
constexpr int kEmptyGap = spaceStep::kMd;
constexpr QMargins kBannerPadding(spaceStep::kMd, spaceStep::kSm, spaceStep::kMd, spaceStep::kSm);
constexpr int kBannerIcon = 16;
constexpr double kBannerSize = typeStep::kBodySmall;
constexpr double kBannerRadius = 10;
constexpr double kBannerTint = 0.08;
constexpr double kBannerHoverTint = 0.16;
constexpr QMargins kFooterPadding(spaceStep::kLg, spaceStep::kSmMd, spaceStep::kLg, spaceStep::kMd);
constexpr double kFooterSize = typeStep::kCaption;
constexpr int kFooterGap = spaceStep::kSm;
constexpr int kSpinnerSize = 24;
constexpr double kSpinnerStroke = 2.5;
constexpr int kNotificationPanelSemibold = 600;

// A part that takes its colours from the theme again when the theme (or its
// place in the tree) changes.
template <class Base = QWidget>
class Restyled : public Base {
public:
    using Base::Base;

protected:
    // Called from the subclass constructors once their child widgets exist, since an override
    // touches those children. This base cannot call it in its own constructor, where the override
    // is not yet in effect.
    virtual void restyle() = 0;
    void changeEvent(QEvent* event) override
    {
        // The base handles the event first, so restyle runs on a widget that has already taken in
        // the change.
        Base::changeEvent(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
            restyle();
    }
};

// Something that reacts to a tap.
using Clickable = Restyled<TapArea>;

// One tab of the filter bar: accent semibold text on an accent tint while
// selected, grey text with a light tint under the pointer otherwise.
class FilterTab : public Clickable {
public:
    // Whether the tab is selected is fixed here and decides weight, colour and background. There
    // is no setter, so a change of filter needs new tabs, which render makes.
    FilterTab(const QString& text, bool selected, std::function<void()> onClick)
        : Clickable(std::move(onClick)), selected_(selected)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(kTabPadding);
        label_ = new GeneralText({.text = text, .fontSize = kTabSize, .fontWeight = selected ? kNotificationPanelSemibold : 500});
        // Lets presses and pointer moves over the text reach the tab itself, which handles the tap
        // and the hover.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label_);
        // Puts the selection in a dynamic property, where it can be read from outside without
        // knowing this local class.
        setProperty("selected", selected);
        restyle();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        // An idle tab paints nothing, so the box behind it shows through. Selection is tested
        // before hover below, so a selected tab looks the same under the pointer.
        if (!selected_ && !isHovered())
            return;
        QPainter p(this);
        if (selected_) {
            paintTintedChip(p, QRectF(rect()), theme.fixedColors.notificationAccent, kTabRadius, kTabTint);
            return;
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.fixedColors.hoverHighlight);
        p.drawRoundedRect(QRectF(rect()), kTabRadius, kTabRadius);
    }

private:
    void restyle() override
    {
        const AppTheme& theme = themeOf(this);
        label_->setColor(selected_ ? theme.fixedColors.notificationAccent : notificationMutedText(theme));
    }

    bool selected_;
    GeneralText* label_ = nullptr;
};

// The rounded box the tabs lie in.
class FilterBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(themeOf(this).colors.sidebarBg);
        p.drawRoundedRect(QRectF(rect()), kFilterBoxRadius, kFilterBoxRadius);
    }
};

// A placeholder shaped like a list item: a dot, two bars, a short bar and a
// square.
QWidget* placeholderRow()
{
    // The colours start out invalid and are set later by the owner's restyle. The lambda works out
    // the shape from the size it is given, so the bars follow the row's width.
    auto* row = new Shimmer(QColor(), QColor(), [](const QSizeF& size) {
        QPainterPath path;
        const double textLeft = 28;
        const double square = 32;
        // The text bars get what is left after the dot's column, the square and 24 of gaps. A row
        // 400 wide gives 400 - 28 - 32 - 24 = 316, so the bars are 221.2, 316 and 110.6 wide.
        const double textWidth = size.width() - textLeft - square - 24;
        path.addEllipse(QRectF(8, 10, 8, 8));
        path.addRoundedRect(QRectF(textLeft, 6, textWidth * 0.7, 14), 4, 4);
        path.addRoundedRect(QRectF(textLeft, 28, textWidth, 10), 4, 4);
        path.addRoundedRect(QRectF(textLeft, 46, textWidth * 0.35, 10), 4, 4);
        path.addRoundedRect(QRectF(size.width() - square - 8, 6, square, square), 6, 6);
        return path;
    });
    row->setFixedHeight(kPlaceholderHeight);
    return row;
}

// The list face for a first load. It keeps typed pointers to its rows so that a theme change can
// recolour them in place.
class Placeholders : public Restyled<> {
public:
    Placeholders()
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kListPadding);
        column->setSpacing(kItemGap);
        for (int i = 0; i < kPlaceholderRows; ++i) {
            auto* row = placeholderRow();
            // The cast holds only because placeholderRow creates a Shimmer and returns it as a
            // plain QWidget. Another widget type there would break it.
            rows_ << static_cast<Shimmer*>(row);
            column->addWidget(row);
        }
        // Takes up the spare height, so the rows stay together at the top.
        column->addStretch(1);
        restyle();
    }

protected:

private:
    void restyle() override
    {
        const FixedColors& colors = themeOf(this).fixedColors;
        for (Shimmer* row : rows_)
            row->setColors(colors.skeletonBase, colors.skeletonHighlight);
    }
    QList<Shimmer*> rows_;
};

// A rounded box in the accent tint around an icon (the header's bell, the
// empty view's).
class IconBox : public QWidget {
public:
    // The box only places the icon and paints behind it. The icon's colour stays with whoever made
    // it, which is why the panel and EmptyView keep their own icon pointers.
    IconBox(QWidget* icon, int size, double radius) : radius_(radius)
    {
        setFixedSize(size, size);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(icon, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(themeOf(this).fixedColors.notificationAccent, kHeaderIconTint));
        p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }

private:
    double radius_;
};

// The list face for when nothing passes the filter. Equal stretches above and below centre the
// group vertically.
class EmptyView : public Restyled<> {
public:
    EmptyView()
    {
        auto* column = new QVBoxLayout(this);
        // With the layout's own spacing at zero, only the explicit gaps count: a full one under
        // the icon and half of it between title and hint.
        column->setSpacing(0);
        column->addStretch(1);
        icon_ = materialIcon(material::kNotificationsNone, kEmptyIcon);
        column->addWidget(new IconBox(icon_, kEmptyIconBox, kEmptyBoxRadius), 0, Qt::AlignHCenter);
        column->addSpacing(kEmptyGap);
        title_ = new GeneralText({.text = QStringLiteral("暂无通知"),
                                  .fontSize = kEmptyTitleSize,
                                  .fontWeight = kNotificationPanelSemibold,
                                  .textAlign = Qt::AlignHCenter});
        title_->setObjectName(QStringLiteral("emptyTitle"));
        column->addWidget(title_);
        column->addSpacing(kEmptyGap / 2);
        hint_ = new GeneralText({.text = QStringLiteral("所有通知都会在这里显示"),
                                 .fontSize = kEmptyHintSize,
                                 .textAlign = Qt::AlignHCenter});
        column->addWidget(hint_);
        column->addStretch(1);
        restyle();
    }

protected:

private:
    void restyle() override
    {
        const AppTheme& theme = themeOf(this);
        icon_->setColor(theme.fixedColors.notificationAccent);
        title_->setColor(theme.colors.text);
        hint_->setColor(notificationMutedText(theme));
    }

    SvgIcon* icon_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralText* hint_ = nullptr;
};

// "有新通知，点击查看" on an accent tint that deepens under the pointer.
class NewNotificationsBanner : public Clickable {
public:
    explicit NewNotificationsBanner(std::function<void()> onClick) : Clickable(std::move(onClick))
    {
        setObjectName(QStringLiteral("newNotificationsBanner"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kBannerPadding);
        row->setSpacing(kNotificationPanelHeaderGap / 2);
        icon_ = materialIcon(material::kNewReleases, kBannerIcon);
        row->addWidget(icon_);
        label_ = new GeneralText({.text = QStringLiteral("有新通知，点击查看"), .fontSize = kBannerSize, .fontWeight = 500});
        row->addWidget(label_, 1);
        // The icon and the label cover most of the banner, so both let the mouse through to keep
        // the whole area clickable and the hover tint steady.
        for (QWidget* child : {static_cast<QWidget*>(icon_), static_cast<QWidget*>(label_)})
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        restyle();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The tint is chosen on each paint from the hover state, 0.16 under the pointer and 0.08
        // otherwise, so restyle only has to see to the icon and the text.
        p.setBrush(withOpacity(themeOf(this).fixedColors.notificationAccent,
                               isHovered() ? kBannerHoverTint : kBannerTint));
        p.drawRoundedRect(QRectF(rect()), kBannerRadius, kBannerRadius);
    }

private:
    void restyle() override
    {
        const QColor accent = themeOf(this).fixedColors.notificationAccent;
        icon_->setColor(accent);
        label_->setColor(accent);
    }

    SvgIcon* icon_ = nullptr;
    GeneralText* label_ = nullptr;
};

// A dropped item leaves the list and goes once its own events are over.
void retire(QWidget* widget)
{
    // Hiding takes the widget off the screen at once, while deletion waits for the event loop.
    // That matters because a widget can be retired from within its own click: a tab's callback may
    // lead to a new state that replaces the tab. A direct delete would free an object whose
    // handler is still running.
    widget->hide();
    widget->deleteLater();
}

// An unread notification is marked read first; the dialog shows it as it was
// clicked, also when marking failed (the panel tells of that).
QCoro::Task<> markReadThenOpen(QPointer<QWidget> panel, std::shared_ptr<NotificationCubit> cubit,
                               Notification notification)
{
    if (!notification.isRead) {
        // The list and the task are locals of the coroutine, so both live in its frame until the
        // await is over. The parameters are taken by value for the same reason: the item that was
        // clicked may be replaced while marking runs.
        const QStringList ids{notification.id};
        auto marking = cubit->markNotificationsAsRead(ids);
        co_await std::move(marking);
    }
    // The panel may have been closed and deleted during the await. In that case no dialog opens.
    if (panel)
        NotificationDetailDialog::open(panel, notification);
}

} // namespace

NotificationPanel::NotificationPanel(std::shared_ptr<NotificationCubit> cubit, std::function<void()> onClose,
                                     QWidget* parent)
    : QWidget(parent), cubit_(std::move(cubit)), onClose_(std::move(onClose))
{
    setObjectName(QStringLiteral("notificationPanel"));
    setFixedSize(kWidth, kHeight);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(kShadowBlur);
    shadow->setOffset(0, kNotificationPanelShadowDrop);
    // The widget takes ownership of the effect. Its colour comes from the theme and is set in
    // restyle.
    setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildFilterBar());
    column->addWidget(buildList(), 1);
    // Needs the three build calls above, since it colours widgets they create.
    restyle();

    QPointer<NotificationPanel> self(this);
    // The subscription outlives this call and is cancelled in the destructor.
    subscription_ = cubit_->listen([self](const NotificationCenterState& state) {
        if (self)
            self->render(state);
    });
    // Draws what the cubit already holds, so the panel is filled without waiting for the next
    // change.
    render(cubit_->state());
}

NotificationPanel::~NotificationPanel()
{
    // Has to happen here: the QPointer in the listener turns null only in the QWidget base
    // destructor, which runs after this class's own members are gone.
    subscription_.cancel();
}

QWidget* NotificationPanel::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(kNotificationPanelHeaderPadding);
    row->setSpacing(kNotificationPanelHeaderGap);
    icon_ = materialIcon(material::kNotificationsNone, kHeaderIcon);
    row->addWidget(new IconBox(icon_, kHeaderIconBox, kFilterBoxRadius));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new GeneralText({.text = QStringLiteral("任务通知"), .fontSize = kNotificationPanelTitleSize, .fontWeight = kNotificationPanelSemibold});
    texts->addWidget(title_);
    // Starts empty because render writes the count, also during construction.
    unread_ = new GeneralText({.text = QString(), .fontSize = kUnreadSize, .maxLines = 1});
    unread_->setObjectName(QStringLiteral("unreadText"));
    texts->addWidget(unread_);
    row->addLayout(texts, 1);

    QPointer<NotificationPanel> self(this);
    // Gives the three header buttons the same size. Their colours are left to restyle, which sets
    // a normal and an accent colour on each.
    const auto action = [](int icon, const QString& tooltip, std::function<void()> onPressed) {
        return new TooltipIconButton({.width = kActionSize,
                                      .icon = materialIcon(icon, kActionIcon),
                                      .onPressed = std::move(onPressed),
                                      .tooltip = tooltip});
    };
    auto actions = new QHBoxLayout;
    actions->setSpacing(kActionGap);
    markAll_ = action(material::kDoneAll, QStringLiteral("全部标记已读"), [self] {
        if (self)
            runDetached(self->cubit_->markAllAsRead());
    });
    refresh_ = action(material::kRefresh, QStringLiteral("刷新"), [self] {
        if (self)
            runDetached(self->cubit_->loadFirstNotificationPage());
    });
    close_ = action(material::kClose, QStringLiteral("关闭"), [self] {
        // The close callback may be an empty std::function, and calling one would throw, so it is
        // tested along with the panel.
        if (self && self->onClose_)
            self->onClose_();
    });
    for (TooltipIconButton* button : {markAll_, refresh_, close_})
        actions->addWidget(button);
    row->addLayout(actions);
    // Keeps the buttons level with the title instead of centring them against the two lines of
    // text.
    row->setAlignment(actions, Qt::AlignTop);
    return header;
}

QWidget* NotificationPanel::buildFilterBar()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(kFilterPadding);
    auto* box = new FilterBox;
    // Stays empty until the first render, which fills it because there are no tabs yet.
    tabRow_ = new QHBoxLayout(box);
    tabRow_->setContentsMargins(kFilterBoxInset, kFilterBoxInset, kFilterBoxInset, kFilterBoxInset);
    tabRow_->setSpacing(kFilterBoxInset);
    row->addWidget(box);
    row->addStretch(1);
    return bar;
}

QWidget* NotificationPanel::buildList()
{
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The placeholders, the empty view and the scroll area all have stretch 1 in this column.
    // Render shows exactly one of them, and that one gets the free height.
    placeholders_ = new Placeholders;
    placeholders_->setObjectName(QStringLiteral("notificationPlaceholders"));
    column->addWidget(placeholders_, 1);
    empty_ = new EmptyView;
    empty_->setObjectName(QStringLiteral("notificationsEmpty"));
    column->addWidget(empty_, 1);

    QPointer<NotificationPanel> self(this);
    banner_ = new NewNotificationsBanner([self] {
        if (self)
            runDetached(self->cubit_->loadFirstNotificationPage());
    });
    // The banner's margins belong to this box, so render hides the box rather than the banner.
    // Otherwise an empty strip would remain above the list.
    auto* bannerBox = new QWidget;
    bannerBox->setObjectName(QStringLiteral("bannerBox"));
    auto* bannerRow = new QVBoxLayout(bannerBox);
    bannerRow->setContentsMargins(kListPadding.left(), kListPadding.top(), kListPadding.right(), kItemGap);
    bannerRow->addWidget(banner_);
    column->addWidget(bannerBox);

    auto* content = new QWidget;
    itemColumn_ = new QVBoxLayout(content);
    itemColumn_->setContentsMargins(kListPadding);
    itemColumn_->setSpacing(kItemGap);
    // This stretch must stay the last entry so that a short list sits at the top. RenderItems
    // inserts in front of it by index.
    itemColumn_->addStretch(1);
    scroll_ = plainScrollArea(content);
    scroll_->setObjectName(QStringLiteral("notificationList"));
    column->addWidget(scroll_, 1);

    footer_ = new QWidget;
    footer_->setObjectName(QStringLiteral("notificationFooter"));
    auto* footerColumn = new QVBoxLayout(footer_);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(0);
    footerColumn->addWidget(new HorizontalDivider);
    auto* footerBody = new QVBoxLayout;
    footerBody->setContentsMargins(kFooterPadding);
    footerBody->setSpacing(kFooterGap);
    footerLine_ = new GeneralText({.text = QString(), .fontSize = kFooterSize, .textAlign = Qt::AlignHCenter});
    footerBody->addWidget(footerLine_);
    // A fixed place for a button that is replaced on theme changes. A new button added straight to
    // the footer's layout would land below the spinner.
    loadMoreSlot_ = new QWidget;
    auto* slotRow = new QHBoxLayout(loadMoreSlot_);
    slotRow->setContentsMargins(0, 0, 0, 0);
    footerBody->addWidget(loadMoreSlot_, 0, Qt::AlignHCenter);
    spinner_ = new LoadingSpinner(kSpinnerSize, QColor(), kSpinnerStroke);
    spinner_->setObjectName(QStringLiteral("loadingMore"));
    footerBody->addWidget(spinner_, 0, Qt::AlignHCenter);
    footerColumn->addLayout(footerBody);
    column->addWidget(footer_);
    return area;
}

void NotificationPanel::restyle()
{
    const AppTheme& theme = themeOf(this);
    const QColor accent = theme.fixedColors.notificationAccent;
    // The cast gives null if the widget carries no drop shadow, and the step is then skipped.
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect()))
        shadow->setColor(withOpacity(theme.fixedColors.shade, kNotificationPanelShadowOpacity));
    icon_->setColor(accent);
    title_->setColor(accent);
    // Repeats render's choice of colour from the current state, so a theme change alone does not
    // lose the accent on a non-zero count.
    unread_->setColor(cubit_ && cubit_->state().unreadCount >= 1 ? accent : notificationMutedText(theme));
    footerLine_->setColor(notificationMutedText(theme));
    spinner_->setColor(accent);
    for (TooltipIconButton* button : {markAll_, refresh_, close_})
        button->setIconColors(notificationMutedText(theme), accent);
    makeLoadMoreButton();
    update();
}

// The button takes its colours when it is made, so a new theme makes it anew.
void NotificationPanel::makeLoadMoreButton()
{
    const AppTheme& theme = themeOf(this);
    // The button's own background tells which accent it was made with. If that is still current,
    // repeated palette or parent events leave it alone.
    if (loadMore_ && loadMore_->params().backgroundColor == theme.fixedColors.notificationAccent)
        return;
    // Must be read before retire, which hides the old button. The new one takes over this state,
    // so a theme change while more is loading does not bring the button up beside the spinner. The
    // first button counts as shown.
    const bool shown = !loadMore_ || !loadMore_->isHidden();
    if (loadMore_)
        retire(loadMore_);
    QPointer<NotificationPanel> self(this);
    loadMore_ = new GeneralButton({.size = ButtonSize::small,
                                   .onPressed =
                                       [self] {
                                           if (self)
                                               runDetached(self->cubit_->loadMoreNotifications());
                                       },
                                   .text = QStringLiteral("加载更多"),
                                   .backgroundColor = theme.fixedColors.notificationAccent,
                                   .textColor = theme.fixedColors.onFilledButton});
    loadMore_->setObjectName(QStringLiteral("loadMore"));
    if (!shown)
        loadMore_->hide();
    loadMoreSlot_->layout()->addWidget(loadMore_);
}

void NotificationPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        restyle();
}

void NotificationPanel::paintEvent(QPaintEvent*)
{
    // Only the rounded shape is painted. The corners stay clear, and the shadow effect follows
    // that outline.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(themeColorsOf(this).surface);
    p.drawRoundedRect(QRectF(rect()), kNotificationPanelCornerRadius, kNotificationPanelCornerRadius);
}

void NotificationPanel::render(const NotificationCenterState& state)
{
    // This call then draws nothing else: count, tabs and items stay as the last state without an
    // error left them.
    if (state.errorMessage) {
        // One toast per failure; the cubit forgets the error once it is shown.
        showErrorToast(this, *state.errorMessage);
        cubit_->clearError();
        return;
    }
    const AppTheme& theme = themeOf(this);
    const bool anyUnread = state.unreadCount >= 1;
    // A count of 3 reads "3 条未读"; zero gives the fixed text in the muted colour and hides the
    // mark-all button.
    unread_->setText(anyUnread ? QString::number(state.unreadCount) + QStringLiteral(" 条未读")
                               : QStringLiteral("暂无未读消息"));
    unread_->setColor(anyUnread ? theme.fixedColors.notificationAccent : notificationMutedText(theme));
    markAll_->setVisible(state.unreadCount > 0);

    // The optional has three cases but there are two tabs. Only a filter that is set and false
    // selects the unread tab; an unset filter and one set to true both select the first.
    const NotificationFilter filter =
        state.readFilter && !*state.readFilter ? NotificationFilter::unread : NotificationFilter::all;
    // Tabs are rebuilt only when the filter changes or on the first render. Other states leave
    // them in place, which keeps their hover.
    if (filter != filter_ || tabs_.isEmpty()) {
        filter_ = filter;
        QHBoxLayout* row = tabRow_;
        // takeAt gives null once the row is empty, which ends the loop. Deleting a layout item
        // does not delete its widget, so tabs and dividers are retired separately.
        while (QLayoutItem* item = row->takeAt(0)) {
            if (QWidget* widget = item->widget())
                retire(widget);
            delete item;
        }
        tabs_.clear();
        QPointer<NotificationPanel> self(this);
        const std::pair<NotificationFilter, QString> tabs[] = {{NotificationFilter::all, QStringLiteral("全部")},
                                                               {NotificationFilter::unread, QStringLiteral("未读")}};
        // The order of this array sets the indices that tab() relies on: 0 for all, 1 for unread.
        for (const auto& [value, text] : tabs) {
            auto* tab = new FilterTab(text, value == filter_, [self, value = value] {
                if (!self)
                    return;
                if (value == NotificationFilter::unread)
                    runDetached(self->cubit_->loadFilteredFirstPage(false));
                else
                    runDetached(self->cubit_->showAllNotifications());
            });
            tab->setObjectName(value == NotificationFilter::unread ? QStringLiteral("unreadTab")
                                                                   : QStringLiteral("allTab"));
            tabs_ << tab;
            row->addWidget(tab);
            row->addWidget(new VerticalDivider(kTabDividerHeight), 0, Qt::AlignVCenter);
        }
    }

    QList<Notification> visible;
    // The loaded list is filtered again here, so an item marked read drops out of the unread view
    // as soon as the state says so. With the filter at false, items with isRead false, true, false
    // leave the first and third.
    for (const Notification& notification : state.notifications)
        if (!state.readFilter || notification.isRead == *state.readFilter)
            visible << notification;

    // Placeholders appear only while nothing is loaded at all. A refresh over existing items keeps
    // them on screen, and loaded items that are all filtered out give the empty view even during
    // loading.
    if (state.isLoading && state.notifications.isEmpty())
        face_ = ListFace::placeholders;
    else if (visible.isEmpty())
        face_ = ListFace::empty;
    else
        face_ = ListFace::items;
    placeholders_->setVisible(face_ == ListFace::placeholders);
    empty_->setVisible(face_ == ListFace::empty);
    const bool listShown = face_ == ListFace::items;
    scroll_->setVisible(listShown);
    banner_->parentWidget()->setVisible(listShown && state.hasNew);
    // Loading keeps the footer up even when hasMore is false, since the spinner lies inside it.
    const bool footerShown = listShown && (state.hasMore || state.isLoadingMore);
    footer_->setVisible(footerShown);
    footerLine_->setText(QStringLiteral("第 %1 页 · 共 %2 条通知 · 当前显示 %3 条")
                             .arg(state.currentPage)
                             .arg(state.totalCount)
                             .arg(state.notifications.size()));
    loadMore_->setVisible(!state.isLoadingMore);
    spinner_->setVisible(state.isLoadingMore);
    // Any face other than the items passes an empty list, which retires all items. They are made
    // anew when the list returns.
    renderItems(listShown ? visible : QList<Notification>());
}

// Matches the wanted list against the items of the previous state: reuse what is unchanged, make
// what is new, retire the rest, then touch the layout only if the sequence differs.
void NotificationPanel::renderItems(const QList<Notification>& visible)
{
    // Items are kept by id (and occurrence) while their notification stays the
    // same, so the list keeps its place, hover and open menus across states.
    QHash<QString, NotificationListItem*> kept;
    QList<NotificationListItem*> shown;
    QHash<QString, int> seen;
    QPointer<NotificationPanel> self(this);
    for (const Notification& notification : visible) {
        // The count tells repeated ids apart: "a" twice gives "a\n0" and "a\n1". The line break
        // keeps id and count separate; without it, occurrence 10 of "a" and occurrence 0 of "a1"
        // would both be "a10".
        const QString key = notification.id + QLatin1Char('\n') + QString::number(seen[notification.id]++);
        // Taking the item out means that after the loop items_ holds just those no longer wanted.
        // An unknown key gives null.
        NotificationListItem* item = items_.take(key);
        // An item cannot be updated in place, so any change, such as becoming read, replaces it.
        if (item && !(item->notification() == notification)) {
            retire(item);
            item = nullptr;
        }
        if (!item) {
            const QString id = notification.id;
            // The callbacks hold their own copies of the notification and its id. These cannot go
            // stale, because a changed notification gets a new item with new callbacks.
            item = new NotificationListItem(
                notification,
                [self, notification] {
                    if (self)
                        self->openNotification(notification);
                },
                [self, id] {
                    if (self)
                        runDetached(self->cubit_->removeNotifications({id}));
                });
        }
        kept.insert(key, item);
        shown << item;
    }
    for (NotificationListItem* gone : std::as_const(items_))
        retire(gone);
    items_ = kept;
    // Comparing pointers in order catches additions, removals, replacements and moves. A retired
    // item still occupies its memory here, so a new one cannot have the same address and pass for
    // it.
    if (shown == shownItems_)
        return;
    // Retired items are still in this list and still exist, as their deletion is deferred.
    // Removing them from the layout does not delete them either.
    for (NotificationListItem* item : shownItems_)
        itemColumn_->removeWidget(item);
    // Only the stretch is left at this point, so inserting at 0, 1, 2 and so on pushes it to the
    // end.
    for (int i = 0; i < shown.size(); ++i)
        itemColumn_->insertWidget(i, shown[i]);
    for (NotificationListItem* item : shown)
        item->show();
    shownItems_ = shown;
}

void NotificationPanel::openNotification(const Notification& notification)
{
    // Passes the panel as a guarded pointer and the cubit as a shared one, so the coroutine can
    // finish after the panel is gone. The notification is copied into it before this call returns.
    runDetached(markReadThenOpen(this, cubit_, notification));
}

QString NotificationPanel::unreadText() const
{
    return unread_->text();
}

TooltipIconButton* NotificationPanel::markAllButton() const
{
    // isVisibleTo asks whether the button would show if the panel did, so the answer also holds
    // before the panel is on screen. The accessors below use it the same way.
    return markAll_->isVisibleTo(this) ? markAll_ : nullptr;
}

QWidget* NotificationPanel::tab(NotificationFilter filter) const
{
    return tabs_.value(filter == NotificationFilter::unread ? 1 : 0);
}

QList<NotificationListItem*> NotificationPanel::items() const
{
    return face_ == ListFace::items ? shownItems_ : QList<NotificationListItem*>();
}

QWidget* NotificationPanel::newNotificationsBanner() const
{
    // Asks the surrounding box, the widget that render hides; the banner itself is never hidden
    // directly.
    return banner_->parentWidget()->isVisibleTo(this) ? banner_ : nullptr;
}

QString NotificationPanel::footerText() const
{
    return footer_->isVisibleTo(this) ? footerLine_->text() : QString();
}

GeneralButton* NotificationPanel::loadMoreButton() const
{
    // The button's own flag is not enough: render sets it on every state it draws, also while the
    // whole footer is hidden.
    return footer_->isVisibleTo(this) && loadMore_->isVisibleTo(this) ? loadMore_ : nullptr;
}

QWidget* NotificationPanel::loadMoreSpinner() const
{
    return footer_->isVisibleTo(this) && spinner_->isVisibleTo(this) ? spinner_ : nullptr;
}

} // namespace mofan
