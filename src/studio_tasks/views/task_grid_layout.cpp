/*
 * Turns a window width into the task grid's columns, spacing and minimum height, and a task's
 * status into the actions offered for it.
 */
#include "studio_tasks/views/task_grid_layout.h"

#include <cmath>

namespace mofan {

int TaskGridLayout::minimumHeight(bool hasSelection) const
{
    return hasSelection ? int(std::lround(minimumScrollHeight * kSelectedHeightFactor)) : minimumScrollHeight;
}

TaskGridLayout taskGridLayout(int windowWidth)
{
    const auto band = [](int columns, int spacing, bool compact, bool narrow, int height) {
        // Filled by position, so this order must match the struct's fields; the one spacing goes
        // in twice.
        return TaskGridLayout{columns, spacing, spacing, TaskGridLayout::kChildAspectRatio, compact, narrow, height};
    };
    // The first match wins, so the widths must ascend. This bound is inclusive, the later ones
    // exclusive: 1080 gives one column, 1440 already two.
    if (windowWidth <= 1080)
        return band(1, 6, true, true, 400);
    if (windowWidth < 1440)
        return band(1, 8, true, false, 350);
    if (windowWidth < 1920)
        return band(2, 12, true, false, 350);
    if (windowWidth < 2440)
        return band(3, 16, false, false, 300);
    if (windowWidth < 2800)
        return band(4, 16, false, false, 300);
    if (windowWidth < 3120)
        return band(5, 16, false, false, 300);
    return band(6, 20, false, false, 300);
}

QList<TaskAction> availableTaskActions(GlobalTaskStatus status)
{
    switch (status) {
    case GlobalTaskStatus::assigned:
    case GlobalTaskStatus::paused:
        return {TaskAction::start, TaskAction::delete_};
    case GlobalTaskStatus::started:
    case GlobalTaskStatus::inProgress:
        return {TaskAction::pause};
    case GlobalTaskStatus::draft:
    case GlobalTaskStatus::completed:
    case GlobalTaskStatus::failed:
    case GlobalTaskStatus::cancelled:
        return {TaskAction::delete_};
    }
    // Reached only by a value outside the cases above, which gets no actions.
    return {};
}

} // namespace mofan
