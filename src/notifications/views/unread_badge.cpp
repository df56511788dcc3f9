#include "notifications/views/unread_badge.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QFontMetrics>
#include <QPainter>

namespace mofan {

namespace {
constexpr int kFontPixels = 8; // under the type scale: "99+" has to fit the small badge
constexpr int kTextPadding = spaceStep::kXsMinus;
constexpr double kUnreadBadgeShadowOpacity = 0.3;
constexpr int kUnreadBadgeShadowDrop = 1; // a faint red shadow shows below the ring
} // namespace

UnreadBadge::UnreadBadge(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void UnreadBadge::setCount(std::int64_t count)
{
    if (count == count_)
        return;
    count_ = count;
    updateGeometry();
    resize(sizeHint());
    update();
}

QString UnreadBadge::text() const
{
    return count_ > kMaxShown ? QString::number(kMaxShown) + QLatin1Char('+') : QString();
}

QFont UnreadBadge::textFont() const
{
    QFont f = font();
    f.setPixelSize(kFontPixels);
    f.setWeight(QFont::DemiBold);
    return f;
}

QSize UnreadBadge::sizeHint() const
{
    const QString label = text();
    const int inner = label.isEmpty()
                          ? kDotSize
                          : std::max(kDotSize, QFontMetrics(textFont()).horizontalAdvance(label) + 2 * kTextPadding);
    const int height = label.isEmpty() ? kDotSize : std::max(kDotSize, QFontMetrics(textFont()).height());
    return QSize(inner + 2 * kRing, height + 2 * kRing + kUnreadBadgeShadowDrop);
}

void UnreadBadge::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    const QColor red = theme.fixedColors.notificationRed;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF outer = QRectF(rect()).adjusted(0, 0, 0, -kUnreadBadgeShadowDrop);
    const double radius = outer.height() / 2;
    p.setBrush(withOpacity(red, kUnreadBadgeShadowOpacity));
    p.drawRoundedRect(outer.translated(0, kUnreadBadgeShadowDrop), radius, radius);
    p.setBrush(themeColorsOf(this).surface);
    p.drawRoundedRect(outer, radius, radius);
    const QRectF inner = outer.adjusted(kRing, kRing, -kRing, -kRing);
    p.setBrush(red);
    p.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    const QString label = text();
    if (!label.isEmpty()) {
        p.setFont(textFont());
        p.setPen(theme.fixedColors.badgeText);
        p.drawText(inner, Qt::AlignCenter, label);
    }
}

} // namespace mofan
