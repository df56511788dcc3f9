/*
 * Draws the tiles that start a new platform binding and arranges them in two headed blocks. The
 * panel turns the login entries of each media kind into tiles and hands every tile the same bound
 * callback. A tap runs the entry's action, whose report comes back through that callback. Hovering
 * changes the drawing alone: the scale follows the hover state directly, while an animation clock
 * drives the name's colour and weight through repaints.
 */
#include "accounts/views/platform_bind_panel.h"

#include "core/config/asset_path.h"
#include "kit/animation/clock_animation.h"
#include "kit/i18n/localization.h"
#include "kit/layout/wrap_layout.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kBindTileLogoSize = 26;
constexpr int kBindTileNameGap = spaceStep::kXs;
constexpr double kBindTileNameSize = typeStep::kCaption;
constexpr int kBindPanelPadding = spaceStep::kLg;
constexpr int kBindPanelHeadingGap = spaceStep::kMd;
constexpr int kBindPanelTileGap = spaceStep::kSm;
constexpr double kBindPanelHeadingSize = typeStep::kBodyLarge;
// The blocks keep their room whatever number of tiles they hold.
constexpr int kBindPanelGraphicBlockHeight = 300;
constexpr int kBindPanelVideoBlockHeight = 120;

} // namespace

PlatformBindTile::PlatformBindTile(PlatformLoginEntry entry, std::function<void()> onBound, QWidget* parent)
    : TapArea({}, parent), entry_(std::move(entry)), onBound_(std::move(onBound)),
      nameTransition_(std::make_unique<ClockAnimation>(kNameTransitionMs))
{
    setObjectName(QStringLiteral("platformBindTile"));
    setFixedSize(kWidth, kHeight);
    setToolTip(entry_.name);
    const QImage picture(assetFilePath(entry_.logo));
    // Scaled to fit 52 × 52 pixels, twice the 26 px box, which leaves detail for dense screens and
    // for the hover scale. A picture that fails to load leaves the logo null, and painting then
    // skips it.
    if (!picture.isNull())
        logo_ = QPixmap::fromImage(picture.scaled(kBindTileLogoSize * 2, kBindTileLogoSize * 2, Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation));
    nameTransition_->setOnTick([this] { update(); });
    setOnTap([this] {
        if (!entry_.action)
            return;
        // The action gets a copy of the callback and not the tile, so a report that arrives after
        // the tile is destroyed is still delivered.
        const std::function<void()> bound = onBound_;
        // No stored cookies are passed, as this is a new binding. The reported flag is ignored:
        // any report counts as bound.
        entry_.action(std::nullopt, [bound](bool) {
            if (bound)
                bound();
        });
    });
}

PlatformBindTile::~PlatformBindTile() = default;

double PlatformBindTile::drawnScale() const
{
    return isHovered() ? kHoverScale : 1.0;
}

QColor PlatformBindTile::nameColour() const
{
    const AppThemeColors& colours = themeColorsOf(this);
    return lerpColor(colours.text, colours.primary, nameTransition_->value());
}

QSize PlatformBindTile::sizeHint() const
{
    return {kWidth, kHeight};
}

void PlatformBindTile::hoverChanged(bool hovered)
{
    // Reversing rather than resetting lets the name fade back when the pointer leaves.
    if (hovered)
        nameTransition_->forward();
    else
        nameTransition_->reverse();
    TapArea::hoverChanged(hovered);
}

void PlatformBindTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double scale = drawnScale();
    // Scales about the centre of the tile; without the two shifts it would grow from the top left
    // corner. At 1.05 a width of 70 reaches 1.75 px past each side, and the widget clips whatever
    // is drawn there.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-width() / 2.0, -height() / 2.0);

    QFont font = painter.font();
    font.setPixelSize(int(kBindTileNameSize));
    // A weight has no steps to blend here, so it switches once the colour is more than half way.
    font.setWeight(nameTransition_->value() > 0.5 ? QFont::Medium : QFont::Normal);
    const QFontMetrics metrics(font);
    const int nameHeight = entry_.name.isEmpty() ? 0 : metrics.height();
    // Logo, gap and name are centred as one block. Without a name the gap is dropped too, and the
    // logo alone starts at (48 - 26) / 2 = 11.
    const int contentHeight = kBindTileLogoSize + (nameHeight > 0 ? kBindTileNameGap + nameHeight : 0);
    const int top = (height() - contentHeight) / 2;
    const QRectF logoBox((width() - kBindTileLogoSize) / 2.0, top, kBindTileLogoSize, kBindTileLogoSize);
    if (!logo_.isNull())
        painter.drawPixmap(logoBox, logo_, QRectF(logo_.rect()));
    if (nameHeight > 0) {
        painter.setFont(font);
        painter.setPen(nameColour());
        const QRect nameBox(0, top + kBindTileLogoSize + kBindTileNameGap, width(), nameHeight);
        // A name wider than the tile is cut with an ellipsis; the tooltip holds it in full.
        painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop,
                         metrics.elidedText(entry_.name, Qt::ElideRight, width()));
    }
}

PlatformBindPanel::PlatformBindPanel(PlatformLoginSupport support, std::function<void()> onBound, QWidget* parent)
    : QWidget(parent), support_(std::move(support)), onBound_(std::move(onBound))
{
    setObjectName(QStringLiteral("platformBindPanel"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    // No bottom margin: the stretch at the end of the column takes the spare height and keeps the
    // blocks at the top.
    column->setContentsMargins(kBindPanelPadding, kBindPanelPadding, kBindPanelPadding, 0);
    column->setSpacing(kBindPanelHeadingGap);
    const auto heading = [](const char* key) {
        return new GeneralText({.text = i18n(key), .fontSize = kBindPanelHeadingSize, .fontWeight = 600, .maxLines = 1,
                                .overflow = GeneralText::Overflow::ellipsis});
    };
    column->addWidget(heading("platform.left.mediaText"));
    column->addWidget(tileBlock(QStringLiteral("graphic"), kBindPanelGraphicBlockHeight));
    column->addWidget(heading("platform.left.mediaVideo"));
    column->addWidget(tileBlock(QStringLiteral("video"), kBindPanelVideoBlockHeight));
    column->addStretch(1);
}

QWidget* PlatformBindPanel::tileBlock(const QString& mediaKind, int height)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("platformBindBlock_") + mediaKind);
    block->setFixedHeight(height);
    auto* tiles = new WrapLayout(kBindPanelTileGap, kBindPanelTileGap, block);
    tiles->setContentsMargins(0, 0, 0, 0);
    // The support is the panel's own member, so it must be set before the constructor builds the
    // blocks.
    for (const PlatformLoginEntry& entry : platformLoginEntriesFor(mediaKind, this, support_)) {
        auto* tile = new PlatformBindTile(entry, onBound_);
        tiles->addWidget(tile);
        // Appended in entry order, which is the order tiles() promises.
        tiles_[mediaKind].append(tile);
    }
    return block;
}

QList<PlatformBindTile*> PlatformBindPanel::tiles(const QString& mediaKind) const
{
    // An unknown media kind gives an empty list and adds no entry to the hash.
    return tiles_.value(mediaKind);
}

} // namespace mofan
