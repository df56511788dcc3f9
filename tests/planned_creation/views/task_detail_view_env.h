#pragma once
// What the tests of the planned-creation page's task views share: the task
// editor's set-up (loopback server, signed-in user, fake clock on Friday
// 2026-03-13 14:37:20, a themed 1280 by 960 window), tasks of a status on a
// day, the detail panel opened over the window as the page opens it, and the
// callbacks it was given, recorded.
#include "planned_creation/views/task_detail_dialog.h"
#include "planned_creation/views/task_detail_panel.h"
#include "planned_creation/views/task_editor_view_env.h"

#include "kit/animation/clock_animation.h"
#include "kit/menu/tooltip_icon_button.h"

#include <QTest>

#include <vector>

namespace mofan::test {

// Whether a text under `root` would show with it, shown or not yet.
inline bool readsText(const QWidget* root, const QString& text)
{
    for (const GeneralText* shown : root->findChildren<GeneralText*>())
        if (shown->isVisibleTo(root) && shown->text() == text)
            return true;
    for (const QLabel* shown : root->findChildren<QLabel*>())
        if (shown->isVisibleTo(root) && shown->text() == text)
            return true;
    return false;
}

class TaskDetailViewEnv : public TaskEditorViewEnv {
protected:
    // A task of the status at the given local time (today at 16:00 unless told).
    ScheduledTask plannedTask(TaskStatus status, QDateTime time = {})
    {
        ScheduledTask task;
        task.id = QStringLiteral("task-1");
        task.title = QStringLiteral("春季护肤指南");
        task.scheduledTime = time.isValid() ? time : QDateTime(plannedNow().date(), QTime(16, 0));
        task.status = status;
        return task;
    }

    TaskDetailPanel::Params panelParams(ScheduledTask task)
    {
        TaskDetailPanel::Params params;
        params.task = std::move(task);
        params.virtualHumans = humans_;
        params.accounts = accounts_;
        params.onTaskSaved = [this](ScheduledTask saved) { savedTasks_.push_back(saved); };
        params.onDelete = [this](ScheduledTask deleted) { deletedTasks_.push_back(deleted); };
        params.onShowRunnerPanel = [this] {
            // The panel has closed before the runner panel is asked for.
            runnerShownWithPanelOpen_.push_back(panel() != nullptr && panel()->isVisible());
        };
        params.editor.store = store_;
        params.editor.toasts = toasts_;
        return params;
    }

    // Opens the panel as the page does and lets its entrance run out.
    TaskDetailPanel* openPanel(TaskDetailPanel::Params params)
    {
        TaskDetailPanel* shown = showTaskDetailPanel(window_.get(), std::move(params));
        finishAnimations();
        return shown;
    }
    TaskDetailPanel* openPanel(ScheduledTask task) { return openPanel(panelParams(std::move(task))); }

    // The open panel; null once it has gone.
    TaskDetailPanel* panel() const
    {
        for (TaskDetailPanel* found : window_->findChildren<TaskDetailPanel*>())
            if (found->isVisible())
                return found;
        return nullptr;
    }

    void finishAnimations()
    {
        for (int i = 0; i < 4; ++i) {
            clock_->advance(100);
            processPendingEvents();
        }
        if (window_->layout())
            window_->layout()->activate();
        processPendingEvents();
    }

    static void press(TooltipIconButton* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QWidget* target = button->button();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        processPendingEvents();
    }

    QList<VirtualHuman> humans_;
    std::vector<ScheduledTask> savedTasks_;
    std::vector<ScheduledTask> deletedTasks_;
    std::vector<bool> runnerShownWithPanelOpen_;
};

} // namespace mofan::test
