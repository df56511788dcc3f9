#pragma once
// The views of the runner panel's execution area: what step a run has
// reached, how far it has got and how it ended. They keep no state of their
// own: those that follow the runner read the controller again at each of its
// notifications.
#include "scheduled_tasks/models/scheduled_task.h"
#include "scheduled_tasks/models/task_runner_state.h"
#include "scheduled_tasks/views/task_execution_parts.h"

#include "kit/hover/tap_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme_colors.h"
#include "records/broadcast.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace mofan {

class ClockAnimation;
class TaskRunnerController;

// The step texts of the execution area.
QString taskStepLabelOf(TaskExecutionStep step);
QString taskStepTextOf(TaskExecutionStep step);

// A text whose colour is a role of the theme, taken again when the theme
// changes.
class TaskThemedText : public GeneralText {
    Q_OBJECT
public:
    TaskThemedText(Params params, QColor AppThemeColors::*role, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    QColor AppThemeColors::*role_;
};

// A TaskThemedText of the given size, bold or not.
TaskThemedText* taskThemedText(const QString& text, int size, bool bold, QColor AppThemeColors::*role, QWidget* parent,
                               Qt::Alignment align = Qt::AlignHCenter);

// A rounded box filled with a colour of the theme at low alpha; the colour is
// read again at every paint, so light and dark follow.
class TaskTintBox : public QWidget {
    Q_OBJECT
public:
    enum class Tint { neutral, success, failure };
    explicit TaskTintBox(Tint tint, QWidget* parent = nullptr);
    Tint tint() const { return tint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tint tint_;
};

class NoRunningTaskView : public QWidget {
    Q_OBJECT
public:
    explicit NoRunningTaskView(QWidget* parent = nullptr);
};

class TaskStartingView : public QWidget {
    Q_OBJECT
public:
    explicit TaskStartingView(const ScheduledTask& task, QWidget* parent = nullptr);
};

class TaskProgressView : public QWidget {
    Q_OBJECT
public:
    explicit TaskProgressView(std::shared_ptr<TaskRunnerController> controller, QWidget* parent = nullptr);
    ~TaskProgressView() override;

    // What the view shows now.
    QString percentText() const;
    QString stepText() const;
    // The filled part's width once its animation has ended: 60 % of the
    // window's width times the fraction, clipped to the track.
    int targetFillWidth() const;
    // The filled part's width as painted now.
    int shownFillWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    QRect trackRect() const;

    std::shared_ptr<TaskRunnerController> controller_;
    Subscription listening_;
    GeneralText* percent_ = nullptr;
    GeneralText* step_ = nullptr;
    QWidget* bar_ = nullptr;
    double fraction_ = 0;
    int fromWidth_ = 0;
    int toWidth_ = 0;
    std::unique_ptr<ClockAnimation> grow_;
};

class TaskStepHeader : public QWidget {
    Q_OBJECT
public:
    TaskStepHeader(std::shared_ptr<TaskRunnerController> controller, std::optional<ScheduledTask> task,
                   QWidget* parent = nullptr);

    QString labelText() const;
    // "正在执行: " and the title; empty without a task.
    QString taskLine() const;
    GeneralText* taskText() const { return task_; }

private:
    void refresh();

    std::shared_ptr<TaskRunnerController> controller_;
    Subscription listening_;
    GeneralText* label_ = nullptr;
    GeneralText* task_ = nullptr;
};

// A flat button of an icon and a text in one colour.
class TaskIconTextButton : public TapArea {
    Q_OBJECT
public:
    enum class Look { flatRed, filled };
    TaskIconTextButton(int iconCodePoint, const QString& text, Look look, std::function<void()> onTap,
                       QWidget* parent = nullptr);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int icon_;
    QString text_;
    Look look_;
    QColor iconColor_;
    QPixmap glyph_;
};

class StopTaskButton : public QWidget {
    Q_OBJECT
public:
    explicit StopTaskButton(std::shared_ptr<TaskRunnerController> controller, QWidget* parent = nullptr);
    TaskIconTextButton* button() const { return button_; }

private:
    TaskIconTextButton* button_ = nullptr;
};

class TaskResultView : public QWidget {
    Q_OBJECT
public:
    TaskResultView(const ScheduledTask& task, bool success, std::optional<QString> errorText,
                   std::optional<QString> createdTitle, QWidget* parent = nullptr);
    bool success() const { return success_; }

private:
    bool success_;
};

// The creation step: the progress on top, instant creation's automatic view
// filling the rest.
class TaskExecutingView : public QWidget {
    Q_OBJECT
public:
    TaskExecutingView(std::shared_ptr<TaskRunnerController> controller, const ScheduledTask& task,
                      const std::shared_ptr<TaskCreationViewMaker>& creation, TaskCreationCallbacks callbacks,
                      QWidget* parent = nullptr);
    QWidget* creationView() const { return creationView_; }

private:
    QWidget* creationView_ = nullptr;
};

} // namespace mofan
