/*
 * Turns a file's time, its language or the theme into values ready for display, keeping no state.
 * The one-argument age function reads the clock and leaves the arithmetic to the other.
 */
#include "file_compare/views/file_helpers.h"

#include "core/clock/clock.h"
#include "file_compare/models/diff_file_info.h"
#include "file_compare/views/file_compare_colors.h"
#include "kit/icons/material_icon.h"
#include "kit/theme/app_theme.h"

namespace mofan {

QString relativeModifiedTime(const DiffFileInfo& file)
{
    return relativeModifiedTime(file.modifiedTime, Clock::instance().now());
}

QString relativeModifiedTime(const QDateTime& modifiedTime, const QDateTime& now)
{
    // Integer division truncates toward zero, as the texts want.
    const qint64 elapsedMs = modifiedTime.msecsTo(now);
    constexpr qint64 kMinuteMs = 60 * 1000;
    constexpr qint64 kHourMs = 60 * kMinuteMs;
    constexpr qint64 kDayMs = 24 * kHourMs;
    // The largest unit that reaches one wins: 90 minutes are 0 days and 1 hour, which gives "1小时前"
    // and drops the other 30 minutes.
    if (const qint64 days = elapsedMs / kDayMs; days > 0)
        return QString::number(days) + QStringLiteral("天前");
    if (const qint64 hours = elapsedMs / kHourMs; hours > 0)
        return QString::number(hours) + QStringLiteral("小时前");
    return QString::number(elapsedMs / kMinuteMs) + QStringLiteral("分钟前");
}

int fileIconForLanguage(const QString& language)
{
    // Only whole names match: "JSON" finds json, while "js" falls through to the plain file.
    const QString name = language.toLower();
    if (name == u"dart" || name == u"python")
        return material::kCode;
    if (name == u"javascript" || name == u"typescript")
        return material::kScriptFile;
    if (name == u"json")
        return material::kDataObject;
    if (name == u"markdown" || name == u"md")
        return material::kMarkdownFile;
    if (name == u"html")
        return material::kWebPage;
    if (name == u"css")
        return material::kStyleTag;
    return material::kPlainFile;
}

TextStyle secondaryTextStyle(const AppTheme& theme)
{
    // Works on a copy, so the theme's own style stays as it is; what is not set below comes from
    // bodyMedium.
    TextStyle style = theme.textTheme.bodyMedium;
    style.letterSpacing = 0.1;
    style.lineHeight = 1.5;
    style.color = FileCompareColors::of(theme).secondaryText;
    return style;
}

} // namespace mofan
