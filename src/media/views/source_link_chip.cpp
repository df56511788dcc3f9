/*
 * Draws a pill with the host of an address and opens the full address on a tap. hoverChanged runs
 * one animation forward or back, its ticks ask for repaints, and paintEvent takes its colour from
 * fill, which mixes two theme colours by the animation's value. Measuring and drawing share
 * textFont, so the size asked for matches the text drawn.
 */
#include "media/views/source_link_chip.h"

#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/links/open_link.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "media/services/media_links.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace mofan {

namespace {

constexpr int kSourceChipPaddingH = spaceStep::kMd;
constexpr int kSourceChipPaddingV = spaceStep::kXsSm;

} // namespace

void openSourcePage(const QString& address)
{
    runDetached(openLinkInBrowser(address));
}

// The host is read from the member url_, since the parameter has been moved from by then. This
// relies on url_ being declared before text_ in the class.
SourceLinkChip::SourceLinkChip(QString url, QWidget* parent)
    : TapArea({}, parent), url_(std::move(url)), text_(urlHost(url_)), hover_(std::make_unique<ClockAnimation>(kHoverMs))
{
    setObjectName(QStringLiteral("sourceLinkChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(url_);
    hover_->setOnTick([this] { update(); });
}

// Defined here, where ClockAnimation is a complete type, as the unique_ptr needs that to delete
// it.
SourceLinkChip::~SourceLinkChip() = default;

QString SourceLinkChip::text() const
{
    return text_;
}

QFont SourceLinkChip::textFont() const
{
    QFont f = font();
    f.setPixelSize(typeStep::kBody);
    return f;
}

QColor SourceLinkChip::fill() const
{
    const FixedColors& colors = themeOf(this).fixedColors;
    return lerpColor(colors.sourceChip, colors.sourceChipHover, hover_->value());
}

QSize SourceLinkChip::sizeHint() const
{
    // Text sizes are fractional and rounded up so that no part is lost: an advance of 83.2 takes
    // 84 pixels before the padding on both sides.
    const QFontMetricsF metrics(textFont());
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))) + 2 * kSourceChipPaddingH,
                 static_cast<int>(std::ceil(metrics.height())) + 2 * kSourceChipPaddingV);
}

void SourceLinkChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(fill());
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    p.setFont(textFont());
    p.setPen(themeOf(this).fixedColors.mediaViewerText);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, text_);
}

void SourceLinkChip::hoverChanged(bool hovered)
{
    if (hovered)
        hover_->forward();
    else
        hover_->reverse();
    update();
}

void SourceLinkChip::tap()
{
    openSourcePage(url_);
}

} // namespace mofan
