#pragma once
// The colours of the scheduled tasks' runner views beyond the status roles,
// read from the theme the view is shown in: a timed-out task, the run steps,
// the countdowns, the indicator and the outside platforms' marks.
#include <QColor>

class QWidget;

namespace mofan {

struct AppTheme;

struct ScheduledTasksPalette {
    QColor timedOut;
    QColor stepGenerating; // the run step while the AI writes
    QColor stepFailed;
    QColor countdown;
    QColor overdue;        // amber rather than a pale yellow, readable on white
    QColor previewedCard;  // the card of the task the preview shows
    QColor tooltip;        // the indicator's tooltip while no task runs
    QColor indicatorTint;  // the indicator's hover tint and frame
    QColor logBadge;       // the number badge of a log line without a tone

    // The outside platforms' marks.
    QColor weibo;
    QColor wechat;
    QColor bilibili;
    QColor douyin;
    QColor toutiao;
    QColor xiaohongshu;
    QColor baijiahao;
    QColor zhihu;
    QColor kuaishou;

    static ScheduledTasksPalette of(const AppTheme& theme);
    // By the theme the widget is shown in.
    static ScheduledTasksPalette of(const QWidget* widget);

    bool operator==(const ScheduledTasksPalette&) const = default;
};

} // namespace mofan
