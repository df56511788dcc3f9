// How the studio's records and enumerations print in log lines: each record
// as its name with its labels, each enumeration value as "Type.value".
#include "studio/models/members_error_info.h"
#include "studio/models/studio_enums.h"
#include "studio/state/quick_create_task.h"
#include "studio_tasks/models/task_enums.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Prints the values of E in the order enumValues gives them. The expected lists therefore check
// which values are listed and in what order, besides the text of each one.
template <class E>
QStringList printedNames()
{
    QStringList out;
    // The values come from enumValues, not from a list kept here, so a value newly added there
    // shows up in the result and fails the comparison until the expected list has it too.
    for (const E value : enumValues<E>())
        out << toString(value);
    return out;
}

// The whole printed text is compared, so a renamed label, a changed order of fields or a different
// separator fails the test. Code that searches logs for these forms would be affected by the same
// changes.
TEST(StudioPrintedFormsTest, RecordsPrintTheirNameAndLabels)
{
    // Left as constructed, to show that a new controller starts with the closed request.
    QuickCreateTaskController closed;
    QuickCreateTaskController handedOver;
    // The value is set before the table below is built, because each printed text is taken while
    // the table is being filled. A later change to the controller would not reach it.
    handedOver.setValue(QuickCreateTaskData::open("春季护肤", "春季护肤的话题"));
    // The cases keep null and empty apart: a closed request prints its title as the word null,
    // while an empty title prints as nothing between the colon and the comma. The controllers wrap
    // the printed request in their own name. In the error, the details left empty print as null
    // and the 64-bit code prints as plain digits.
    const struct {
        const char* what;
        QString printed;
        QString expected;
    } cases[] = {
        {"closed request", toString(QuickCreateTaskData::closed()),
         "QuickCreateTaskData(showDialog: false, title: null, description: null)"},
        {"request with an empty title", toString(QuickCreateTaskData::open("", "d")),
         "QuickCreateTaskData(showDialog: true, title: , description: d)"},
        {"controller of the closed request", toString(closed),
         "QuickCreateTaskController(QuickCreateTaskData(showDialog: false, title: null, description: null))"},
        {"controller after a hand-off", toString(handedOver),
         "QuickCreateTaskController(QuickCreateTaskData(showDialog: true, title: 春季护肤, description: "
         "春季护肤的话题))"},
        {"members error", toString(MembersErrorInfo{MembersErrorType::server, "boom", {}, std::int64_t{502}}),
         "MembersErrorInfo(type: MembersErrorType.server, message: boom, details: null, code: 502)"},
    };
    // The case's name is added to a failure because the loop uses one check for all the cases, and
    // the line number alone would not tell them apart.
    for (const auto& c : cases)
        EXPECT_EQ(c.printed, c.expected) << c.what;
}

// Each value prints as the type's name, a point and the value's own name in the code's spelling.
// This is not the wire form: the status printed as GlobalTaskStatus.inProgress travels as
// in_progress in the JSON.
TEST(StudioPrintedFormsTest, EnumerationsPrintTheirNameAPointAndTheValue)
{
    // Each row pairs one enumeration's printed values with the full list expected. Adding,
    // removing, renaming or reordering a value means changing its row here as well.
    const struct {
        QStringList printed;
        QStringList expected;
    } cases[] = {
        {printedNames<StudioStatus>(), {"StudioStatus.active", "StudioStatus.paused", "StudioStatus.archived"}},
        {printedNames<CollaborationMode>(), {"CollaborationMode.intelligent"}},
        {printedNames<AIStudioMemberStatus>(),
         {"AIStudioMemberStatus.all", "AIStudioMemberStatus.online", "AIStudioMemberStatus.offline"}},
        {printedNames<CapabilityStatus>(), {"CapabilityStatus.active", "CapabilityStatus.inactive"}},
        {printedNames<SystemCapabilityType>(), {"SystemCapabilityType.webSearch", "SystemCapabilityType.webCrawl"}},
        {printedNames<WorkspacePanel>(),
         {"WorkspacePanel.overview", "WorkspacePanel.members", "WorkspacePanel.settings"}},
        {printedNames<AutoGenerateStudioDialogStatus>(),
         {"AutoGenerateStudioDialogStatus.success", "AutoGenerateStudioDialogStatus.timeout",
          "AutoGenerateStudioDialogStatus.cancelled"}},
        {printedNames<CapabilityManagementMode>(),
         {"CapabilityManagementMode.management", "CapabilityManagementMode.enable"}},
        {printedNames<MembersErrorType>(),
         {"MembersErrorType.network", "MembersErrorType.authentication", "MembersErrorType.permission",
          "MembersErrorType.validation", "MembersErrorType.server", "MembersErrorType.unknown"}},
        {printedNames<TaskType>(),
         {"TaskType.contentCreation", "TaskType.dataAnalysis", "TaskType.design", "TaskType.research",
          "TaskType.development", "TaskType.marketing", "TaskType.other"}},
        {printedNames<TaskPriority>(),
         {"TaskPriority.low", "TaskPriority.medium", "TaskPriority.high", "TaskPriority.urgent"}},
        {printedNames<TaskComplexity>(),
         {"TaskComplexity.simple", "TaskComplexity.medium", "TaskComplexity.complex"}},
        {printedNames<GlobalTaskStatus>(),
         {"GlobalTaskStatus.draft", "GlobalTaskStatus.assigned", "GlobalTaskStatus.started",
          "GlobalTaskStatus.inProgress", "GlobalTaskStatus.paused", "GlobalTaskStatus.completed",
          "GlobalTaskStatus.failed", "GlobalTaskStatus.cancelled"}},
        {printedNames<TaskAction>(),
         {"TaskAction.start", "TaskAction.pause", "TaskAction.resume", "TaskAction.cancel", "TaskAction.delete"}},
        {printedNames<KnowledgeArtifactType>(),
         {"KnowledgeArtifactType.initialTaskGoal", "KnowledgeArtifactType.requirementAnalysis",
          "KnowledgeArtifactType.authorSelection", "KnowledgeArtifactType.collaborationPlan",
          "KnowledgeArtifactType.novelOutline", "KnowledgeArtifactType.characterProfile",
          "KnowledgeArtifactType.novelChapter", "KnowledgeArtifactType.newsPersona",
          "KnowledgeArtifactType.webSourceList", "KnowledgeArtifactType.analysisReport",
          "KnowledgeArtifactType.articleDraft", "KnowledgeArtifactType.webPageContent",
          "KnowledgeArtifactType.sourceExtract", "KnowledgeArtifactType.plannerError",
          "KnowledgeArtifactType.errorObservation", "KnowledgeArtifactType.finalOutput",
          "KnowledgeArtifactType.scratchpad"}},
    };
    // Comparing two string lists checks their length, their order and each text. The type's name
    // is part of each string, so a failure shows which enumeration it came from.
    for (const auto& c : cases)
        EXPECT_EQ(c.printed, c.expected);
}

} // namespace
