/*
 * Paints a filled circle with the rank number centred on it. The colours are read from the theme
 * at each paint, so a repaint is enough to pick up another theme.
 */
#include "topics/views/hot_rank_badge.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QPainter>

namespace mofan {

namespace {
constexpr int kFontSize = typeStep::kCaption;
} // namespace

HotRankBadge::HotRankBadge(int rank, QWidget* parent) : QWidget(parent), rank_(rank)
{
    setFixedSize(kSize, kSize);
    // Mouse events pass through to the widget beneath, so a click on the badge counts as a click
    // on what holds it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor HotRankBadge::fillColor() const
{
    const FixedColors& fixed = themeOf(this).fixedColors;
    switch (rank_) {
    case 1: return fixed.rankFirst;
    case 2: return fixed.rankSecond;
    case 3: return fixed.rankThird;
    // Any number other than 1 to 3 ends here, 0 and negative ones included.
    default: return fixed.rankOther;
    }
}

void HotRankBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawEllipse(QRectF(rect()));
    QFont f = font();
    f.setPixelSize(kFontSize);
    f.setBold(true);
    p.setFont(f);
    p.setPen(themeOf(this).fixedColors.rankText);
    p.drawText(rect(), Qt::AlignCenter, QString::number(rank_));
}

} // namespace mofan
