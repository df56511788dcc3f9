#pragma once
// The looks the runner's views share: each task status's label, colour and
// glyph, and each run step's icon, label and colour in the header's runner
// indicator.
#include "scheduled_tasks/models/task_runner_state.h"
#include "scheduled_tasks/models/task_status.h"

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

namespace mofan {

class SvgIcon;
struct AppTheme;
struct AppThemeColors;

struct TaskStatusStyle {
    QString label;
    QColor color;
};
TaskStatusStyle taskStatusStyleOf(TaskStatus status, const AppTheme& theme);

// The status's glyph as SVG text: a circle with a mark of its own per status.
QByteArray taskStatusGlyphSvg(TaskStatus status);
SvgIcon* taskStatusGlyph(TaskStatus status, int size, QColor color, QWidget* parent = nullptr);

// Small line pictures of these views, as SVG text.
namespace taskGlyph {
QByteArray clock();
QByteArray play();
QByteArray close();
QByteArray eye();
QByteArray calendarTime();
QByteArray logEmpty();
} // namespace taskGlyph
SvgIcon* taskGlyphIcon(const QByteArray& svg, int size, QColor color, QWidget* parent = nullptr);
// A glyph tinted with a colour of the theme, taken again when the theme changes.
SvgIcon* taskThemedGlyphIcon(const QByteArray& svg, int size, QColor AppThemeColors::*role, QWidget* parent = nullptr);

struct RunnerStepStyle {
    // An asset path under "assets/icons/24x/".
    QString iconAsset;
    QString label;
    // Invalid for the theme's accent colour.
    QColor color;
};
RunnerStepStyle runnerStepStyleOf(TaskExecutionStep step, const AppTheme& theme);
// The step's colour, the theme's accent where the step has none of its own.
QColor runnerStepColor(TaskExecutionStep step, const AppTheme& theme);

// A rounded box of these views, its colours read from the theme at every
// paint: `framed` is the surface with a thin grey frame (or a frame in the
// accent when one is set), `filled` a grey ground without frame, `tinted` the
// accent at low alpha with a frame in the accent.
class TaskFrameBox : public QWidget {
    Q_OBJECT
public:
    enum class Look { framed, filled, tinted };
    explicit TaskFrameBox(Look look, QColor accent = {}, QWidget* parent = nullptr);
    Look look() const { return look_; }
    QColor accent() const { return accent_; }
    void setAccent(const QColor& accent);
    void setRadius(int radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    QColor accent_;
    int radius_;
};

// A circle tinted with `color` holding a glyph in that colour.
class TaskGlyphBadge : public QWidget {
    Q_OBJECT
public:
    TaskGlyphBadge(const QByteArray& glyphSvg, QColor color, int diameter, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    SvgIcon* glyph_ = nullptr;
};

} // namespace mofan
