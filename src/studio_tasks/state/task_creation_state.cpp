/*
 * Checks the wizard's two texts and decides whether its current step may be left; an empty error
 * string stands for valid throughout.
 */
#include "studio_tasks/state/task_creation_state.h"

namespace mofan {

namespace {

// Blank text asks for input before the length limits apply, and both limits are inclusive: a title
// of " a " trims to 1, below 2, and is told it needs at least 2 characters.
QString taskTextError(const QString& text, qsizetype least, qsizetype most, const QString& name)
{
    const qsizetype length = text.trimmed().size();
    if (length == 0)
        return QStringLiteral("请输入") + name;
    if (length < least)
        return QStringLiteral("%1至少需要%2个字符").arg(name).arg(least);
    if (length > most)
        return QStringLiteral("%1不能超过%2个字符").arg(name).arg(most);
    return {};
}

} // namespace

QString taskTitleError(const QString& title)
{
    return taskTextError(title, 2, 255, QStringLiteral("任务标题"));
}

QString taskDescriptionError(const QString& description)
{
    return taskTextError(description, 10, 2000, QStringLiteral("任务描述"));
}

bool canGoNext(const TaskCreationState& state)
{
    if (state.currentStep == 0)
        return taskTitleError(state.formData.title).isEmpty() && taskDescriptionError(state.formData.description).isEmpty();
    if (state.currentStep == 1)
        return state.formData.selectedStudioId.has_value();
    return false;
}

} // namespace mofan
