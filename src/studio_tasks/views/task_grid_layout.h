#pragma once
// The task list's layout for a window width: its columns, the spacing on
// both axes, the cards' aspect ratio and their density flags, and the least
// height of its scroll area; and the status actions a task card offers.
#include "studio_tasks/models/task_enums.h"

#include <QList>

namespace mofan {

struct TaskGridLayout {
    static constexpr double kChildAspectRatio = 1.4; // card width over card height
    static constexpr double kSelectedHeightFactor = 1.4;

    int columns = 1;
    int mainAxisSpacing = 6;
    int crossAxisSpacing = 6;
    double childAspectRatio = kChildAspectRatio;
    bool isCompact = true;
    bool isNarrow = true;
    int minimumScrollHeight = 400;

    // Grown by 1.4 while a task is selected.
    int minimumHeight(bool hasSelection) const;
    bool operator==(const TaskGridLayout&) const = default;
};

// By the width of the whole window: up to 1080 one narrow column, then each
// threshold (1440, 1920, 2440, 2800, 3120) belongs to the wider band.
TaskGridLayout taskGridLayout(int windowWidth);

// The buttons of a card for a status, in order; never resume or cancel.
QList<TaskAction> availableTaskActions(GlobalTaskStatus status);

} // namespace mofan
