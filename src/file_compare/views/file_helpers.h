#pragma once
// Small helpers the file compare views share: the age of a file as a short
// text, the icon of a file by its language and the secondary text style.
#include "kit/theme/text_style.h"

#include <QDateTime>
#include <QString>

namespace mofan {

struct AppTheme;
struct DiffFileInfo;

// The age of the file's modified time against the clock's local time, in whole
// days ("3天前"), else whole hours ("5小时前"), else whole minutes ("0分钟前"),
// each truncated toward zero; never an absolute date. A time in the future
// gives a minute count of zero or below ("-90分钟前").
QString relativeModifiedTime(const DiffFileInfo& file);
QString relativeModifiedTime(const QDateTime& modifiedTime, const QDateTime& now);

// The Material icon (code point) of a file by its language, compared lower
// case: code for dart and python, a script for javascript and typescript, data
// for json, a document for markdown and md, a page for html, a tag for css, a
// plain file for anything else.
int fileIconForLanguage(const QString& language);

// The theme's body text with letter spacing 0.1, line height 1.5 and the
// secondary text colour of the theme's brightness.
TextStyle secondaryTextStyle(const AppTheme& theme);

} // namespace mofan
