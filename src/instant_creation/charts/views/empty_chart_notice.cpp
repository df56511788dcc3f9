/*
 * Shows a message, with an optional icon before it, in a rounded box of fixed size. The
 * constructor builds the row and colours the text once; after that a palette change recolours the
 * label, while the box colour is looked up again at each paint.
 */
#include "instant_creation/charts/views/empty_chart_notice.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr int kEmptyChartNoticeLead = spaceStep::kMd;
constexpr int kEmptyChartNoticeIconGap = spaceStep::kSm;

} // namespace

EmptyChartNotice::EmptyChartNotice(QWidget* icon, const QString& message, int width, int height, QWidget* parent)
    : QWidget(parent)
{
    // The size asked for is that of the box, and the padding comes on top: 200 by 100 makes a
    // widget of 216 by 116, from which boxRect() gets back 200 by 100 at (8, 8).
    setFixedSize(width + 2 * kPadding, height + 2 * kPadding);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding + kEmptyChartNoticeLead, kPadding, kPadding, kPadding);
    row->setSpacing(0);
    // Without an icon the gap is left out too, so the message starts right at the lead.
    if (icon) {
        icon->setParent(this);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        row->addSpacing(kEmptyChartNoticeIconGap);
    }
    message_ = new QLabel(message, this);
    QFont font = message_->font();
    font.setPixelSize(typeStep::kSubtitle);
    message_->setFont(font);
    row->addWidget(message_, 1, Qt::AlignVCenter);
    applyTheme();
}

QString EmptyChartNotice::message() const
{
    return message_->text();
}

QRect EmptyChartNotice::boxRect() const
{
    return rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
}

void EmptyChartNotice::applyTheme()
{
    QPalette palette = message_->palette();
    palette.setColor(QPalette::WindowText, themeColorsOf(this).hint);
    // This changes the label's palette, not the notice's own, so calling it from changeEvent does
    // not set off another round.
    message_->setPalette(palette);
}

void EmptyChartNotice::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

void EmptyChartNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(boxRect()), kRadius, kRadius);
    painter.fillPath(box, themeColorsOf(this).surface);
}

} // namespace mofan
