/*
 * Fills the page with one overview card, which does its own loading, and paints the theme's
 * background beneath it.
 */
#include "analytics/views/analytics_page.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

AnalyticsPage::AnalyticsPage(AnalyticsOverviewCard::Params card, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("analyticsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Made without a parent; addWidget() below hands it to the page, which then owns it.
    card_ = new AnalyticsOverviewCard(std::move(card));
    layout->addWidget(card_, 1);
}

void AnalyticsPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), themeOf(this).colorScheme().background);
}

} // namespace mofan
