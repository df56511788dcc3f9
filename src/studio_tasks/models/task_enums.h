/*
 * Declares the enumerations that task records are read into and the functions that present them.
 * An enumerator's position matters, since task_enums.cpp uses it to index labels, colours and
 * icons. The wire tables instead pair each value with its text explicitly, and task_records.cpp
 * uses them in both directions, to read server JSON and to write it back. A new value therefore
 * needs its wire text here and matching entries in those tables.
 */
#pragma once
// The studio task enumerations with the server's texts, labels and icon code
// points (Material Icons). Each reads by comparing the text exactly with its
// wire values, in order, and falls back to a fixed value otherwise.
#include "records/enum.h"
#include "records/wire_names.h"

#include <QColor>
#include <QString>

namespace mofan {

// GlobalTask::fromJson falls back to other when the server's type is not in the wire table.
enum class TaskType { contentCreation, dataAnalysis, design, research, development, marketing, other };
// The enumerators are listed again here in the same order; the two lists are kept in step.
MOFAN_ENUM(TaskType, contentCreation, dataAnalysis, design, research, development, marketing, other)
inline constexpr WireName<TaskType> kTaskTypeWire[] = {
    {TaskType::contentCreation, "content_creation"}, {TaskType::dataAnalysis, "data_analysis"},
    {TaskType::design, "design"},                    {TaskType::research, "research"},
    {TaskType::development, "development"},          {TaskType::marketing, "marketing"},
    {TaskType::other, "other"},
};

// The fallback for a task is draft, so an unknown status never counts as running.
enum class GlobalTaskStatus { draft, assigned, started, inProgress, paused, completed, failed, cancelled };
MOFAN_ENUM(GlobalTaskStatus, draft, assigned, started, inProgress, paused, completed, failed, cancelled)
inline constexpr WireName<GlobalTaskStatus> kGlobalTaskStatusWire[] = {
    {GlobalTaskStatus::draft, "draft"},           {GlobalTaskStatus::assigned, "assigned"},
    {GlobalTaskStatus::started, "started"},       {GlobalTaskStatus::inProgress, "in_progress"},
    {GlobalTaskStatus::paused, "paused"},         {GlobalTaskStatus::completed, "completed"},
    {GlobalTaskStatus::failed, "failed"},         {GlobalTaskStatus::cancelled, "cancelled"},
};

// Tasks fall back to medium, not to the first value.
enum class TaskPriority { low, medium, high, urgent };
MOFAN_ENUM(TaskPriority, low, medium, high, urgent)
inline constexpr WireName<TaskPriority> kTaskPriorityWire[] = {
    {TaskPriority::low, "low"}, {TaskPriority::medium, "medium"},
    {TaskPriority::high, "high"}, {TaskPriority::urgent, "urgent"},
};

// Also falls back to medium. Being scoped, this enumeration can share that name with TaskPriority
// without a clash.
enum class TaskComplexity { simple, medium, complex };
MOFAN_ENUM(TaskComplexity, simple, medium, complex)
inline constexpr WireName<TaskComplexity> kTaskComplexityWire[] = {
    {TaskComplexity::simple, "simple"}, {TaskComplexity::medium, "medium"}, {TaskComplexity::complex, "complex"},
};

// KnowledgeArtifact::fromJson falls back to scratchpad, so an artifact of an unknown type is
// labelled and exported as a task log.
enum class KnowledgeArtifactType {
    initialTaskGoal, requirementAnalysis, authorSelection, collaborationPlan, novelOutline, characterProfile,
    novelChapter, newsPersona, webSourceList, analysisReport, articleDraft, webPageContent, sourceExtract,
    plannerError, errorObservation, finalOutput, scratchpad
};
MOFAN_ENUM(KnowledgeArtifactType, initialTaskGoal, requirementAnalysis, authorSelection, collaborationPlan,
           novelOutline, characterProfile, novelChapter, newsPersona, webSourceList, analysisReport, articleDraft,
           webPageContent, sourceExtract, plannerError, errorObservation, finalOutput, scratchpad)
inline constexpr WireName<KnowledgeArtifactType> kKnowledgeArtifactTypeWire[] = {
    {KnowledgeArtifactType::initialTaskGoal, "initial_task_goal"},
    {KnowledgeArtifactType::requirementAnalysis, "requirement_analysis"},
    {KnowledgeArtifactType::authorSelection, "author_selection"},
    {KnowledgeArtifactType::collaborationPlan, "collaboration_plan"},
    {KnowledgeArtifactType::novelOutline, "novel_outline"},
    {KnowledgeArtifactType::characterProfile, "character_profile"},
    {KnowledgeArtifactType::novelChapter, "novel_chapter"},
    {KnowledgeArtifactType::newsPersona, "news_persona"},
    {KnowledgeArtifactType::webSourceList, "web_source_list"},
    {KnowledgeArtifactType::analysisReport, "analysis_report"},
    {KnowledgeArtifactType::articleDraft, "article_draft"},
    {KnowledgeArtifactType::webPageContent, "web_page_content"},
    {KnowledgeArtifactType::sourceExtract, "source_extract"},
    {KnowledgeArtifactType::plannerError, "planner_error"},
    {KnowledgeArtifactType::errorObservation, "error_observation"},
    {KnowledgeArtifactType::finalOutput, "final_output"},
    {KnowledgeArtifactType::scratchpad, "scratchpad"},
};

// What a task card asks the task page to do; no wire value.
enum class TaskAction { start, pause, resume, cancel, delete_ };
// The trailing underscore in delete_ is needed because delete is a C++ keyword.
MOFAN_ENUM(TaskAction, start, pause, resume, cancel, delete_)

QString taskTypeLabel(TaskType type);
// Like the other label functions, it returns an empty string for a value outside the enumeration.
QString globalTaskStatusLabel(GlobalTaskStatus status);
QString taskPriorityLabel(TaskPriority priority);
QString taskComplexityLabel(TaskComplexity complexity);
// The markdown export and the points summary both show this text.
QString knowledgeArtifactTypeLabel(KnowledgeArtifactType type);

// The fixed display colours of kit/theme.
QColor taskTypeColor(TaskType type);
QColor globalTaskStatusColor(GlobalTaskStatus status);
QColor taskPriorityColor(TaskPriority priority);
QColor taskComplexityColor(TaskComplexity complexity);
QColor knowledgeArtifactTypeColor(KnowledgeArtifactType type);

// The code points lie in Unicode's private use area and fit one char16_t; they show the intended
// picture only when drawn in the icon font.
char16_t taskTypeIcon(TaskType type);
char16_t globalTaskStatusIcon(GlobalTaskStatus status);
// The assigned status's icon is mirrored in right-to-left layouts.
bool globalTaskStatusIconMirrored(GlobalTaskStatus status);

// A task runs while it is started or in progress.
bool isRunning(GlobalTaskStatus status);

} // namespace mofan
