/*
 * Shows a modal settings box over a page, where the user turns image generation on or off and
 * picks mode, engine, size and count. The dialog's own fields hold the state. A tap or switch goes
 * through change(), which edits a field, takes a snapshot, has refresh() push the state into the
 * widgets and then tells the opener. The constructor therefore fills the fields first, builds the
 * header and body next and calls refresh() last, when the widgets it touches exist.
 * ImageSettingsDialogSlot holds one open dialog at a time and cuts its callbacks before removing
 * it.
 */
#include "ai_editing/image/image_generation_settings_dialog.h"

#include "ai_editing/image/ai_image_engine.h"
#include "ai_editing/image/image_preview_panel.h"
#include "kit/animation/clock_animation.h"
#include "kit/animation/scale_fade_in.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_surface.h"
#include "kit/forms/toggle_switch.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/painters/rounded_corners_path.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

// The header and the cover paint their own rounded corners with this radius, so it has to stay the
// one the DialogSurface behind them is built with.
constexpr double kImageSettingsBoxRadius = DialogSurface::kDefaultRadius;
constexpr int kImageSettingsHeaderPaddingX = spaceStep::kXl;
constexpr int kImageSettingsHeaderPaddingY = spaceStep::kMdLg;
constexpr int kImageSettingsHeaderIconSize = 22;
constexpr int kImageSettingsHeaderGap = spaceStep::kSmMd;
constexpr int kImageSettingsTitleSize = typeStep::kTitle;
// The ring that keeps the header's switch visible on the primary colour.
constexpr double kImageSettingsSwitchRing = 3;
constexpr int kImageSettingsColumnPadding = spaceStep::kXl;
constexpr int kImageSettingsPreviewPadding = spaceStep::kSm;
constexpr int kImageSettingsSectionGap = spaceStep::kXl;
constexpr int kImageSettingsSectionTitleGap = spaceStep::kSmMd;
constexpr int kImageSettingsSectionTitleSize = typeStep::kSubtitle;
constexpr int kImageSettingsTileGap = spaceStep::kSm;
// Stretch factors, not pixels: once the divider has its pixel, the left column gets three parts of
// the width and the right one two, as far as the minimum sizes allow.
constexpr int kImageSettingsLeftStretch = 3;
constexpr int kImageSettingsRightStretch = 2;
constexpr int kImageSettingsCountButtonHeight = 32;
// The small button's padding on both sides and its icon between them.
constexpr int kImageSettingsCountButtonWidth = 2 * buttonMetrics(ButtonSize::small).horizontalPadding + spaceStep::kLgXl + 2;
constexpr int kImageSettingsCountTextWidth = spaceStep::k4xl;
constexpr int kImageSettingsCountTextSize = typeStep::kTitle;
constexpr double kImageSettingsCoverOpacity = 0.7;
constexpr int kImageSettingsCoverIconSize = spaceStep::k5xl;
constexpr int kImageSettingsCoverGap = spaceStep::kMd;
constexpr int kImageSettingsOffPanelPaddingX = spaceStep::k2xl;
constexpr int kImageSettingsOffPanelPaddingY = spaceStep::kXl;
constexpr double kImageSettingsOffPanelRadius = 12;
constexpr int kImageSettingsSrRowHeight = 56;

constexpr int kImageTilePaddingX = spaceStep::kMdLg;
constexpr int kImageTileRowHeight = 64;
constexpr int kImageTileCompactHeight = 56;
constexpr int kImageTileCompactPaddingX = spaceStep::kMd;
constexpr int kImageTileIconSize = 22;
constexpr int kImageTileIconGap = spaceStep::kMd;
constexpr int kImageTileCheckSize = 18;
constexpr int kImageTileLineGap = spaceStep::kXs;
constexpr int kImageTileTitleSize = typeStep::kBody;
constexpr int kImageTileSubtitleSize = typeStep::kCaption;
constexpr int kImageTileBadgeSize = typeStep::kMicro;
constexpr int kImageTileBadgePaddingX = spaceStep::kXsSm;
constexpr int kImageTileBadgeHeight = 16;
constexpr double kImageTileRadius = 10;
constexpr double kImageTileSelectedFill = 0.1;
constexpr double kImageTileSelectedBorder = 1.5;

// The header on the primary colour, its top corners rounded like the box.
class ImageSettingsHeader : public QWidget {
public:
    explicit ImageSettingsHeader(QWidget* parent) : QWidget(parent) {}

    // Set by buildHeader() once the switch exists. It is a child widget of this header, and while
    // the pointer is null no ring is painted.
    QWidget* switchView = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The bottom edge stays square because the body joins it without a gap.
        const QPainterPath path = roundedCornersPath(QRectF(rect()), CornerRadii::top(kImageSettingsBoxRadius));
        painter.fillPath(path, theme.colorScheme().primary);
        if (switchView) {
            // The ring is taken from the switch's geometry at paint time, so it follows the
            // layout. A 40 by 20 switch would get a 46 by 26 ring, and half the height as radius,
            // 13, makes its ends round.
            const QRectF ring = QRectF(switchView->geometry())
                                    .adjusted(-kImageSettingsSwitchRing, -kImageSettingsSwitchRing,
                                              kImageSettingsSwitchRing, kImageSettingsSwitchRing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(theme.fixedColors.onFilledButton, 0.9));
            painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
        }
    }
};

// Lays every child over its whole area: the scrolling body and the cover.
class ImageSettingsBodyHost : public QWidget {
public:
    explicit ImageSettingsBodyHost(QWidget* parent) : QWidget(parent) {}

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // There is no layout here, so a child gets its size when the host is resized. children()
        // also returns objects that are not widgets, which the cast skips. Since the children
        // share one rectangle, their stacking order decides which is seen, and refresh() raises
        // the cover for that.
        for (QObject* child : children()) {
            if (auto* widget = qobject_cast<QWidget*>(child))
                widget->setGeometry(rect());
        }
    }
};

// Lies over the body while image generation is off and takes every tap.
class ImageSettingsCover : public QWidget {
public:
    explicit ImageSettingsCover(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("imageSettingsCover"));
        // A mouse event that the notice or its card leaves unhandled climbs to the cover and stops
        // there, instead of going on to the parent widgets.
        setAttribute(Qt::WA_NoMousePropagation);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        const double r = kImageSettingsBoxRadius;
        QPainterPath path;
        // The top corners are square because the cover starts right below the header. Only the
        // bottom ones follow the rounded box.
        path.moveTo(area.left(), area.top());
        path.lineTo(area.right() + 1, area.top());
        path.lineTo(area.right() + 1, area.bottom() + 1 - r);
        // Qt counts angles anticlockwise from three o'clock, so the negative sweep runs clockwise:
        // from 0 down to six o'clock here, and from 270 to nine o'clock in the second arc.
        path.arcTo(QRectF(area.right() + 1 - 2 * r, area.bottom() + 1 - 2 * r, 2 * r, 2 * r), 0, -90);
        path.lineTo(area.left() + r, area.bottom() + 1);
        path.arcTo(QRectF(area.left(), area.bottom() + 1 - 2 * r, 2 * r, 2 * r), 270, -90);
        path.closeSubpath();
        painter.fillPath(path, withOpacity(theme.colorScheme().surface, kImageSettingsCoverOpacity));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void changeEvent(QEvent* event) override
    {
        // The fill reads the theme at each paint, but the icon keeps the colour it was given and
        // needs it set again.
        if (event->type() == QEvent::PaletteChange)
            restyle();
        QWidget::changeEvent(event);
    }

public:
    // buildCover() calls this after setting the icon, as the constructor runs while the pointer is
    // still null.
    void restyle()
    {
        if (icon)
            icon->setColor(themeColorsOf(this).hint);
    }

    // A child of the notice card, not of the cover itself. The cover keeps the pointer just to
    // recolour it.
    SvgIcon* icon = nullptr;
};

// A box of the dialog's own: rounded, in `fill`, with the tiles' thin border.
void paintImageSettingsBox(QPainter& painter, const QWidget& box, const QColor& fill, double radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(themeOf(&box).appColors.shader5, 1));
    painter.setBrush(fill);
    // The inset of half a pixel centres the one pixel pen on the outermost pixels. In a box 100
    // wide the outline runs from 0.5 to 99.5, so the stroke covers 0 to 1 and 99 to 100 and
    // nothing is clipped.
    painter.drawRoundedRect(QRectF(box.rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// The notice on the cover, on a card of its own: the cover lets the body show
// through, and the tiles' lines and texts must not run through the notice.
class ImageSettingsOffPanel : public QWidget {
public:
    explicit ImageSettingsOffPanel(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("imageSettingsOffPanel"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintImageSettingsBox(painter, *this, themeOf(this).colorScheme().surface, kImageSettingsOffPanelRadius);
    }
};

// A thin line between the two columns, as high as the body.
class ImageSettingsColumnDivider : public QWidget {
public:
    explicit ImageSettingsColumnDivider(QWidget* parent) : QWidget(parent)
    {
        // The width is fixed and the height expands, so the column layout stretches the line to
        // its full height without giving it a share of the width.
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), themeColorsOf(this).shader5);
    }
};

// "启用超分辨率 (2x)" with its line and switch; a tap on the row flips it.
class ImageSettingsSwitchRow : public TapArea {
public:
    ImageSettingsSwitchRow(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("imageSrRow"));
        setFixedHeight(kImageSettingsSrRowHeight);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(kImageTilePaddingX, 0, kImageTilePaddingX, 0);
        // The texts are painted and take no part in the layout. The stretch pushes the switch,
        // which buildEngineSection() adds afterwards, to the right edge.
        layout->addStretch(1);
    }

    static QString title() { return QStringLiteral("启用超分辨率 (2x)"); }
    static QString subtitle() { return QStringLiteral("生成图片的宽高均乘以2"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        paintImageSettingsBox(painter, *this, isHovered() ? theme.appColors.hoverBG3 : theme.colorScheme().surface,
                              kImageTileRadius);
        QFont titleFont = font();
        titleFont.setPixelSize(kImageTileTitleSize);
        titleFont.setWeight(QFont::DemiBold);
        QFont lineFont = font();
        lineFont.setPixelSize(kImageTileSubtitleSize);
        const int titleHeight = QFontMetrics(titleFont).height();
        const int lineHeight = QFontMetrics(lineFont).height();
        // Centres the two lines and the gap between them as one block.
        const int top = (height() - titleHeight - kImageTileLineGap - lineHeight) / 2;
        // Leaves out both margins, the switch and a small gap, so the painted text ends before the
        // switch. A change to the layout margins above has to be made here too.
        const int textWidth = width() - 2 * kImageTilePaddingX - ToggleSwitch::kWidth - spaceStep::kSm;
        painter.setFont(titleFont);
        painter.setPen(theme.appColors.text);
        painter.drawText(QRect(kImageTilePaddingX, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         title());
        painter.setFont(lineFont);
        painter.setPen(theme.appColors.hint);
        painter.drawText(QRect(kImageTilePaddingX, top + titleHeight + kImageTileLineGap, textWidth, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, subtitle());
    }
};

// Takes over `content`, which callers create without a parent. They also pass a null parent for
// the section itself, which gets one when its column's layout adds it.
QWidget* imageSettingsSection(const QString& title, QWidget* content, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kImageSettingsSectionTitleGap);
    auto* heading = new GeneralText(
        GeneralText::Params{.text = title, .fontSize = kImageSettingsSectionTitleSize, .fontWeight = QFont::DemiBold},
        section);
    heading->setObjectName(QStringLiteral("imageSettingsSectionTitle"));
    layout->addWidget(heading);
    content->setParent(section);
    layout->addWidget(content);
    return section;
}

} // namespace

// ---------------------------------------------------------------------------
// ImageSettingsTile

ImageSettingsTile::ImageSettingsTile(Params params, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), params_(std::move(params))
{
    // An icon code of 0 means no icon. icon_ then stays null, and textLeft() starts the text at
    // the padding.
    if (params_.icon != 0)
        icon_ = materialIcon(params_.icon, kImageTileIconSize, {}, this);
    // The check mark exists in unselected tiles too, so selecting one just shows it and does not
    // change the tile's children or its size.
    check_ = materialIcon(material::kCheckCircle, kImageTileCheckSize, {}, this);
    check_->hide();
    // A compact tile keeps the width its text asks for, as several share a line in the wrap
    // layout. The others may be stretched to the width of their column.
    setSizePolicy(params_.compact ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The title is painted rather than held by a label, so assistive tools need it given as a
    // name.
    setAccessibleName(params_.title);
    restyle();
}

QColor ImageSettingsTile::accent() const
{
    // An unset accent falls back to the theme's primary colour. It is looked up at each call, so
    // it follows a change of theme.
    return params_.accentColor.isValid() ? params_.accentColor : themeOf(this).colorScheme().primary;
}

void ImageSettingsTile::setSelected(bool selected)
{
    // refresh() calls this for all tiles after any change, so the early return spares the tiles
    // that stay as they are a repaint.
    if (selected_ == selected)
        return;
    selected_ = selected;
    restyle();
    update();
}

void ImageSettingsTile::restyle()
{
    const QColor colour = accent();
    // The cast of a null icon_ gives null, so a tile without an icon needs no check of its own.
    if (auto* icon = qobject_cast<SvgIcon*>(icon_))
        icon->setColor(colour);
    if (auto* check = qobject_cast<SvgIcon*>(check_))
        check->setColor(colour);
    check_->setVisible(selected_);
}

QFont ImageSettingsTile::titleFont() const
{
    QFont title = font();
    title.setPixelSize(kImageTileTitleSize);
    title.setWeight(QFont::DemiBold);
    return title;
}

QFont ImageSettingsTile::subtitleFont() const
{
    QFont subtitle = font();
    subtitle.setPixelSize(kImageTileSubtitleSize);
    return subtitle;
}

QFont ImageSettingsTile::badgeFont() const
{
    QFont badge = font();
    badge.setPixelSize(kImageTileBadgeSize);
    badge.setWeight(QFont::DemiBold);
    return badge;
}

int ImageSettingsTile::textLeft() const
{
    const int padding = params_.compact ? kImageTileCompactPaddingX : kImageTilePaddingX;
    // Must agree with resizeEvent(), which puts the icon at the same padding. sizeHint() and
    // paintEvent() both measure from this value.
    return icon_ ? padding + kImageTileIconSize + kImageTileIconGap : padding;
}

QSize ImageSettingsTile::sizeHint() const
{
    const int padding = params_.compact ? kImageTileCompactPaddingX : kImageTilePaddingX;
    int titleWidth = QFontMetrics(titleFont()).horizontalAdvance(params_.title);
    // The badge stands on the title's line, so its gap, text and two paddings count towards that
    // line and not the subtitle's.
    if (!params_.badge.isEmpty())
        titleWidth += spaceStep::kXs + QFontMetrics(badgeFont()).horizontalAdvance(params_.badge)
                      + 2 * kImageTileBadgePaddingX;
    const int subtitleWidth = QFontMetrics(subtitleFont()).horizontalAdvance(params_.subtitle);
    // A little room beyond the measured text, which is rounded to whole pixels.
    const int textWidth = std::max(titleWidth, subtitleWidth) + spaceStep::kXs;
    // Mirrors the subtraction in paintEvent(): a tile exactly this wide gets back the same
    // textWidth, so neither line is elided. Room for the check mark is counted even when the tile
    // is not selected. Change both places together.
    const int width = textLeft() + textWidth + spaceStep::kSm + kImageTileCheckSize + padding;
    return {width, params_.compact ? kImageTileCompactHeight : kImageTileRowHeight};
}

QSize ImageSettingsTile::minimumSizeHint() const
{
    // A compact tile may not shrink below its text. The others may go down to little more than
    // icon and check mark, since paintEvent() elides their text.
    if (params_.compact)
        return sizeHint();
    return {textLeft() + kImageTileCheckSize + kImageTilePaddingX, kImageTileRowHeight};
}

void ImageSettingsTile::resizeEvent(QResizeEvent* event)
{
    const int padding = params_.compact ? kImageTileCompactPaddingX : kImageTilePaddingX;
    // The tile has no layout, so its two icons are placed by hand. In a row 64 high the 22 pixel
    // icon starts at (64 - 22) / 2 = 21 and the 18 pixel check mark at 23.
    if (icon_)
        icon_->setGeometry(padding, (height() - kImageTileIconSize) / 2, kImageTileIconSize, kImageTileIconSize);
    check_->setGeometry(width() - padding - kImageTileCheckSize, (height() - kImageTileCheckSize) / 2,
                        kImageTileCheckSize, kImageTileCheckSize);
    TapArea::resizeEvent(event);
}

void ImageSettingsTile::changeEvent(QEvent* event)
{
    // Only the child icons need new colours here. What paintEvent() draws is read from the theme
    // each time.
    if (event->type() == QEvent::PaletteChange)
        restyle();
    // The window's font arrives once the dialog is inserted: measure again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    TapArea::changeEvent(event);
}

void ImageSettingsTile::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    const QColor colour = accent();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset is half of the 1.5 selected border. Both states use it, so the box does not change
    // size when the tile is selected.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    if (selected_) {
        // The surface goes down first because the tint is mostly transparent and would otherwise
        // mix with whatever lies behind the tile. A selected tile shows no hover colour.
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.colorScheme().surface);
        painter.drawRoundedRect(box, kImageTileRadius, kImageTileRadius);
        paintTintedChip(painter, box, colour, kImageTileRadius, kImageTileSelectedFill, kImageTileSelectedBorder);
    } else {
        painter.setPen(QPen(theme.appColors.shader5, 1));
        painter.setBrush(isHovered() ? theme.appColors.hoverBG3 : theme.colorScheme().surface);
        painter.drawRoundedRect(box, kImageTileRadius, kImageTileRadius);
    }

    const int padding = params_.compact ? kImageTileCompactPaddingX : kImageTilePaddingX;
    const int left = textLeft();
    // The check mark's room is left out in both states, so the text does not move or get cut
    // differently on selection. The lower limit of 0 covers a tile narrower than its fixed parts.
    const int textWidth = std::max(0, width() - left - padding - kImageTileCheckSize - spaceStep::kSm);
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics subtitleMetrics(subtitleFont());
    const int top = (height() - titleMetrics.height() - kImageTileLineGap - subtitleMetrics.height()) / 2;

    painter.setFont(titleFont());
    painter.setPen(selected_ ? colour : theme.appColors.text);
    const QString title = titleMetrics.elidedText(params_.title, Qt::ElideRight, textWidth);
    painter.drawText(QRect(left, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (!params_.badge.isEmpty()) {
        const QFontMetrics badgeMetrics(badgeFont());
        const int badgeWidth = badgeMetrics.horizontalAdvance(params_.badge) + 2 * kImageTileBadgePaddingX;
        const QRectF badge(left + titleMetrics.horizontalAdvance(title) + spaceStep::kXs,
                           top + (titleMetrics.height() - kImageTileBadgeHeight) / 2.0, badgeWidth,
                           kImageTileBadgeHeight);
        paintTintedChip(painter, badge, colour, kImageTileBadgeHeight / 2.0, 0.16);
        painter.setFont(badgeFont());
        painter.setPen(colour);
        painter.drawText(badge, Qt::AlignCenter, params_.badge);
    }
    painter.setFont(subtitleFont());
    painter.setPen(theme.appColors.hint);
    painter.drawText(QRect(left, top + titleMetrics.height() + kImageTileLineGap, textWidth, subtitleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     subtitleMetrics.elidedText(params_.subtitle, Qt::ElideRight, textWidth));
}

// ---------------------------------------------------------------------------
// ImageGenerationSettingsDialog

ImageGenerationSettingsDialog::ImageGenerationSettingsDialog(Params params, QWidget* parent)
    : TapArea({}, parent), params_(std::move(params)),
      opening_(std::make_unique<ClockAnimation>(kOpeningMs))
{
    setObjectName(QStringLiteral("imageGenerationSettingsDialog"));
    // The barrier closes on a tap but is no control of its own.
    setCursor(Qt::ArrowCursor);

    const ImageSettingsValues& initial = params_.initial;
    // The opener may leave settings unset, and each of those gets its default here. The widgets
    // are built from these fields, so this has to come before buildHeader() and buildBody().
    enabled_ = initial.enabled;
    mode_ = initial.mode.valueOr(QString::fromUtf16(imageSettingsDefault::kMode));
    // A given count outside the range is pulled to the nearer limit. The minus and plus buttons
    // move by one from here and rely on starting inside it.
    count_ = std::clamp(initial.count.valueOr(imageSettingsDefault::kCount), kMinCount, kMaxCount);
    useSr_ = initial.useSr.valueOr(imageSettingsDefault::kUseSr);
    engine_ = initial.engine;
    const QString resolutionId = initial.resolutionId.valueOr(QString::fromUtf16(imageSettingsDefault::kResolutionId));
    // An id that matches no known size also ends in the fallback, so resolution_ holds a complete
    // option from the start.
    resolution_ = findImageSizeOption(resolutionId).value_or(fallbackImageSize());

    auto* surface = new DialogSurface(kImageSettingsBoxRadius, this);
    box_ = surface;
    box_->setObjectName(QStringLiteral("imageSettingsBox"));
    // Keeps clicks that the box's widgets leave unhandled from climbing to the dialog, where a tap
    // means close.
    box_->setAttribute(Qt::WA_NoMousePropagation);
    auto* boxLayout = new QVBoxLayout(box_);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);
    boxLayout->addWidget(buildHeader());
    boxLayout->addWidget(buildBody(), 1);

    // Also makes the size tiles, which depend on the engine, and places the box. The dialog may
    // not have its final size yet, so resizeEvent() places the box again.
    refresh();
    opening_->setOnTick([this] { applyScale(); });
    // Called once by hand so that the box already has its starting scale before the first tick.
    applyScale();
    opening_->forward();
}

// Defined here, where ClockAnimation is a complete type, as the unique_ptr in opening_ needs in
// order to delete it.
ImageGenerationSettingsDialog::~ImageGenerationSettingsDialog() = default;

QWidget* ImageGenerationSettingsDialog::buildHeader()
{
    auto* header = new ImageSettingsHeader(box_);
    header_ = header;
    header_->setObjectName(QStringLiteral("imageSettingsHeader"));
    auto* layout = new QHBoxLayout(header_);
    // The right side gets three more pixels because the ring is painted outside the switch, in the
    // margin.
    layout->setContentsMargins(kImageSettingsHeaderPaddingX, kImageSettingsHeaderPaddingY,
                               kImageSettingsHeaderPaddingX + int(kImageSettingsSwitchRing),
                               kImageSettingsHeaderPaddingY);
    layout->setSpacing(kImageSettingsHeaderGap);
    headerIcon_ = materialIcon(material::kSettings, kImageSettingsHeaderIconSize, {}, header_);
    layout->addWidget(headerIcon_);
    headerTitle_ = new GeneralText(GeneralText::Params{.text = QStringLiteral("图片生成设置"),
                                                       .fontSize = kImageSettingsTitleSize,
                                                       .fontWeight = QFont::DemiBold},
                                   header_);
    headerTitle_->setObjectName(QStringLiteral("imageSettingsTitle"));
    layout->addWidget(headerTitle_, 1);
    // The switch and the cover's button both lead to setGenerationEnabled(), so turning generation
    // on takes the same path from either place.
    enabledSwitch_ = new ToggleSwitch(enabled_, [this](bool on) { setGenerationEnabled(on); }, header_);
    enabledSwitch_->setObjectName(QStringLiteral("imageSettingsSwitch"));
    layout->addWidget(enabledSwitch_);
    header->switchView = enabledSwitch_;
    restyleHeader();
    return header_;
}

void ImageGenerationSettingsDialog::restyleHeader()
{
    const QColor onPrimary = themeOf(this).colorScheme().onPrimary;
    // Either member may be null and is then skipped, so the colours can be asked for while the
    // header is incomplete.
    if (auto* icon = qobject_cast<SvgIcon*>(headerIcon_))
        icon->setColor(onPrimary);
    if (headerTitle_)
        headerTitle_->setColor(onPrimary);
}

QWidget* ImageGenerationSettingsDialog::buildBody()
{
    bodyHost_ = new ImageSettingsBodyHost(box_);

    // Has no parent yet. It is filled first and handed to plainScrollArea() below, which puts it
    // inside the scrolling body.
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("imageSettingsContent"));
    auto* columns = new QHBoxLayout(content_);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    auto* left = new QWidget(content_);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(kImageSettingsColumnPadding, kImageSettingsColumnPadding,
                                   kImageSettingsColumnPadding, kImageSettingsColumnPadding);
    leftLayout->setSpacing(kImageSettingsSectionGap);
    leftLayout->addWidget(buildModeSection());
    leftLayout->addWidget(buildEngineSection());
    leftLayout->addWidget(buildSizeSection());
    leftLayout->addWidget(buildCountSection());
    // Takes up spare height, so the sections stay together at the top instead of spreading out.
    leftLayout->addStretch(1);
    columns->addWidget(left, kImageSettingsLeftStretch);

    columns->addWidget(new ImageSettingsColumnDivider(content_));

    auto* right = new QWidget(content_);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(kImageSettingsPreviewPadding, kImageSettingsColumnPadding,
                                    kImageSettingsPreviewPadding, kImageSettingsColumnPadding);
    rightLayout->setSpacing(0);
    preview_ = new ImagePreviewPanel({}, right);
    rightLayout->addWidget(preview_);
    rightLayout->addStretch(1);
    columns->addWidget(right, kImageSettingsRightStretch);

    scroll_ = plainScrollArea(content_, Qt::Vertical);
    // The scroll area becomes a child of the host before the cover is made, as later siblings lie
    // on top in Qt. buildCover() needs bodyHost_ to be set for the same reason: the cover is
    // parented to it.
    scroll_->setParent(bodyHost_);
    scroll_->setObjectName(QStringLiteral("imageSettingsScroll"));
    cover_ = buildCover();
    return bodyHost_;
}

QWidget* ImageGenerationSettingsDialog::buildModeSection()
{
    auto* tiles = new QWidget;
    auto* layout = new QVBoxLayout(tiles);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kImageSettingsTileGap);
    for (const ImageGenerationModeOption& option : imageGenerationModeOptions()) {
        ImageSettingsTile::Params tile;
        tile.icon = option.icon;
        tile.title = option.label;
        tile.subtitle = option.description;
        tile.accentColor = imageGenerationModeAccent(option.id, themeOf(this));
        // The tap handler outlives this loop, so it captures its own copy of the id rather than
        // the loop's reference.
        const QString id = option.id;
        auto* view = new ImageSettingsTile(tile, [this, id] { change([this, id] { mode_ = id; }); }, tiles);
        // More than a label: refresh() finds the selected tile by comparing this name with the
        // prefix plus mode_. Changing the prefix in one place alone would leave no tile selected.
        view->setObjectName(QStringLiteral("imageModeTile_") + id);
        layout->addWidget(view);
        modeTiles_.push_back(view);
    }
    return imageSettingsSection(QStringLiteral("生成模式"), tiles, nullptr);
}

QWidget* ImageGenerationSettingsDialog::buildEngineSection()
{
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kImageSettingsTileGap);
    ImageSettingsTile::Params tile;
    tile.icon = material::kWhatshot;
    const AIImageEngineInfo& volcEngine = engineInfo(AIImageEngineType::huoshan);
    tile.title = volcEngine.label;
    tile.subtitle = QStringLiteral("每张图片消耗 %1 积分").arg(volcEngine.pointsPerImage);
    engineTile_ = new ImageSettingsTile(tile,
                                        [this] {
                                            // Engine and size are set in one change, so the opener
                                            // gets a single report in which the two belong
                                            // together, and refresh() never sees the new engine
                                            // with a size chosen for another.
                                            change([this] {
                                                engine_ = ImageEngine::volcEngine;
                                                resolution_ = defaultImageSizeForEngine(ImageEngine::volcEngine);
                                            });
                                        },
                                        rows);
    engineTile_->setObjectName(QStringLiteral("imageEngineTile"));
    layout->addWidget(engineTile_);

    // A tap on the row flips the current value, while the switch hands over its new state. Both
    // end in change(), and refresh() then sets the switch from useSr_.
    srRow_ = new ImageSettingsSwitchRow([this] { change([this] { useSr_ = !useSr_; }); }, rows);
    srSwitch_ = new ToggleSwitch(useSr_, [this](bool on) { change([this, on] { useSr_ = on; }); }, srRow_);
    srSwitch_->setObjectName(QStringLiteral("imageSrSwitch"));
    srRow_->layout()->addWidget(srSwitch_);
    layout->addWidget(srRow_);
    return imageSettingsSection(QStringLiteral("生成引擎"), rows, nullptr);
}

QWidget* ImageGenerationSettingsDialog::buildSizeSection()
{
    // Stays empty here. The tiles depend on the engine, and refresh() fills them in through
    // rebuildSizeTiles().
    sizeTilesHost_ = new QWidget;
    sizeTilesHost_->setObjectName(QStringLiteral("imageSizeTiles"));
    // A layout built with a widget as its parent installs itself there, which is why the pointer
    // is not kept. rebuildSizeTiles() gets it back through layout().
    new WrapLayout(kImageSettingsTileGap, kImageSettingsTileGap, sizeTilesHost_);
    return imageSettingsSection(QStringLiteral("图片尺寸"), sizeTilesHost_, nullptr);
}

QWidget* ImageGenerationSettingsDialog::buildCountSection()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spaceStep::kSm);
    const auto countButton = [row](int icon, std::function<void()> onPressed) {
        GeneralButton::Params button;
        button.size = ButtonSize::small;
        button.type = ButtonType::outline;
        // The icon's size is the same spacing step that the fixed button width above is worked out
        // from, so the two have to change together.
        button.icon = materialIcon(icon, spaceStep::kLgXl);
        button.width = kImageSettingsCountButtonWidth;
        button.height = kImageSettingsCountButtonHeight;
        button.onPressed = std::move(onPressed);
        return new GeneralButton(button, row);
    };
    countMinus_ = countButton(material::kRemove, [this] {
        // Holds the lower limit by itself, besides the disabled state that refresh() gives the
        // button. Plus does the same at the upper limit.
        if (count_ > kMinCount)
            change([this] { --count_; });
    });
    countMinus_->setObjectName(QStringLiteral("imageCountMinus"));
    countMinus_->setAccessibleName(QStringLiteral("减少"));
    countText_ = new GeneralText(GeneralText::Params{.text = QString::number(count_),
                                                     .fontSize = kImageSettingsCountTextSize,
                                                     .fontWeight = QFont::DemiBold,
                                                     .textAlign = Qt::AlignCenter},
                                 row);
    countText_->setObjectName(QStringLiteral("imageCountValue"));
    // A fixed width keeps the plus button in place when the number grows wider or narrower.
    countText_->setFixedWidth(kImageSettingsCountTextWidth);
    countPlus_ = countButton(material::kAdd, [this] {
        if (count_ < kMaxCount)
            change([this] { ++count_; });
    });
    countPlus_->setObjectName(QStringLiteral("imageCountPlus"));
    countPlus_->setAccessibleName(QStringLiteral("增加"));
    layout->addWidget(countMinus_);
    layout->addWidget(countText_);
    layout->addWidget(countPlus_);
    layout->addStretch(1);
    countSection_ = imageSettingsSection(QStringLiteral("图片数量"), row, nullptr);
    // The whole section is kept as a member because refresh() hides it, heading included, unless
    // the mode is the one with a custom count.
    countSection_->setObjectName(QStringLiteral("imageCountSection"));
    return countSection_;
}

QWidget* ImageGenerationSettingsDialog::buildCover()
{
    auto* cover = new ImageSettingsCover(bodyHost_);
    auto* coverLayout = new QVBoxLayout(cover);
    coverLayout->setAlignment(Qt::AlignCenter);
    auto* panel = new ImageSettingsOffPanel(cover);
    coverLayout->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(kImageSettingsOffPanelPaddingX, kImageSettingsOffPanelPaddingY,
                               kImageSettingsOffPanelPaddingX, kImageSettingsOffPanelPaddingY);
    layout->setSpacing(kImageSettingsCoverGap);
    cover->icon = materialIcon(material::kImage, kImageSettingsCoverIconSize, {}, panel);
    // Has to follow the assignment of the icon, as restyle() does nothing while it is null.
    cover->restyle();
    layout->addWidget(cover->icon, 0, Qt::AlignHCenter);
    auto* notice = new GeneralText(GeneralText::Params{.text = QStringLiteral("图片生成已关闭"),
                                                       .fontSize = typeStep::kSubtitle,
                                                       .fontWeight = QFont::DemiBold,
                                                       .textAlign = Qt::AlignCenter},
                                   panel);
    notice->setObjectName(QStringLiteral("imageSettingsOffNotice"));
    layout->addWidget(notice, 0, Qt::AlignHCenter);
    GeneralButton::Params button;
    button.text = QStringLiteral("开启图片生成");
    button.onPressed = [this] { setGenerationEnabled(true); };
    auto* enable = new GeneralButton(button, panel);
    enable->setObjectName(QStringLiteral("imageSettingsEnableButton"));
    layout->addWidget(enable, 0, Qt::AlignHCenter);
    return cover;
}

void ImageGenerationSettingsDialog::rebuildSizeTiles()
{
    QLayout* layout = sizeTilesHost_->layout();
    // The tiles are deleted at once, not later. That holds up because a tap on a size tile changes
    // only the size: the engine stays equal to sizeTilesEngine_, so refresh() does not come here
    // while such a tile is still handling its tap.
    for (ImageSettingsTile* tile : sizeTiles_) {
        layout->removeWidget(tile);
        delete tile;
    }
    sizeTiles_.clear();
    for (const ImageSizeOption& option : imageSizeOptionsForEngine(engine_)) {
        ImageSettingsTile::Params tile;
        tile.title = option.label;
        tile.badge = option.recommended ? QStringLiteral("推荐") : QString();
        // A width of 1024, a height of 768 and a ratio of "4:3" would read "1024x768 (4:3)".
        tile.subtitle = QStringLiteral("%1x%2 (%3)").arg(option.width).arg(option.height).arg(option.ratio);
        tile.compact = true;
        // The handler keeps a copy of the whole option, so it does not depend on the list the loop
        // runs over. The object name below is again what refresh() compares to find the selected
        // tile.
        auto* view = new ImageSettingsTile(
            tile, [this, option] { change([this, option] { resolution_ = option; }); }, sizeTilesHost_);
        view->setObjectName(QStringLiteral("imageSizeTile_") + option.id);
        layout->addWidget(view);
        sizeTiles_.push_back(view);
    }
    // Remembers whose sizes are shown, so refresh() rebuilds the list when the engine differs and
    // leaves it alone otherwise.
    sizeTilesEngine_ = engine_;
}

void ImageGenerationSettingsDialog::refresh()
{
    // The state flows one way here, from the fields to the widgets, so calling this again without
    // a change gives the same picture.
    enabledSwitch_->setOn(enabled_);
    cover_->setVisible(!enabled_);
    cover_->raise();

    for (ImageSettingsTile* tile : modeTiles_)
        tile->setSelected(tile->objectName() == QStringLiteral("imageModeTile_") + mode_);
    engineTile_->setSelected(engine_ == ImageEngine::volcEngine);
    // Only this engine shows the upscaling row. Hiding it leaves useSr_ as it was, and the value
    // is still reported.
    srRow_->setVisible(engine_ == ImageEngine::volcEngine);
    srSwitch_->setOn(useSr_);

    // The empty check covers the first call, before any tiles were built. Selection is set after
    // this step because new tiles start unselected.
    if (sizeTiles_.empty() || sizeTilesEngine_ != engine_)
        rebuildSizeTiles();
    for (ImageSettingsTile* tile : sizeTiles_)
        tile->setSelected(tile->objectName() == QStringLiteral("imageSizeTile_") + resolution_.id);

    // Hiding the section does not reset count_, so the number is still there when the user comes
    // back to this mode.
    countSection_->setVisible(mode_ == imageGenerationMode::kCustomCount);
    countText_->setText(QString::number(count_));
    countMinus_->setEnabled(count_ > kMinCount);
    countPlus_->setEnabled(count_ < kMaxCount);

    const ImageGenerationModeOption* mode = findImageGenerationMode(mode_);
    // A mode id that matches no option gives an invalid colour here, while the id itself is passed
    // on unchanged.
    preview_->setParams({mode ? imageGenerationModeAccent(mode->id, themeOf(this)) : QColor(), mode_, resolution_,
                         useSr_, engine_});
    // Comes last because the rows shown or hidden and the tiles rebuilt above change the height
    // the box needs.
    placeBox();
}

ImageGenerationSettings ImageGenerationSettingsDialog::currentSettings() const
{
    // The values are matched by position, so their order has to follow ImageGenerationSettings.
    return ImageGenerationSettings{enabled_, mode_, count_, engine_, resolution_, useSr_};
}

void ImageGenerationSettingsDialog::setGenerationEnabled(bool enabled)
{
    change([this, enabled] { enabled_ = enabled; });
}

void ImageGenerationSettingsDialog::forgetOpener()
{
    // Afterwards the dialog may still be animating, but it no longer reaches its opener: tap()
    // reads onClose when the animation ends and finds it empty.
    params_.onClose = nullptr;
    params_.onChanged = nullptr;
}

void ImageGenerationSettingsDialog::change(const std::function<void()>& apply)
{
    // The order matters: the edit first, then the snapshot, then the widgets, and the opener last,
    // so that it is called when the dialog is already consistent. The report goes out even if the
    // new value equals the old one.
    apply();
    const ImageGenerationSettings settings = currentSettings();
    lastSettings_ = settings;
    refresh();
    // Works on a copy because the callback may close the dialog, and forgetOpener() would then
    // clear params_.onChanged while it is still running. Nothing after the call touches the
    // dialog.
    const std::function<void(const ImageGenerationSettings&)> onChanged = params_.onChanged;
    if (onChanged)
        onChanged(settings);
}

void ImageGenerationSettingsDialog::placeBox()
{
    // Without a box there is nothing to place, so an early resize is ignored.
    if (!box_)
        return;
    const int boxWidth = std::min(int(width() * kWidthShare), kMaxWidth);
    const int maxHeight = int(height() * kHeightShare);
    QLayout* layout = content_->layout();
    // Drops the cached sizes, as sections may have been shown or hidden since the last
    // measurement.
    layout->invalidate();
    // The size tiles wrap, so the height depends on the width and has to be asked for at the box's
    // real width. A negative answer means that the layout has no such dependence, and its plain
    // size hint serves instead.
    int contentHeight = layout->totalHeightForWidth(boxWidth);
    if (contentHeight < 0)
        contentHeight = layout->totalSizeHint().height();
    const int wanted = header_->sizeHint().height() + contentHeight;
    // With a header of 60, content of 500 and a limit of 480, the box wants 560 and gets 480. The
    // body then has 420 and scrolls the rest.
    const int boxHeight = std::min(wanted, maxHeight);
    box_->setGeometry((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth, boxHeight);
}

double ImageGenerationSettingsDialog::boxScale() const
{
    // Opening and closing share this curve, as closing runs the same clock backwards.
    return ClockAnimation::easeInOut().valueForProgress(opening_->value());
}

void ImageGenerationSettingsDialog::applyScale()
{
    const double scale = boxScale();
    auto* effect = dynamic_cast<ScaleAboutCentreEffect*>(box_->graphicsEffect());
    // At full size the effect is taken off, so the box is painted directly again. Setting null
    // makes the widget delete the effect, so the local pointer must not be used after that.
    if (scale >= 1.0) {
        if (effect)
            box_->setGraphicsEffect(nullptr);
        return;
    }
    // Happens on the first tick of opening, and once more on closing because the effect was
    // removed in between. The box owns the effect from setGraphicsEffect() on.
    if (!effect) {
        // Grows and shrinks the box about its centre.
        effect = new ScaleAboutCentreEffect(box_);
        box_->setGraphicsEffect(effect);
    }
    effect->setLook(scale);
}

bool ImageGenerationSettingsDialog::startsTap(const QPoint& pos) const
{
    // Position and geometry are both in the dialog's coordinates. Only a press outside the box
    // counts, so a press inside cannot close the dialog.
    return !box_->geometry().contains(pos);
}

void ImageGenerationSettingsDialog::tap()
{
    // Further taps during the closing animation are ignored, so onClose is not run twice.
    if (closing_)
        return;
    closing_ = true;
    opening_->reverse([this] {
        // Read at the end of the animation, so that a forgetOpener() in the meantime takes effect.
        // The copy is needed because the slot's onClose calls close(), which clears
        // params_.onClose while that function is still running.
        const std::function<void()> onClose = params_.onClose;
        if (onClose)
            onClose();
    });
}

void ImageGenerationSettingsDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(themeOf(this).fixedColors.shade, kBarrierOpacity));
}

void ImageGenerationSettingsDialog::resizeEvent(QResizeEvent* event)
{
    // The box has no layout around it, so it has to be centred and limited anew for each size of
    // the dialog.
    placeBox();
    TapArea::resizeEvent(event);
}

void ImageGenerationSettingsDialog::changeEvent(QEvent* event)
{
    // Only the header is recoloured here. The tiles and the cover react to the palette change in
    // their own changeEvent().
    if (event->type() == QEvent::PaletteChange)
        restyleHeader();
    TapArea::changeEvent(event);
}

// ---------------------------------------------------------------------------
// ImageSettingsDialogSlot

ImageSettingsDialogSlot::~ImageSettingsDialogSlot()
{
    // The dialog's onClose captures this slot, so the link has to be cut before the slot goes
    // away.
    close();
}

ImageGenerationSettingsDialog* ImageSettingsDialogSlot::open(QWidget* page,
                                                             ImageGenerationSettingsDialog::Params params)
{
    // Removes a dialog that is still open, so the slot does not lose track of it when dialog_ is
    // overwritten.
    close();
    OverlayLayer* overlay = OverlayLayer::of(page);
    const std::function<void()> onClose = params.onClose;
    // The opener's own callback runs first and the removal follows. If that callback already
    // called close(), the second call finds dialog_ empty and returns.
    params.onClose = [this, onClose] {
        if (onClose)
            onClose();
        close();
    };
    auto* dialog = new ImageGenerationSettingsDialog(std::move(params));
    dialog_ = dialog;
    overlay->insert(dialog);
    return dialog;
}

void ImageSettingsDialogSlot::close()
{
    if (!dialog_)
        return;
    // dialog_ is cleared before anything else, so a nested close() does nothing. Closing this way
    // skips both the closing animation and the opener's onClose, since forgetOpener() has removed
    // the callbacks by then.
    ImageGenerationSettingsDialog* dialog = dialog_;
    dialog_ = nullptr;
    dialog->forgetOpener();
    // A parent means that the dialog was put into an overlay, which then has to remove it. Without
    // one it is deleted from the event loop, after any handler of its own that is still running.
    if (dialog->parentWidget())
        OverlayLayer::of(dialog)->remove(dialog);
    else
        dialog->deleteLater();
}

} // namespace mofan
