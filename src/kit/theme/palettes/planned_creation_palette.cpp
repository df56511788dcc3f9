/*
 * Builds the planned creation screens' colours from a theme. Each call fills a fresh palette by
 * value, so one that a view keeps stays as it was until it is built again. The widget overload
 * resolves the widget's theme, then takes the same path.
 */
#include "kit/theme/palettes/planned_creation_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

PlannedCreationPalette PlannedCreationPalette::of(const AppTheme& theme)
{
    const bool dark = theme.isDark();
    PlannedCreationPalette p;
    p.today = QColor(0xFFFFC107);
    p.weekend = dark ? QColor(0xFFE53935) : theme.status.danger;
    // The light value is black at 221 of 255, about 87 % opaque, so a little of the ground shows
    // through.
    p.weekdayText = dark ? theme.fixedColors.ink : QColor(0, 0, 0, 221);

    p.guideBlue = QColor(0xFF0071E3);
    p.guideOrange = QColor(0xFFFF9500);
    p.guideIndigo = QColor(0xFF5856D6);
    p.guideGround = dark ? QColor(0xFF1A1A1A) : QColor(0xFFF5F7FA);

    p.toutiao = QColor(0xFFF04142);
    p.xiaohongshu = QColor(0xFFFF2442);
    p.zhihu = QColor(0xFF0066FF);
    p.baijiahao = QColor(0xFF2932E1);
    p.douyin = QColor(0xFF161823);
    p.kuaishou = QColor(0xFFFF5000);
    p.shipinhao = QColor(0xFFFA9D3B);
    p.weibo = QColor(0xFFE6162D);
    return p;
}

PlannedCreationPalette PlannedCreationPalette::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

} // namespace mofan
