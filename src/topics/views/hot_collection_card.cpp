/*
 * Shows a saved item as a painted card and, while the pointer is over it, covers it with a shade
 * that carries the action buttons. The layout holds content_, whose geometry is the card itself;
 * the shade lies outside the layout and is fitted to content_ by hand. Entering takes a picture of
 * the content for the shade's backdrop before the shade is shown, and leaving hides it. Viewing
 * and handing off are done here, while deletion is passed to the owner's callback.
 */
#include "topics/views/hot_collection_card.h"

#include "topics/views/hand_off_hot_topic.h"
#include "topics/views/hand_off_menu.h"
#include "topics/views/hot_source_logo.h"
#include "topics/views/hot_topic_pages.h"

#include "kit/hover/hover_tooltip.h"
#include "kit/icons/svg_icon.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/text/general_text.h"
#include "kit/text/selectable_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kOuterVertical = spaceStep::kSm;
constexpr int kElevation = 2;
constexpr double kHotCollectionCardCornerRadius = 12;
constexpr QMargins kHotCollectionCardPadding(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
constexpr int kHotCollectionCardLogoSize = 24;
constexpr int kLogoGap = spaceStep::kSm;
constexpr double kHotCollectionCardTitleFontSize = typeStep::kBody;
constexpr int kHotCollectionCardTitleWeight = 700;
constexpr double kTimeFontSize = typeStep::kCaption;
constexpr double kRemarkFontSize = typeStep::kSubtitle;
constexpr int kLineGap = spaceStep::kXsSm;
constexpr int kButtonGap = spaceStep::kMd;
constexpr int kButtonBox = 36;
constexpr int kButtonsBottom = spaceStep::kSm;
constexpr double kShadeTopOpacity = 0.1;
constexpr double kShadeOpaqueFrom = 0.55;
// The content's picture is reduced to a third in each direction; a larger number blurs more.
constexpr int kBlurShrink = 3;
constexpr int kHandOffEntryHeight = 48;

// One icon button of the hover shade: red while the pointer is over it.
class ActionButton : public QAbstractButton {
public:
    ActionButton(const QString& icon, int iconSize, QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        setFixedSize(kButtonBox, kButtonBox);
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        icon_ = new SvgIcon(icon, QSize(iconSize, iconSize));
        // Lets presses on the icon through to the button, which would otherwise not receive them
        // over most of its middle.
        icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(icon_, 0, Qt::AlignCenter);
        recolor();
    }
    bool isHovered() const { return hovered_; }
    QColor iconColor() const { return icon_->tint(); }

protected:
    // QAbstractButton leaves this pure virtual, so it must exist; the icon child draws itself and
    // the button has no face of its own.
    void paintEvent(QPaintEvent*) override {}
    void enterEvent(QEnterEvent* e) override
    {
        QAbstractButton::enterEvent(e);
        hovered_ = true;
        recolor();
    }
    void leaveEvent(QEvent* e) override
    {
        QAbstractButton::leaveEvent(e);
        hovered_ = false;
        recolor();
    }
    void changeEvent(QEvent* e) override
    {
        QAbstractButton::changeEvent(e);
        // The theme is looked up from the widget, and the button is created before it has a
        // parent, so joining the card has to refresh the colour as well.
        if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ParentChange)
            recolor();
    }

private:
    void recolor()
    {
        const FixedColors& fixed = themeOf(this).fixedColors;
        icon_->setColor(hovered_ ? fixed.collectionActionHover : fixed.collectionAction);
    }

    SvgIcon* icon_ = nullptr;
    bool hovered_ = false;
};

// The shade over a hovered card: the card's content faintly blurred under a
// gradient of the theme's background, with the buttons along the bottom.
class HoverShade : public QWidget {
public:
    explicit HoverShade(QWidget* parent) : QWidget(parent) {}
    void setBackdrop(QPixmap backdrop)
    {
        // The small picture is kept as it is; painting stretches it to the whole shade, and that
        // stretch makes the blur.
        backdrop_ = std::move(backdrop);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kHotCollectionCardCornerRadius, kHotCollectionCardCornerRadius);
        // Keeps the backdrop within the same rounded corners as the card beneath.
        p.setClipPath(path);
        if (!backdrop_.isNull())
            p.drawPixmap(rect(), backdrop_);
        const QColor background = themeOf(this).colorScheme().surface;
        QLinearGradient shade(0, 0, 0, height());
        // On a card 200 high the background goes from a tenth of its opacity at the top to full at
        // 110 px, so the title shows through faintly and the buttons stand on a plain ground.
        shade.setColorAt(0, withOpacity(background, kShadeTopOpacity));
        shade.setColorAt(kShadeOpaqueFrom, background);
        shade.setColorAt(1, background);
        p.fillPath(path, shade);
    }

private:
    QPixmap backdrop_;
};

} // namespace

HotCollectionCard::HotCollectionCard(HotCollectionItem item, std::function<void(const QString&)> onDelete,
                                     QWidget* parent)
    : QWidget(parent), item_(std::move(item)), onDelete_(std::move(onDelete))
{
    auto* outer = new QVBoxLayout(this);
    // The margins leave room around content_ for the shadow that paintEvent draws outside the
    // card's edge.
    outer->setContentsMargins(kElevation, kOuterVertical, kElevation, kOuterVertical);
    content_ = new QWidget;
    outer->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(kHotCollectionCardPadding);
    column->setSpacing(kLineGap);

    auto* head = new QHBoxLayout;
    head->setSpacing(kLogoGap);
    head->addWidget(new HotSourceLogo(item_.platform, kHotCollectionCardLogoSize), 0, Qt::AlignTop);
    auto* title = new SelectableText({.text = item_.title, .fontSize = kHotCollectionCardTitleFontSize, .fontWeight = kHotCollectionCardTitleWeight});
    title->setObjectName(QStringLiteral("collectionTitle"));
    head->addWidget(title, 1);
    column->addLayout(head);

    time_ = new GeneralText({.text = formatCollectionTime(item_.createdAt), .fontSize = kTimeFontSize});
    time_->setObjectName(QStringLiteral("collectionTime"));
    column->addWidget(time_);
    // An empty remark adds no widget, so it leaves no extra line gap at the bottom.
    if (!item_.remark.isEmpty()) {
        auto* remark = new GeneralText({.text = item_.remark, .fontSize = kRemarkFontSize});
        remark->setObjectName(QStringLiteral("collectionRemark"));
        column->addWidget(remark);
    }

    // A child of the card and a sibling of content_: grabbing content_ therefore does not catch
    // the shade, and the layout does not give it space.
    auto* shade = new HoverShade(this);
    actions_ = shade;
    actions_->setObjectName(QStringLiteral("collectionActions"));
    auto* shadeColumn = new QVBoxLayout(actions_);
    shadeColumn->setContentsMargins(0, 0, 0, kButtonsBottom);
    shadeColumn->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kButtonGap);
    buttons->addStretch(1);
    struct Button {
        const char* name;
        const char* icon;
        int size;
        const char* tooltip;
        std::function<void()> action;
    };
    // The view action carries its own copy of the item; the other two go through this and read the
    // card's members when pressed.
    const HotCollectionItem entry = item_;
    const Button actions[] = {
        {"viewButton", "assets/icons/24x/show.svg", 28, "浏览详情", [entry] { openHotDetail(entry); }},
        {"handOffButton", "assets/icons/24x/ai_icon.svg", 28, "AI 创作", [this] { openHandOffMenu(); }},
        {"deleteButton", "assets/icons/16x/delete.svg", 24, "删除收藏",
         [this] {
             // Reports the id and nothing more; the card stays until its owner takes it away, and
             // without a callback the press does nothing.
             if (onDelete_)
                 onDelete_(item_.id);
         }},
    };
    for (const Button& action : actions) {
        auto* button = new ActionButton(QString::fromLatin1(action.icon), action.size);
        button->setObjectName(QString::fromLatin1(action.name));
        // The connection keeps its own copy of the action, so the local array may go when the
        // constructor ends.
        connect(button, &QAbstractButton::clicked, this, action.action);
        buttons->addWidget(new HoverTooltip(QString::fromUtf8(action.tooltip), button));
    }
    buttons->addStretch(1);
    shadeColumn->addLayout(buttons);
    actions_->hide();
    // Comes after time_ is created, since it colours that label.
    restyle();
}

void HotCollectionCard::restyle()
{
    time_->setColor(themeColorsOf(this).hint);
}

void HotCollectionCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A change of parent counts too, because the colours are looked up from the card and the
    // parent may bring others.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        restyle();
}

void HotCollectionCard::setHovered(bool hovered)
{
    // A repeated call with the same state neither takes a new picture nor shows the shade again.
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    if (hovered) {
        // The faint blur: the content shrunk and drawn back at full size.
        const QPixmap snapshot = content_->grab();
        // A content of 300 x 120 becomes 100 x 40 here, and smooth scaling in both directions
        // softens it.
        const QPixmap small = snapshot.scaled(snapshot.size() / kBlurShrink, Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation);
        static_cast<HoverShade*>(actions_)->setBackdrop(small);
        // The size may have changed while the shade was hidden, so it is fitted again before it is
        // shown.
        actions_->setGeometry(content_->geometry());
        actions_->show();
        actions_->raise();
    } else {
        actions_->hide();
    }
}

void HotCollectionCard::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void HotCollectionCard::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void HotCollectionCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps a visible shade on the card during a resize; its backdrop is still the picture taken
    // on entry, stretched to the new size until the next hover.
    actions_->setGeometry(content_->geometry());
}

void HotCollectionCard::openHandOffMenu()
{
    // While a menu is held here, another press does not open a second one over it.
    if (menu_)
        return;
    // The menu can outlive the card, for instance when the item is deleted meanwhile. The guarded
    // pointer then reads null and the choice is dropped.
    QPointer<HotCollectionCard> self(this);
    // Placed at the content's top-left corner, over the card, without a shadow. Its three rows of
    // 48 make 144 px plus the menu's padding.
    menu_ = showHandOffMenu(content_, {QPoint(0, 0), kHandOffEntryHeight, true},
                            [self](CreationHandOffTarget target) {
                                if (self)
                                    handOffHotTopic(target, self->item_.title);
                            });
}

void HotCollectionCard::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF card(content_->geometry());
    // The shadow is built from the outside in: first a layer 1 px wider on each side and 2 px
    // lower at 0.15 of the shadow's opacity, then one 0.5 px wider and 1 px lower at 0.3. Together
    // they darken towards the card.
    for (int i = kElevation; i >= 1; --i) {
        QColor layer = theme.colors.shadow;
        layer.setAlphaF(layer.alphaF() * 0.3 / i);
        p.setBrush(layer);
        p.drawRoundedRect(card.adjusted(-i * 0.5, 0, i * 0.5, i), kHotCollectionCardCornerRadius + i * 0.5, kHotCollectionCardCornerRadius + i * 0.5);
    }
    p.setBrush(theme.colorScheme().surface);
    p.drawRoundedRect(card, kHotCollectionCardCornerRadius, kHotCollectionCardCornerRadius);
    // Laid over the surface colour as a second fill of the same shape, so the order of the two
    // matters.
    p.setBrush(theme.fixedColors.elevationTint);
    p.drawRoundedRect(card, kHotCollectionCardCornerRadius, kHotCollectionCardCornerRadius);
}

} // namespace mofan
