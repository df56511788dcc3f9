#pragma once
// The colours of the planned creation screens beyond the status roles, read
// from the theme the view is shown in: the calendar's marks, the guide's page
// accents and ground, and the marks the account picker draws for outside
// platforms without a logo.
#include <QColor>

class QWidget;

namespace mofan {

struct AppTheme;

struct PlannedCreationPalette {
    QColor today;       // today's number and a cell of the current day
    QColor weekend;     // a little deeper on the dark ground
    QColor weekdayText; // the weekday letters

    QColor guideBlue;
    QColor guideOrange;
    QColor guideIndigo;
    QColor guideGround;

    QColor toutiao;
    QColor xiaohongshu;
    QColor zhihu;
    QColor baijiahao;
    QColor douyin;
    QColor kuaishou;
    QColor shipinhao;
    QColor weibo;

    static PlannedCreationPalette of(const AppTheme& theme);
    // By the theme the widget is shown in.
    static PlannedCreationPalette of(const QWidget* widget);

    bool operator==(const PlannedCreationPalette&) const = default;
};

} // namespace mofan
