#pragma once
// What the task creation wizard composes and where it stands: the form's
// values, the step, the create request under way and the studios offered
// (all pages loaded so far). Both are values: a change is a copy with the
// changed fields. The field checks count UTF-16 units of the trimmed text.
#include "studio_tasks/models/task_enums.h"

#include "studio/models/studio_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace mofan {

struct TaskCreationFormData {
    QString title;
    QString description;
    TaskType type = TaskType::contentCreation;
    TaskPriority priority = TaskPriority::medium;
    TaskComplexity complexity = TaskComplexity::medium;
    std::optional<QString> selectedStudioId;
    bool useAdvancedModel = false;

    bool operator==(const TaskCreationFormData&) const = default;
};

struct TaskCreationState {
    TaskCreationFormData formData;
    int currentStep = 0;
    bool isCreating = false;
    QList<AIStudio> studios;
    bool isLoadingStudios = false;
    bool hasMoreStudios = true;
    bool isLoadingMoreStudios = false;

    bool operator==(const TaskCreationState&) const = default;
};

// The text under a field, "" while valid: 2 to 255 for the title, 10 to 2000
// for the description.
QString taskTitleError(const QString& title);
QString taskDescriptionError(const QString& description);

// Step 0: both texts valid; step 1: a studio chosen.
bool canGoNext(const TaskCreationState& state);


} // namespace mofan
