#pragma once
// Pieces every view of one planned task shows alike: the platform names by
// key, the tone of a log line, the round avatar of a virtual human, the
// progress bar, and the stored result of a run as markdown or as its printed
// map. The runner's preview uses them, and so do the planned-creation page's
// detail panel and dialog.
#include "records/json_fwd.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace mofan {

class MarkdownView;
class SelectableText;
struct AppTheme;
struct ScheduledTasksPalette;

// The platforms the task views name, in the order a key is tested against
// them: the key, its label and its mark in the theme's palette.
struct TaskPlatformName {
    QString key;
    QString label;
    QColor ScheduledTasksPalette::*color;
};
const QList<TaskPlatformName>& taskPlatformNames();

// What a log line reports, by the first of its words that matches: "错误" or
// "失败", then "警告", then "成功" or "完成"; plain without any of them.
enum class TaskLogTone { failure, warning, success, plain };
TaskLogTone taskLogToneOf(const QString& line);
// The theme's danger, warning and success; invalid for a plain line, which
// each view colours its own way.
QColor taskLogToneColor(TaskLogTone tone, const AppTheme& theme);

// The initial an avatar shows without its animation: the name's first
// character upper-cased, "V" for an empty name.
QString taskAvatarInitial(const QString& name);

// The round avatar: the animation asset clipped to the circle, looping, or
// the initial in the colour (the theme's primary colour when invalid) on a
// light tint of it when there is no animation or it cannot be played.
class TaskAvatar : public QWidget {
    Q_OBJECT
public:
    TaskAvatar(const QString& initial, const QString& animation, QColor color, int diameter, QWidget* parent = nullptr);
    bool animated() const { return animated_; }
    QString initial() const { return initial_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString initial_;
    QColor color_;
    bool animated_ = false;
};

// A bar filled to `value` (0 to 1) in the colour on the theme's grey track.
class TaskProgressBar : public QWidget {
    Q_OBJECT
public:
    TaskProgressBar(double value, QColor color, int height, QWidget* parent = nullptr);
    double value() const { return value_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_;
    QColor color_;
};

// The sizes a run's result is set in: bold headings of level 1 to 3 (deeper
// ones follow the body), the body text (line height 160 %), code (the body's
// size when absent) and its blocks' inner margin and corner radius, and the
// printed map with its line height as a multiple of its size.
struct TaskResultType {
    int heading1 = 0;
    int heading2 = 0;
    int heading3 = 0;
    int body = 0;
    std::optional<int> code {};
    int codePadding = 0;
    double codeRadius = 0;
    int printed = 0;
    std::optional<double> printedLineHeight {};
};
// Everything from one size: headings 7, 5 and 3 above it, square code blocks
// padded 8, the printed map at the font's own line spacing.
TaskResultType taskResultTypeFollowing(int fontSize);

// The stored result of a run: when the map has a "content" entry that is a
// non-empty text, that text as selectable markdown (bold headings, code on a
// grey ground); otherwise the map's printed form as selectable text ("{}"
// for an empty map). A "content" that is no text prints `unreadableLine`
// followed by the reason to the console and shows the printed form.
class TaskResultBody : public QWidget {
    Q_OBJECT
public:
    enum class Content { markdown, printed };
    TaskResultBody(const Json& result, int fontSize, const QString& unreadableLine, QWidget* parent = nullptr);
    TaskResultBody(const Json& result, const TaskResultType& type, const QString& unreadableLine,
                   QWidget* parent = nullptr);
    Content content() const { return content_; }
    // Null unless the content is markdown.
    MarkdownView* markdownView() const { return markdown_; }
    // Empty unless the content is the printed form.
    QString printedText() const;
    // Null unless the content is the printed form.
    SelectableText* printedView() const { return printed_; }

private:
    Content content_ = Content::printed;
    MarkdownView* markdown_ = nullptr;
    SelectableText* printed_ = nullptr;
};

} // namespace mofan
