/*
 * Shows one document as a file icon, name and date, with a layer of three action buttons laid over
 * it while the pointer is inside. The layer is a child outside the column layout: resizeEvent fits
 * it to the card, and enterEvent and leaveEvent show and hide it. A button click passes the card's
 * own document_ to the matching callback in actions_. Colours are read from the theme at paint
 * time, or set again on a palette change where a child widget keeps its colour.
 */
#include "virtual_humans/views/memory_document_card.h"

#include "virtual_humans/views/memory_file_type_icon.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/vertical_gap.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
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
constexpr int kMemoryDocumentCardShadowRoom = 3;
constexpr double kMemoryDocumentCardCornerRadius = 10;
constexpr int kMemoryDocumentCardPadding = spaceStep::kMd;
constexpr int kFileIconSize = 48;
constexpr int kGapBelowIcon = spaceStep::kSm;
constexpr int kGapBelowName = spaceStep::kXs;
constexpr double kNameFontSize = typeStep::kBodySmall;
constexpr double kDateFontSize = typeStep::kCaptionSmall;
constexpr int kNameLines = 2;
constexpr int kActionIconSize = 20;
constexpr int kActionButtonSize = 32;
constexpr int kActionSpacing = spaceStep::kSm;
constexpr int kActionBottom = spaceStep::kSm;
// At a card height of 200 the shade starts at y = 70.
constexpr double kShadeFrom = 0.35; // where the shade starts, as a share of the height
constexpr double kShadeOpacity = 0.6;

// One action on the shade: white, in the accent colour while the pointer is over it.
class ActionIcon : public QAbstractButton {
public:
    ActionIcon(int glyph, const QString& tooltip, std::function<void()> onTap)
    {
        setFixedSize(kActionButtonSize, kActionButtonSize);
        setCursor(Qt::PointingHandCursor);
        setToolTip(tooltip);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        icon_ = materialIcon(glyph, kActionIconSize);
        // The icon lies over the middle of the button, so it lets the mouse through and presses
        // land on the button itself.
        icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(icon_, 0, Qt::AlignCenter);
        // With the button as context the connection ends when the button is destroyed, and the
        // callback goes with it.
        connect(this, &QAbstractButton::clicked, this, std::move(onTap));
        recolour();
    }
    bool isHovered() const { return hovered_; }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so it must be defined; it stays empty
    // because the child icon does the drawing.
    void paintEvent(QPaintEvent*) override {}
    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        hovered_ = true;
        recolour();
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        hovered_ = false;
        recolour();
    }
    void changeEvent(QEvent* event) override
    {
        QAbstractButton::changeEvent(event);
        // The icon keeps the colour it was given, so a theme change that arrives as a new palette
        // has to set it again, with the hover state respected.
        if (event->type() == QEvent::PaletteChange)
            recolour();
    }

private:
    void recolour()
    {
        const AppTheme& theme = themeOf(this);
        icon_->setColor(hovered_ ? theme.colors.primary : theme.fixedColors.onFilledButton);
    }

    SvgIcon* icon_ = nullptr;
    bool hovered_ = false;
};

// Darkens the card's lower part so the white actions read on any card.
class ActionShade : public QWidget {
public:
    explicit ActionShade(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor black = themeOf(this).fixedColors.shade;
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, withOpacity(black, 0));
        // A second clear stop keeps the upper part untouched; without it the shade would begin at
        // the top edge. From here the opacity climbs evenly to 0.6: on a height of 200 it is 0
        // down to y = 70, 0.3 at y = 135 and 0.6 at the bottom.
        shade.setColorAt(kShadeFrom, withOpacity(black, 0));
        shade.setColorAt(1, withOpacity(black, kShadeOpacity));
        QPainterPath card;
        // Uses the card's own corner radius, so the shade does not stick out at the rounded
        // corners.
        card.addRoundedRect(QRectF(rect()), kMemoryDocumentCardCornerRadius, kMemoryDocumentCardCornerRadius);
        painter.fillPath(card, shade);
    }
};

} // namespace

MemoryDocumentCard::MemoryDocumentCard(MemoryDocument document, Actions actions, QWidget* parent)
    : QWidget(parent), document_(std::move(document)), actions_(std::move(actions))
{
    setAttribute(Qt::WA_Hover);
    const QString name = document_.displayName();
    auto* column = new QVBoxLayout(this);
    // The shadow room comes on top of the padding because the card is painted that much inside the
    // widget.
    const int inset = kMemoryDocumentCardShadowRoom + kMemoryDocumentCardPadding;
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);
    // This stretch and the one after the date share the spare height, which keeps the content
    // centred vertically.
    column->addStretch(1);
    column->addWidget(memoryFileTypeIcon(name, kFileIconSize, this), 0, Qt::AlignHCenter);
    column->addWidget(new VerticalGap(kGapBelowIcon));
    name_ = new GeneralText({.text = name,
                             .fontSize = kNameFontSize,
                             .fontWeight = 500,
                             .textAlign = Qt::AlignHCenter,
                             .maxLines = kNameLines,
                             .overflow = GeneralText::Overflow::ellipsis});
    name_->setObjectName(QStringLiteral("documentName"));
    // The label cuts the name off after two lines, so the tooltip carries it in full.
    name_->setToolTip(name);
    column->addWidget(name_);
    column->addWidget(new VerticalGap(kGapBelowName));
    date_ = new GeneralText({.text = formatMemoryDocumentDate(document_.createdAt),
                             .fontSize = kDateFontSize,
                             .textAlign = Qt::AlignHCenter,
                             .maxLines = 1});
    date_->setObjectName(QStringLiteral("documentDate"));
    column->addWidget(date_);
    column->addStretch(1);

    // Not added to the column, or it would take up space below the date instead of covering the
    // card.
    layer_ = new ActionShade(this);
    layer_->setObjectName(QStringLiteral("actionLayer"));
    auto* shade = new QVBoxLayout(layer_);
    shade->setContentsMargins(0, 0, 0, kActionBottom);
    shade->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(kActionSpacing);
    row->addStretch(1);
    // Wraps a callback for a button. The callback is copied into the handler, while document_ is
    // read through the card at the time of the click. An action that was left empty makes the
    // click do nothing.
    auto act = [this](const std::function<void(const MemoryDocument&)>& action) {
        return [this, action] {
            if (action)
                action(document_);
        };
    };
    preview_ = new ActionIcon(material::kVisibility, QStringLiteral("预览文档"), act(actions_.preview));
    preview_->setObjectName(QStringLiteral("previewDocument"));
    rename_ = new ActionIcon(material::kEdit, QStringLiteral("编辑名称"), act(actions_.rename));
    rename_->setObjectName(QStringLiteral("renameDocument"));
    delete_ = new ActionIcon(material::kDelete, QStringLiteral("删除文档"), act(actions_.remove));
    delete_->setObjectName(QStringLiteral("deleteDocument"));
    for (QAbstractButton* button : {preview_, rename_, delete_})
        row->addWidget(button);
    row->addStretch(1);
    shade->addLayout(row);
    // Hidden until the pointer enters, which also keeps the buttons from being clicked.
    layer_->hide();
    date_->setColor(themeOf(this).colors.hint);
}

void MemoryDocumentCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The label keeps its colour as well. A new parent counts too, since themeOf(this) may give
    // another answer once the card sits in a different widget tree.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        date_->setColor(themeOf(this).colors.hint);
}

QRect MemoryDocumentCard::cardRect() const
{
    // The widget's area less the shadow room on each side: a widget of 160 x 180 gives a card of
    // 154 x 174 at (3, 3). Painting and the action layer both use it, so they stay aligned.
    return rect().adjusted(kMemoryDocumentCardShadowRoom, kMemoryDocumentCardShadowRoom, -kMemoryDocumentCardShadowRoom, -kMemoryDocumentCardShadowRoom);
}

void MemoryDocumentCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layer_->setGeometry(cardRect());
}

void MemoryDocumentCard::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    layer_->show();
    // Puts the layer above the icon and labels, so the shade covers them and the buttons get the
    // clicks.
    layer_->raise();
    update();
}

void MemoryDocumentCard::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    // Qt sends no leave event when the pointer moves on to a child, so the layer stays up while
    // its buttons are used.
    layer_->hide();
    update();
}

void MemoryDocumentCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // elevation() is asked on each paint, which is why the hover handlers call update() after
    // changing hovered_.
    paintRaisedCard(painter, QRectF(cardRect()), kMemoryDocumentCardCornerRadius, elevation(), themeOf(this));
}

} // namespace mofan
