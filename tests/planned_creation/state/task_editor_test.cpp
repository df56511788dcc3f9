// The task editor's changes to the draft, its check before saving, and its
// save and delete through the opener's operations.
#include "planned_creation/state/task_editor.h"

#include "planned_creation/planned_creation_test_env.h"

#include "core/state/run_detached.h"
#include "records/json_read.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::plannedDomain;
using mofan::test::plannedHuman;
using mofan::test::plannedSubDomain;
using mofan::test::plannedTrack;

namespace {

// Exercises the editor as its dialog uses it: setters change the draft, validateTaskDraft judges
// it, and submitTask or deleteTask pass it to the operations of the opener. The fixture records
// what those operations receive in savedDrafts_ and deletedDrafts_ and what the dialog is closed
// with in closeResults_, while answers, errors and gates decide how an operation ends. A
// successful save closes with the draft, a successful delete or a plain close with an empty value,
// and a failure leaves the dialog open and no longer busy. Once closed, the editor's state stays
// frozen.
class TaskEditorTest : public test::PlannedCreationTestEnv {
protected:
    // An editor whose draft has every taxonomy level and a template chosen.
    std::shared_ptr<TaskEditor> editorWithChoices()
    {
        auto editor = makeEditor(newDraft(), {plannedHuman("vh1")});
        const VirtualHuman human = plannedHuman("vh1");
        // From the top level down, because choosing a level clears those below it along with the
        // template. Any other order would lose choices already made.
        editor->selectDomain(human.domains[0]);
        editor->selectSubDomain(human.domains[0].subDomains[0]);
        editor->selectTrack(human.domains[0].subDomains[0].tracks[1]);
        editor->selectTemplate(templateNamed("tpl-1"));
        return editor;
    }

    // Builds a new object on every call with just the id filled in, so two results for one id are
    // different objects.
    static Ref<ArticleTemplate> templateNamed(const QString& id)
    {
        auto articleTemplate = std::make_shared<ArticleTemplate>();
        articleTemplate->id = id;
        return Ref<ArticleTemplate>(articleTemplate);
    }
};

// The scheduled time is an offset from the test clock. An unset imageGeneration means the user
// never touched the switch, which the check treats like off.
struct DraftCheckCase {
    const char* name;
    QString title;
    qint64 secondsFromNow;
    bool shouldPublish;
    QStringList accountIds;
    Nullable<bool> imageGeneration;
    QString message; // "" when the draft may be saved
};

} // namespace

TEST_F(TaskEditorTest, TheCheckBeforeSavingShowsTheFirstProblem)
{
    const QStringList none;
    const Nullable<bool> unset;
    // The accounts used here: a1 and a3 belong to Toutiao, a2 to Xiaohongshu, a4 to Xiaohongshu
    // but invalid, and "gone" is unknown. Rows with two problems fix the order of the checks: -61
    // seconds with an empty title reports the time. As -30 still passes, the tolerance lies
    // between 30 and 61 seconds. Having chosen any account is enough to publish, even an unknown
    // one, while the image rule looks at known valid accounts.
    const std::vector<DraftCheckCase> cases{
        {"a past time wins over an empty title", "", -61, false, none, unset, TaskEditor::kTimePassed},
        {"thirty seconds in the past still passes", "早报", -30, false, none, unset, ""},
        {"blanks are no title", "   ", 600, false, none, unset, TaskEditor::kTitleMissing},
        {"publishing without accounts", "早报", 600, true, none, unset, TaskEditor::kNoAccount},
        {"Xiaohongshu without image setting", "早报", 600, true, {"a1", "a2"}, unset, TaskEditor::kXiaohongshuNeedsImages},
        {"Xiaohongshu with images off", "早报", 600, true, {"a2"}, false, TaskEditor::kXiaohongshuNeedsImages},
        {"Xiaohongshu with images on", "早报", 600, true, {"a2"}, true, ""},
        {"Toutiao needs no images", "早报", 600, true, {"a1", "a3"}, unset, ""},
        {"an unknown account does not count for Xiaohongshu", "早报", 600, true, {"gone"}, unset, ""},
        {"an invalid Xiaohongshu account does not count", "早报", 600, true, {"a4"}, false, ""},
        {"not publishing ignores the accounts", "早报", 600, false, none, unset, ""},
        {"not publishing ignores Xiaohongshu", "早报", 600, false, {"a2"}, false, ""},
    };
    for (const DraftCheckCase& c : cases) {
        TaskDraft draft = newDraft(c.title);
        // Counted from clock_ and not from the system time, so the rows near the limit do not
        // depend on how long the test runs.
        draft.scheduledTime = clock_->now().addSecs(c.secondsFromNow);
        draft.shouldPublish = c.shouldPublish;
        draft.targetAccountIds = c.accountIds;
        draft.imageGenerationEnabled = c.imageGeneration;
        // The toasts are shared by the editors of all rows, so an earlier message would otherwise
        // be counted here.
        toasts_->errors.clear();
        auto editor = makeEditor(draft);
        const bool valid = editor->validateTaskDraft();
        EXPECT_EQ(valid, c.message.isEmpty()) << c.name;
        // Exactly one message: the check stops at the first problem and does not collect the rest.
        EXPECT_EQ(toasts_->errors, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
        // The check changes nothing.
        EXPECT_EQ(editor->state().draft, draft) << c.name;
    }
}

TEST_F(TaskEditorTest, TheEmptyTargetTurnsPublishingOnAndOffAndNothingElse)
{
    auto editor = makeEditor(newDraft());
    // An account is chosen beforehand so that the comparison also notices if the publish switch
    // clears or reorders the lists.
    editor->togglePublishTarget("a1");
    const TaskDraft before = editor->state().draft;

    // The empty id is no account but the switch for publishing itself, and must not end up in
    // targetAccountIds.
    editor->togglePublishTarget("");
    TaskDraft expected = before;
    expected.shouldPublish = true;
    EXPECT_EQ(editor->state().draft, expected);

    editor->togglePublishTarget("");
    EXPECT_EQ(editor->state().draft, before);
}

TEST_F(TaskEditorTest, PlatformKeysFollowTheChosenKnownValidAccountsEachOnce)
{
    auto editor = makeEditor(newDraft());
    // Returns copies of both lists, so each expectation sees the state right after its own click.
    const auto choose = [&](const QString& id) {
        editor->togglePublishTarget(id);
        return std::pair(editor->state().draft.targetAccountIds, editor->state().draft.targetPlatformIds);
    };
    EXPECT_EQ(choose("a2"), std::pair(QStringList{"a2"}, QStringList{"xiaohongshu"}));
    // The order is that of choosing: a2 came first, so its platform stays ahead of Toutiao.
    EXPECT_EQ(choose("a1"), std::pair(QStringList{"a2", "a1"}, QStringList{"xiaohongshu", "toutiao"}));
    // a3 shares its platform with a1, so the account is added and the key is not repeated.
    EXPECT_EQ(choose("a3"), std::pair(QStringList{"a2", "a1", "a3"}, QStringList{"xiaohongshu", "toutiao"}));
    // Unknown and expired accounts are kept as chosen but give no key.
    EXPECT_EQ(choose("gone"), std::pair(QStringList{"a2", "a1", "a3", "gone"}, QStringList{"xiaohongshu", "toutiao"}));
    EXPECT_EQ(choose("a4"),
              std::pair(QStringList{"a2", "a1", "a3", "gone", "a4"}, QStringList{"xiaohongshu", "toutiao"}));
    // Dropping the only Xiaohongshu account drops its key.
    EXPECT_EQ(choose("a2"), std::pair(QStringList{"a1", "a3", "gone", "a4"}, QStringList{"toutiao"}));
    // Choosing accounts does not turn publishing on; that is left to the empty target.
    EXPECT_FALSE(editor->state().draft.shouldPublish);
}

TEST_F(TaskEditorTest, UnchoosingTheOnlyAccountEmptiesBothListsAndKeepsPublishing)
{
    auto editor = makeEditor(newDraft());
    editor->togglePublishTarget("");
    editor->togglePublishTarget("a1");
    // The second click on the same id removes it. Publishing stays on without an account, a state
    // that the check before saving refuses with kNoAccount.
    editor->togglePublishTarget("a1");
    EXPECT_TRUE(editor->state().draft.targetAccountIds.isEmpty());
    EXPECT_TRUE(editor->state().draft.targetPlatformIds.isEmpty());
    EXPECT_TRUE(editor->state().draft.shouldPublish);
}

TEST_F(TaskEditorTest, ADomainClearsTheLevelsBelowAndTheTemplateAlsoWhenChosenAgain)
{
    auto editor = editorWithChoices();
    const VirtualHuman human = plannedHuman("vh1");
    // Confirms the starting point, as the null checks below would also pass if nothing had ever
    // been chosen.
    EXPECT_EQ(editor->state().draft.templateId, Nullable<QString>(QStringLiteral("tpl-1")));
    EXPECT_EQ(editor->state().draft.trackId, Nullable<QString>(QStringLiteral("t2")));

    // The same domain as before: the setter does not skip an equal value, so a repeated choice
    // still resets the lower levels.
    editor->selectDomain(human.domains[0]);
    const TaskDraft& draft = editor->state().draft;
    EXPECT_EQ(draft.domain, Nullable<CreationDomain>(human.domains[0]));
    EXPECT_EQ(draft.domainId, Nullable<QString>(QStringLiteral("d1")));
    EXPECT_TRUE(draft.subDomain.isNull() && draft.subDomainId.isNull());
    EXPECT_TRUE(draft.track.isNull() && draft.trackId.isNull());
    EXPECT_TRUE(!draft.template_ && draft.templateId.isNull());

    // An empty value removes the domain, object and id together.
    editor->selectDomain({});
    EXPECT_TRUE(editor->state().draft.domain.isNull() && editor->state().draft.domainId.isNull());
}

TEST_F(TaskEditorTest, EachLevelClearsOnlyWhatLiesBelowIt)
{
    auto editor = editorWithChoices();
    const CreationSubDomain other = plannedSubDomain("s2", {plannedTrack("t3")});
    // One step in the middle of the tree: d1 above is kept, while track t2 and template tpl-1
    // below are cleared.
    editor->selectSubDomain(other);
    EXPECT_EQ(editor->state().draft.domainId, Nullable<QString>(QStringLiteral("d1")));
    EXPECT_EQ(editor->state().draft.subDomainId, Nullable<QString>(QStringLiteral("s2")));
    EXPECT_TRUE(editor->state().draft.trackId.isNull() && editor->state().draft.templateId.isNull());

    // Track and template are chosen again so that clearing the track next has something to remove.
    editor->selectTrack(plannedTrack("t3"));
    editor->selectTemplate(templateNamed("tpl-2"));
    // The template hangs below the track, so it goes as well, while s2 above stays.
    editor->selectTrack({});
    EXPECT_EQ(editor->state().draft.subDomainId, Nullable<QString>(QStringLiteral("s2")));
    EXPECT_TRUE(editor->state().draft.track.isNull() && editor->state().draft.trackId.isNull());
    EXPECT_TRUE(!editor->state().draft.template_ && editor->state().draft.templateId.isNull());
}

TEST_F(TaskEditorTest, TheChosenTemplateAgainDeselectsItAndAnotherReplacesIt)
{
    auto editor = editorWithChoices();
    // A different id replaces tpl-1 directly, with no deselection in between.
    editor->selectTemplate(templateNamed("tpl-2"));
    EXPECT_EQ(editor->state().draft.templateId, Nullable<QString>(QStringLiteral("tpl-2")));
    // Another object with the same id counts as the same template.
    editor->selectTemplate(templateNamed("tpl-2"));
    EXPECT_FALSE(editor->state().draft.template_);
    EXPECT_TRUE(editor->state().draft.templateId.isNull());
}

TEST_F(TaskEditorTest, AChangeIsLoggedWithTheTaskTheDraftMakes)
{
    auto editor = makeEditor(newDraft());
    // Created after the editor, so the list compared below holds nothing but the line for the
    // change.
    test::ConsoleCapture console;
    editor->selectDomain(plannedDomain("d2", {}));
    // Built from the state after the change, so the logged task must already contain the new
    // domain.
    const QString expected = QStringLiteral("[TaskEditor] 界面交互: 切换领域 - ")
                             + jsonToText(taskFromDraft(editor->state().draft).toJson());
    EXPECT_EQ(console.texts(), QStringList{expected});
    // The comparison above uses the same conversion on both sides and would not notice an id lost
    // in it, so the id is looked for in the text itself.
    EXPECT_TRUE(expected.contains(QStringLiteral("\"domainId\":\"d2\"")));

    console.clear();
    // This change logs the settings map in its short form without quotes, not the whole task as
    // JSON.
    editor->setImageGeneration(true, Json{{"image_generation_mode", "per_paragraph"}});
    EXPECT_EQ(console.texts(),
              QStringList{QStringLiteral("[TaskEditor] 界面交互: 更新图片生成设置 - {image_generation_mode: per_paragraph}")});
    EXPECT_EQ(editor->state().draft.imageGenerationEnabled, Nullable<bool>(true));
}

TEST_F(TaskEditorTest, ChoosingAnotherVirtualHumanClearsTheTaxonomyAndTemplate)
{
    auto editor = editorWithChoices();
    // vh2 comes from the same helper as vh1, yet nothing is carried over, not even choices that a
    // persona with the same tree could keep.
    editor->selectVirtualHuman(plannedHuman("vh2"));
    const TaskDraft& draft = editor->state().draft;
    ASSERT_TRUE(draft.virtualHuman);
    EXPECT_EQ(draft.virtualHuman->id, "vh2");
    // Ids and objects are checked separately because the draft holds both, and a leftover on one
    // side would make them disagree.
    EXPECT_TRUE(draft.domainId.isNull() && draft.subDomainId.isNull() && draft.trackId.isNull()
                && draft.templateId.isNull());
    EXPECT_TRUE(draft.domain.isNull() && draft.subDomain.isNull() && draft.track.isNull() && !draft.template_);
}

TEST_F(TaskEditorTest, TheOptionsFormsMapsGoToTheDraft)
{
    auto editor = makeEditor(newDraft());
    // Options and categories are set through separate calls, and each has to reach the form's copy
    // as well as the draft.
    editor->setCreationConfigs(Json{{"model", "R1"}});
    CreationCategories categories;
    categories.insert("platform", "社区");
    editor->setCreationCategories(categories);
    EXPECT_EQ(editor->state().chosenOptions, (Json{{"model", "R1"}}));
    EXPECT_EQ(editor->state().draft.creationConfigs, (Json{{"model", "R1"}}));
    EXPECT_EQ(editor->state().draft.creationCategories, categories);
    EXPECT_EQ(editor->state().chosenCategories, categories);
}

TEST_F(TaskEditorTest, ASavedDraftClosesTheDialogWithIt)
{
    auto editor = makeEditor(newDraft(QString()));
    // The draft starts without a title, which the check would refuse. The trailing blank is kept
    // on saving: a title of blanks is refused, but a valid one is not trimmed.
    editor->setTitle(QStringLiteral("周报 "));
    test::runTask(editor->submitTask());
    ASSERT_EQ(savedDrafts_.size(), 1u);
    EXPECT_EQ(savedDrafts_[0].title, "周报 ");
    ASSERT_EQ(closeResults_.size(), 1u);
    // The dialog is closed with the very draft that was handed to the save operation.
    EXPECT_EQ(closeResults_[0], Nullable<TaskDraft>(savedDrafts_[0]));
    EXPECT_TRUE(editor->isClosed());
    EXPECT_TRUE(toasts_->errors.isEmpty());
}

TEST_F(TaskEditorTest, ASaveAnsweringFalseLeavesTheDialogOpenNotBusyAndSilent)
{
    // False means that the save did not go through but reported no error, so the editor adds no
    // message of its own.
    saveAnswer_ = false;
    auto editor = makeEditor(newDraft());
    std::vector<bool> busy;
    const Subscription watching = editor->listen([&](const TaskEditorState& state) { busy.push_back(state.isBusy); });
    test::runTask(editor->submitTask());
    EXPECT_EQ(savedDrafts_.size(), 1u);
    // Two notifications in all: busy before the operation, free again after it. A further state
    // change during a save would lengthen this list.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_TRUE(closeResults_.empty());
    EXPECT_FALSE(editor->isClosed());
    EXPECT_TRUE(toasts_->errors.isEmpty());
}

TEST_F(TaskEditorTest, AFailedSaveIsShownAndTheDialogStays)
{
    saveError_ = true;
    auto editor = makeEditor(newDraft());
    const TaskDraft before = editor->state().draft;
    test::runTask(editor->submitTask());
    // The error's own text follows the fixed prefix.
    EXPECT_EQ(toasts_->errors, QStringList{"保存失败: 网络错误"});
    EXPECT_FALSE(editor->state().isBusy);
    // The user's input has to survive a failed save so that it can be tried again.
    EXPECT_EQ(editor->state().draft, before);
    EXPECT_TRUE(closeResults_.empty());
}

TEST_F(TaskEditorTest, AnInvalidDraftIsNotSaved)
{
    auto editor = makeEditor(newDraft(QStringLiteral("  ")));
    test::runTask(editor->submitTask());
    // The check comes before the operation, so a refused draft does not reach the opener.
    EXPECT_TRUE(savedDrafts_.empty());
    EXPECT_EQ(toasts_->errors, QStringList{TaskEditor::kTitleMissing});
    EXPECT_FALSE(editor->state().isBusy);
}

TEST_F(TaskEditorTest, ADialogClosedWhileSavingChangesNothingAfterwards)
{
    OneShot<bool> answer;
    // Holds the save operation back until answer is completed, which leaves submitTask suspended
    // in the middle of the save.
    saveGate_ = answer;
    auto editor = makeEditor(newDraft());
    runDetached(editor->submitTask());
    // True as soon as runDetached returns, without pumping: submitTask reaches the save operation
    // before it first suspends.
    ASSERT_EQ(savedDrafts_.size(), 1u);
    EXPECT_TRUE(editor->state().isBusy);

    test::runTask(editor->close());
    // A successful answer, which in an open dialog would close it with the draft.
    answer.complete(true);
    test::processPendingEvents();
    // Empty on two counts: close() itself reports no result, unlike closeEditor, and the late
    // answer must not close a dialog that has gone.
    EXPECT_TRUE(closeResults_.empty());
    // The flag is left as it was at closing, since nothing writes to the state of a closed editor.
    EXPECT_TRUE(editor->state().isBusy);
}

TEST_F(TaskEditorTest, ASecondSubmitWhileSavingIsIgnored)
{
    OneShot<bool> answer;
    saveGate_ = answer;
    auto editor = makeEditor(newDraft());
    runDetached(editor->submitTask());
    // The first call has set isBusy before returning, so this one finds the save under way and
    // ends without calling the operation.
    runDetached(editor->submitTask());
    EXPECT_EQ(savedDrafts_.size(), 1u);
    answer.complete(true);
    test::processPendingEvents();
    EXPECT_EQ(closeResults_.size(), 1u);
}

TEST_F(TaskEditorTest, DeletingAsksFirstAndCancellingChangesNothing)
{
    confirmAnswer_ = false;
    auto editor = makeEditor(existingDraft());
    // The whole state is compared, so a busy flag left on after the question was cancelled would
    // be caught.
    const TaskEditorState before = editor->state();
    test::runTask(editor->deleteTask());
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0], (DeleteTaskQuestion{"删除任务", "确定要删除这个任务吗？此操作不可撤销。", "取消", "删除"}));
    EXPECT_TRUE(deletedDrafts_.empty());
    EXPECT_EQ(editor->state(), before);
    EXPECT_TRUE(closeResults_.empty());
}

TEST_F(TaskEditorTest, AConfirmedDeleteClosesTheDialogWithoutADraft)
{
    auto editor = makeEditor(existingDraft());
    test::runTask(editor->deleteTask());
    ASSERT_EQ(deletedDrafts_.size(), 1u);
    EXPECT_EQ(deletedDrafts_[0].id, "task-1");
    // The empty value tells the opener that there is no draft to take over, in contrast to a save.
    EXPECT_EQ(closeResults_, (std::vector<Nullable<TaskDraft>>{Nullable<TaskDraft>()}));
    EXPECT_TRUE(editor->isClosed());
}

TEST_F(TaskEditorTest, AFailedOrRefusedDeleteKeepsTheDialogOpen)
{
    // First an error and then a plain false on the same editor, so the second attempt also proves
    // that the failure left it usable.
    deleteError_ = true;
    auto editor = makeEditor(existingDraft());
    test::runTask(editor->deleteTask());
    EXPECT_EQ(toasts_->errors, QStringList{"删除失败: 服务器拒绝"});
    EXPECT_FALSE(editor->state().isBusy);

    deleteError_ = false;
    deleteAnswer_ = false;
    toasts_->errors.clear();
    test::runTask(editor->deleteTask());
    // Both attempts reached the operation. The refusal adds no message, just as a save that
    // answers false stays silent.
    EXPECT_EQ(deletedDrafts_.size(), 2u);
    EXPECT_TRUE(toasts_->errors.isEmpty());
    EXPECT_FALSE(editor->state().isBusy);
    EXPECT_TRUE(closeResults_.empty());
}

TEST_F(TaskEditorTest, WithoutADeleteOperationNothingIsAsked)
{
    // With no delete operation on offer, deleteTask ends before the confirmation, so the user is
    // not asked about something that cannot happen.
    offerDelete_ = false;
    auto editor = makeEditor(newDraft());
    test::runTask(editor->deleteTask());
    EXPECT_TRUE(questions_.empty());
    EXPECT_TRUE(deletedDrafts_.empty());
}

TEST_F(TaskEditorTest, ClosingTheEditorClosesTheDialogWithoutADraft)
{
    auto editor = makeEditor(newDraft());
    editor->closeEditor();
    // Checked without running the event loop, so the dialog is closed before closeEditor returns.
    EXPECT_EQ(closeResults_, (std::vector<Nullable<TaskDraft>>{Nullable<TaskDraft>()}));
    // A setter called after closing is ignored, and the title stays the one newDraft gave it.
    editor->setTitle(QStringLiteral("太迟"));
    EXPECT_EQ(editor->state().draft.title, "计划");
}
