#pragma once
// The data page ("/data"): the overview card over the whole page on the
// theme's background.
#include "analytics/views/analytics_overview_card.h"

#include <QWidget>

namespace mofan {

class AnalyticsPage : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsPage(AnalyticsOverviewCard::Params card = {}, QWidget* parent = nullptr);

    AnalyticsOverviewCard* card() const { return card_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AnalyticsOverviewCard* card_ = nullptr;
};

} // namespace mofan
