/*
 * Builds and paints the screen shown before a comparison: an icon tile, a title, instructions and
 * a tips card, stacked and centred over a vertical gradient. The constructor makes the widgets and
 * restyle gives them colours and fonts, once halfway through, because the card's margins depend on
 * its look, and once at the end. Later palette changes run restyle again. The custom-painted parts
 * look their colours up from the theme at each paint, so they hold no colours of their own.
 */
#include "file_compare/views/compare_start_view.h"

#include "file_compare/views/file_compare_box.h"
#include "file_compare/views/file_helpers.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/palettes/file_compare_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kStartTileSize = 72;
constexpr int kStartTileRadius = 32;
constexpr int kStartTileShadowOffset = 12;
constexpr int kStartTileShadowBlur = 30;
constexpr int kStartIconSize = 53; // 52.8, the tile's 0.733
constexpr int kStartTitleGap = spaceStep::k3xl;
constexpr int kStartInstructionsGap = spaceStep::kMd;
constexpr int kStartInstructionsMargin = spaceStep::k5xl;
constexpr int kStartTipsGap = spaceStep::k3xl;
constexpr int kStartTipsMargin = spaceStep::k3xl;
constexpr int kStartTipsPaddingX = spaceStep::kXl;
constexpr int kStartTipsPaddingY = spaceStep::kLg;
constexpr int kStartTipsRadius = 16;
constexpr int kStartTipsIconSize = 28;
constexpr int kStartTipsHeadingGap = spaceStep::kSm;
constexpr int kStartTipsTextGap = spaceStep::kMd;

const QString kStartTitle = QStringLiteral("文件对比");
const QString kStartInstructions = QStringLiteral("在左侧双击选择文件进行对比，选择两个文件后将显示详细的差异对比");
const QString kStartTipsHeading = QStringLiteral("使用技巧");
const QString kStartTips = QStringLiteral(" 支持切换渲染模式和差异视图\n• 单击文件智能选择对比位置");

// The theme colours this view needs, under the roles they play here. The painting code and restyle
// both go through of(), so a colour is remapped in one place.
struct StartViewColors {
    bool dark = false;
    QColor backgroundTop, backgroundBottom, accent, tint, primaryText, neutralBorder, cardFirst, cardSecond, glow;

    QColor tileFill, shade;

    // Reads the theme of the given widget on each call; nothing is cached, so a caller gets the
    // colours of the theme in force at that moment.
    static StartViewColors of(const QWidget* widget)
    {
        const AppTheme& theme = themeOf(widget);
        const FileComparePalette p = FileComparePalette::of(theme);
        StartViewColors c;
        c.dark = theme.isDark();
        c.backgroundTop = p.pageTop;
        c.backgroundBottom = p.pageBottom;
        c.accent = p.accent;
        c.tint = p.paleAccent;
        c.primaryText = p.primaryText;
        c.neutralBorder = p.neutralBorder;
        c.cardFirst = p.chipFill;
        c.cardSecond = p.mutedFill;
        c.glow = p.warmAccent;
        c.tileFill = p.cardSurface;
        c.shade = theme.fixedColors.shade;
        return c;
    }
};

// The start icon's tile: a radial glow, a thin accent ring, a soft shadow and
// an inner diagonal wash under the icon. The widget keeps room for the shadow.
class CompareStartIconTile : public QWidget {
public:
    // Half the blur, 30 / 2 = 15 px, kept free on each side of the tile; it is also the reach of
    // the widest shadow ring.
    static constexpr int kRoom = kStartTileShadowBlur / 2;

    explicit CompareStartIconTile(QWidget* parent)
        : QWidget(parent)
    {
        // 72 + 2 * 15 = 102 px wide and 72 + 2 * 15 + 12 = 114 px high. The extra 12 px hold the
        // shadow, which is shifted down: its widest ring ends at 15 + 72 + 12 + 15 = 114, exactly
        // the lower edge.
        setFixedSize(kStartTileSize + 2 * kRoom, kStartTileSize + 2 * kRoom + kStartTileShadowOffset);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StartViewColors colors = StartViewColors::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF tile(kRoom, kRoom, kStartTileSize, kStartTileSize);
        // The shadow, as rings fading outwards below the tile.
        const QColor shadow = withOpacity(colors.shade, colors.dark ? 0.4 : 0.12);
        // The rings run from the widest to the narrowest, i = 15, 12, 9, 6, 3, and lie on top of
        // each other, so the shade builds up towards the tile. The factor on the shadow's alpha is
        // (1 - i / 15) / 4: 0 at i = 15, 0.05 at 12 and 0.2 at 3. The corner radius grows with i
        // to keep the corners concentric.
        for (int i = kRoom; i > 0; i -= 3) {
            QColor ring = shadow;
            ring.setAlphaF(shadow.alphaF() * (1.0 - double(i) / kRoom) / 4.0);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ring);
            painter.drawRoundedRect(tile.translated(0, kStartTileShadowOffset).adjusted(-i, -i, i, i),
                                    kStartTileRadius + i, kStartTileRadius + i);
        }
        painter.setBrush(colors.tileFill);
        painter.drawRoundedRect(tile, kStartTileRadius, kStartTileRadius);
        // The radius is 72 * 1.2 = 86.4 px, while the middle of a side is 36 px from the centre,
        // at 0.42 of it. The tile therefore shows just the part before the 0.5 stop, with the
        // accent fading from 0.2 to about 0.1 at the sides.
        QRadialGradient glow(tile.center(), kStartTileSize * 1.2);
        glow.setColorAt(0.0, withOpacity(colors.accent, 0.2));
        glow.setColorAt(0.5, withOpacity(colors.accent, 0.08));
        glow.setColorAt(1.0, withOpacity(colors.accent, 0.04));
        painter.setBrush(glow);
        painter.drawRoundedRect(tile, kStartTileRadius, kStartTileRadius);
        QLinearGradient wash(tile.topLeft(), tile.bottomRight());
        wash.setColorAt(0.0, withOpacity(colors.tint, 0.4));
        wash.setColorAt(0.5, withOpacity(colors.tint, 0.2));
        wash.setColorAt(1.0, withOpacity(colors.tint, 0.1));
        painter.setBrush(wash);
        painter.drawRoundedRect(tile, kStartTileRadius, kStartTileRadius);
        painter.setBrush(Qt::NoBrush);
        // A 2 px pen is centred on its path, so the path is moved in by 1 px and its radius cut by
        // 1 to keep the ring within the tile's outline.
        painter.setPen(QPen(withOpacity(colors.accent, 0.1), 2));
        painter.drawRoundedRect(tile.adjusted(1, 1, -1, -1), kStartTileRadius - 1, kStartTileRadius - 1);
    }
};

// The tips card's diagonal fill under FileCompareBox's border and shadow.
class CompareStartTipsCard : public FileCompareBox {
public:
    using FileCompareBox::FileCompareBox;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints first, because the gradient has to lie over its box. The look set
        // in restyle has a transparent fill, which leaves the colouring of the card to this
        // method.
        FileCompareBox::paintEvent(event);
        const StartViewColors colors = StartViewColors::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // One pixel in from the box, the width of the border set in restyle, so the fill does not
        // cover that border. The corner radius shrinks by the same pixel, from 16 to 15.
        const QRectF box = boxRect().adjusted(1, 1, -1, -1);
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        fill.setColorAt(0.0, withOpacity(colors.cardFirst, 0.9));
        fill.setColorAt(1.0, withOpacity(colors.cardSecond, 0.9));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, kStartTipsRadius - 1, kStartTipsRadius - 1);
    }
};

// Makes a label that shows its text literally, with no rich text detection, and wraps it. The tips
// heading turns wrapping off again to stay on one line beside its icon.
QLabel* startViewLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The equal stretches at the top and bottom keep the whole stack vertically centred. The order of
// the steps matters: restyle uses the members made so far, and the tips label, made last, marks
// the view as complete.
CompareStartView::CompareStartView(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addStretch(1);

    auto* tile = new CompareStartIconTile(this);
    iconTile_ = tile;
    auto* tileLayout = new QVBoxLayout(tile);
    // The margins leave out the shadow's room, which leaves a 72 by 72 px area that matches the
    // painted tile. Without the extra 12 px at the bottom the icon would sit below the tile's
    // centre.
    tileLayout->setContentsMargins(CompareStartIconTile::kRoom, CompareStartIconTile::kRoom,
                                   CompareStartIconTile::kRoom,
                                   CompareStartIconTile::kRoom + kStartTileShadowOffset);
    icon_ = materialIcon(material::kCompareArrows, kStartIconSize, {}, tile);
    tileLayout->addWidget(icon_, 0, Qt::AlignCenter);
    outer->addWidget(tile, 0, Qt::AlignHCenter);
    // The tile widget already has 15 + 12 = 27 px of shadow room under the visible tile. Taking
    // them off makes the gap from the tile's edge to the title equal to kStartTitleGap, which must
    // not be smaller than 27.
    outer->addSpacing(kStartTitleGap - CompareStartIconTile::kRoom - kStartTileShadowOffset);

    title_ = startViewLabel(kStartTitle, this);
    title_->setAlignment(Qt::AlignCenter);
    outer->addWidget(title_);
    outer->addSpacing(kStartInstructionsGap);

    instructions_ = startViewLabel(kStartInstructions, this);
    instructions_->setAlignment(Qt::AlignCenter);
    instructions_->setContentsMargins(kStartInstructionsMargin, 0, kStartInstructionsMargin, 0);
    outer->addWidget(instructions_);
    outer->addSpacing(kStartTipsGap);

    tipsCard_ = new CompareStartTipsCard(this);
    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(kStartTipsMargin, 0, kStartTipsMargin, 0);
    // Equal stretches on both sides centre the card in the row, while the row's margins keep it
    // away from the view's edges.
    cardRow->addStretch(1);
    cardRow->addWidget(tipsCard_);
    cardRow->addStretch(1);
    outer->addLayout(cardRow);
    outer->addStretch(1);
    restyle(); // the card's padding depends on its shadow's room

    auto* card = new QVBoxLayout(tipsCard_);
    // The room for the shadow lies inside the card widget, around the drawn box. It is added to
    // the padding so that the padding counts from the box and not from the widget's edge.
    const int room = FileCompareBox::shadowRoom(tipsCard_->look());
    card->setContentsMargins(room + kStartTipsPaddingX, room + kStartTipsPaddingY, room + kStartTipsPaddingX,
                             room + kStartTipsPaddingY);
    card->setSpacing(kStartTipsTextGap);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(kStartTipsHeadingGap);
    heading->addStretch(1);
    tipsIcon_ = materialIcon(material::kLightbulbOutline, kStartTipsIconSize, {}, tipsCard_);
    heading->addWidget(tipsIcon_);
    tipsHeading_ = startViewLabel(kStartTipsHeading, tipsCard_);
    tipsHeading_->setWordWrap(false);
    heading->addWidget(tipsHeading_);
    heading->addStretch(1);
    card->addLayout(heading);
    tips_ = startViewLabel(kStartTips, tipsCard_);
    // The lines of the tips share a left edge, while the label as a block is centred in the card.
    tips_->setAlignment(Qt::AlignLeft);
    card->addWidget(tips_, 0, Qt::AlignHCenter);
    restyle();
}

QString CompareStartView::titleText() const
{
    return title_->text();
}

QString CompareStartView::instructionsText() const
{
    return instructions_->text();
}

QString CompareStartView::tipsHeadingText() const
{
    return tipsHeading_->text();
}

QString CompareStartView::tipsText() const
{
    return tips_->text();
}

// Sets the card's look first, since the constructor needs it before the card has any content. The
// first call stops at the check for the tips label; the second reaches the heading, icon and tips
// as well.
void CompareStartView::restyle()
{
    const StartViewColors colors = StartViewColors::of(this);
    const AppTheme& theme = themeOf(this);
    // The border width and the radius belong together with the inset and radius in
    // CompareStartTipsCard::paintEvent; change them in both places.
    tipsCard_->setLook({.fill = Qt::transparent, .border = withOpacity(colors.neutralBorder, 0.4),
                        .borderWidth = 1, .radius = kStartTipsRadius,
                        .shadow = withOpacity(colors.shade, colors.dark ? 0.25 : 0.08), .shadowOffsetY = 8,
                        .shadowBlur = 20});
    if (!title_)
        return;
    icon_->setColor(colors.accent);
    TextStyle title {.color = colors.primaryText, .fontSize = 28, .fontWeight = 700, .letterSpacing = -0.5,
                     .lineHeight = 1.2};
    title.applyTo(title_);
    TextStyle instructions = secondaryTextStyle(theme);
    instructions.fontSize = 16;
    instructions.lineHeight = 1.6;
    instructions.applyTo(instructions_);
    if (!tips_)
        return;
    tipsIcon_->setColor(theme.colorScheme().primary);
    TextStyle heading {.color = colors.primaryText, .fontSize = 16, .fontWeight = 600, .letterSpacing = -0.5,
                       .lineHeight = 1.2};
    heading.applyTo(tipsHeading_);
    TextStyle tips = secondaryTextStyle(theme);
    tips.fontSize = 14;
    tips.lineHeight = 1.6;
    tips.applyTo(tips_);
    // The background gradient is painted from the theme, so a new theme needs a repaint besides
    // the new label styles.
    update();
}

void CompareStartView::paintEvent(QPaintEvent*)
{
    const StartViewColors colors = StartViewColors::of(this);
    QPainter painter(this);
    QLinearGradient background(rect().topLeft(), rect().bottomLeft());
    background.setColorAt(0.0, colors.backgroundTop);
    background.setColorAt(1.0, colors.backgroundBottom);
    painter.fillRect(rect(), background);
}

void CompareStartView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The tips label is the last widget made, so testing it skips palette changes that arrive
    // during construction, when restyle could meet a card that does not exist yet. The
    // constructor's closing restyle covers that time.
    if (event->type() == QEvent::PaletteChange && tips_)
        restyle();
}

} // namespace mofan
