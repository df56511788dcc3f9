/*
 * Builds the runner views' colours from a theme, mixing fixed hues with the theme's status roles.
 * A theme with another info or danger colour therefore changes the countdown and some platform
 * marks as well. The widget overload only finds the theme.
 */
#include "kit/theme/palettes/scheduled_tasks_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

ScheduledTasksPalette ScheduledTasksPalette::of(const AppTheme& theme)
{
    const StatusColors& status = theme.status;
    ScheduledTasksPalette p;
    p.timedOut = QColor(0xFFFF5722);
    p.stepGenerating = QColor(0xFF6157CB);
    p.stepFailed = QColor(0xFFE53935);
    p.countdown = status.info;
    p.overdue = QColor(0xFFF5A623);
    p.previewedCard = QColor(0xFF009688);
    p.tooltip = QColor(0xFF424242);
    p.indicatorTint = theme.isDark() ? theme.fixedColors.ink : theme.colors.primary;
    p.logBadge = QColor(0xFF607D8B);

    p.weibo = status.danger;
    p.wechat = status.success;
    p.bilibili = QColor(0xFFFF4081);
    p.douyin = QColor(0xFF00BCD4);
    p.toutiao = QColor(0xFFD32F2F);
    p.xiaohongshu = QColor(0xFFFF5252);
    // The same role as the countdown and zhihu, so colour alone cannot tell these three apart.
    p.baijiahao = status.info;
    p.zhihu = status.info;
    p.kuaishou = status.warning;
    return p;
}

ScheduledTasksPalette ScheduledTasksPalette::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

} // namespace mofan
