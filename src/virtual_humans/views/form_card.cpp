/*
 * Wraps one content widget in a painted card. The layout margins and the painted rectangle both
 * start from kShadowRoom, so a change to one must be matched in the other or the content drifts
 * off the card.
 */
#include "virtual_humans/views/form_card.h"

#include "kit/painters/paint_raised_card.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kFormCardRadius = 12;
constexpr int kFormCardElevation = 2;
} // namespace

FormCard::FormCard(QWidget* content, QMargins padding, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding + QMargins(kShadowRoom, kShadowRoom, kShadowRoom, kShadowRoom));
    column->setSpacing(0);
    column->addWidget(content);
}

void FormCard::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The top inset is 2 and the others 4: a widget 100 high gets a card from y = 2 to y = 96, and
    // the content starts 2 below the top padding.
    const QRectF card = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom - 2, -kShadowRoom, -kShadowRoom);
    paintRaisedCard(painter, card, kFormCardRadius, kFormCardElevation, theme, theme.colors.divider);
}

} // namespace mofan
