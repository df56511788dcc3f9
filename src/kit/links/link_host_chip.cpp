/*
 * Paints a link's host as a small chip and opens the address on a left click. linkHostChipLabel
 * ties the parts together: labelFor shortens the host, and an empty label gives an empty widget
 * instead of a chip. sizeHint and paintEvent use the same labelFont and paddings, so the drawn
 * label fits the measured box.
 */
#include "kit/links/link_host_chip.h"

#include "core/state/run_detached.h"
#include "kit/links/open_link.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_style.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace mofan {

namespace {

// Sizes of the chip.
constexpr double kFontSize = typeStep::kMicro;
constexpr int kFontWeight = 600;
constexpr int kPaddingH = spaceStep::kSm;
constexpr int kPaddingV = spaceStep::kXs;
constexpr double kRadius = 8;
constexpr double kBorderWidth = 1;
constexpr double kFillOpacity = 0.1;
constexpr double kBorderOpacity = 0.2;

} // namespace

QString LinkHostChip::labelFor(const QString& address)
{
    // A bare host name without a scheme is read as a path, so it has no host and gives an empty
    // label.
    const QUrl url(address, QUrl::StrictMode);
    QString host = url.isValid() ? url.host() : QString();
    if (host.startsWith(QLatin1String("www.")))
        host = host.mid(4);
    // Counted after the prefix is gone, and the dots come on top: a host of 15 characters becomes
    // 10 plus 3, one of exactly 10 stays whole.
    if (host.size() > kMaxHostLength)
        host = host.left(kMaxHostLength) + QStringLiteral("...");
    return host;
}

LinkHostChip::LinkHostChip(QString address, QString label, QWidget* parent)
    : QWidget(parent), address_(std::move(address)), label_(std::move(label))
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(address_);
    // Keeps a layout from stretching the chip beyond its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont LinkHostChip::labelFont() const
{
    return buildTextStyle(themeOf(this).fixedColors.linkChip, kFontSize, kFontWeight).font(font());
}

QSize LinkHostChip::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // Rounded up so that a fraction does not clip the text: an advance of 41.2 counts as 42, plus
    // the padding on both sides.
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(label_))) + 2 * kPaddingH,
                 static_cast<int>(std::ceil(metrics.height())) + 2 * kPaddingV);
}

void LinkHostChip::paintEvent(QPaintEvent*)
{
    const QColor grey = themeOf(this).fixedColors.linkChip;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the pen's width inward, 0.5 px here, keeps the whole stroke inside the widget.
    const double inset = kBorderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setPen(QPen(withOpacity(grey, kBorderOpacity), kBorderWidth));
    p.setBrush(withOpacity(grey, kFillOpacity));
    p.drawRoundedRect(box, kRadius, kRadius);
    p.setFont(labelFont());
    p.setPen(grey);
    p.drawText(rect().adjusted(kPaddingH, kPaddingV, -kPaddingH, -kPaddingV), Qt::AlignCenter, label_);
}

void LinkHostChip::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the chip cancels the click. A label only proves that there is a host;
    // openLinkLeniently checks the scheme as well.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        runDetached(openLinkLeniently(address_));
    QWidget::mouseReleaseEvent(event);
}

QWidget* linkHostChipLabel(const QString& address, QWidget* parent)
{
    const QString label = LinkHostChip::labelFor(address);
    if (label.isEmpty()) {
        auto* empty = new QWidget(parent);
        // A real widget instead of null, so the caller can place the result without a check.
        empty->setFixedSize(0, 0);
        return empty;
    }
    return new LinkHostChip(address, label, parent);
}

} // namespace mofan
