// What the task editor fills in at its start: the remembered virtual human,
// switches, taxonomy and template of a new task, the taxonomy and template
// objects of an existing task from its ids, and nothing once the dialog went.
#include "planned_creation/state/task_editor.h"

#include "planned_creation/planned_creation_test_env.h"

#include "instant_creation/input/state/creation_input_settings.h"
#include "instant_creation/topics/models/remembered_choice_keys.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::plannedHuman;

namespace {

// Checks how the editor fills a draft at its start from stored choices, from the ids of an
// existing task and from the list of system templates. The restore runs in two stages: persona and
// taxonomy are set first, then it may wait for the templates to arrive, and a closing console line
// reports the resulting ids. Cases therefore hold the coroutine, let templates arrive or close the
// editor in between, and pump events until a state or line shows that the stage is reached. Work
// that continues after a call has returned is recognised by that line, so its wording is part of
// what is tested.
class TaskEditorRestoreTest : public test::PlannedCreationTestEnv {
protected:
    // Stores the choices under keys made from the persona's id, so two personas do not share them.
    // For the template there are three cases: an id is stored as it is, an empty QString is stored
    // and stands for a deselected template, and {} stores nothing at all.
    void remember(const QString& humanId, const QString& domain, const QString& subDomain, const QString& track,
                  const Nullable<QString>& templateId)
    {
        store(lastDomainKey(humanId), domain);
        store(lastSubDomainKey(humanId), subDomain);
        store(lastTrackKey(humanId), track);
        if (templateId)
            store(lastTemplateKey(humanId), *templateId);
    }

    // Matches a whole console line, so one changed id in it fails the check. Use the prefix form
    // where the tail is a reason or otherwise not fixed.
    bool printed(const QString& line) const { return console_.texts().contains(line); }
    bool printedStartingWith(const QString& prefix) const
    {
        for (const QString& text : console_.texts()) {
            if (text.startsWith(prefix))
                return true;
        }
        return false;
    }
    std::string consoleText() const { return console_.texts().join('\n').toStdString(); }

    // Both personas offer the same tree of choices as far as the cases use it: d1 holds s1 with t1
    // and t2, and s2 with t3 first; d2 holds s3 with t4.
    QList<VirtualHuman> humans_{plannedHuman("vh1"), plannedHuman("vh2")};
    // A member, so capturing starts before the test body and includes what an editor prints while
    // it is being created.
    test::ConsoleCapture console_;
};

} // namespace

TEST_F(TaskEditorRestoreTest, ARememberedDeletedPersonaGivesTheFirstWithItsOwnChoices)
{
    store(kLastChooseVirtualHumanKey, "gone");
    // These are valid ids for vh1 as well, so d2 or t4 in the result would show that the choices
    // of the deleted persona had leaked over.
    remember("gone", "d2", "s3", "t4", {});
    remember("vh1", "d1", "s1", "stale-track", QString());
    auto editor = makeEditor(newDraft(), humans_);

    test::runTask(editor->initDraftVirtualHuman());
    // Restoring the taxonomy goes on after initDraftVirtualHuman has returned, so the closing line
    // has to be awaited before the draft is read.
    ASSERT_TRUE(test::pumpUntil([&] { return printedStartingWith("[TaskEditor] 初始化任务创作领域: "); }))
        << consoleText();

    const TaskDraft& draft = editor->state().draft;
    ASSERT_TRUE(draft.virtualHuman);
    EXPECT_EQ(draft.virtualHuman->id, "vh1");
    EXPECT_EQ(draft.domain, Nullable<CreationDomain>(humans_[0].domains[0]));
    EXPECT_EQ(draft.subDomainId, Nullable<QString>(QStringLiteral("s1")));
    // The remembered track is gone: the sub-domain's first takes its place.
    EXPECT_EQ(draft.track, Nullable<CreationTrack>(humans_[0].domains[0].subDomains[0].tracks[0]));
    EXPECT_EQ(draft.trackId, Nullable<QString>(QStringLiteral("t1")));
    // The template was deselected there: none.
    EXPECT_FALSE(draft.template_);
    EXPECT_TRUE(draft.templateId.isNull());
    EXPECT_TRUE(printed("[TaskEditor] 初始化虚拟人: 从缓存加载 - 人vh1")) << consoleText();
    EXPECT_TRUE(printed("[TaskEditor] 初始化任务创作领域: 一级领域ID=d1, 二级领域ID=s1, 赛道ID=t1, 模板ID=null"))
        << consoleText();
}

TEST_F(TaskEditorRestoreTest, WithoutARememberedPersonaTheFirstIsTakenAndWithoutAnyNone)
{
    auto editor = makeEditor(newDraft(), humans_);
    test::runTask(editor->initDraftVirtualHuman());
    ASSERT_TRUE(editor->state().draft.virtualHuman);
    EXPECT_EQ(editor->state().draft.virtualHuman->id, "vh1");
    EXPECT_TRUE(printed("[TaskEditor] 初始化虚拟人: 使用默认值 - 人vh1")) << consoleText();
    // With nothing remembered for vh1 the levels stay null. The fall back to a first entry applies
    // to a remembered id that has vanished, not to one that was never stored.
    ASSERT_TRUE(test::pumpUntil([&] {
        return printed("[TaskEditor] 初始化任务创作领域: 一级领域ID=null, 二级领域ID=null, 赛道ID=null, 模板ID=null");
    })) << consoleText();

    // Cleared so that the comparison of the complete list below sees the second editor's output
    // alone.
    console_.clear();
    store(kLastChooseVirtualHumanKey, "vh2");
    auto lonely = makeEditor(newDraft(), {});
    test::runTask(lonely->initDraftVirtualHuman());
    EXPECT_TRUE(lonely->state().draft.virtualHuman.isNull());
    // The source still reads as the cache because an id was stored, even though no persona matches
    // it. No taxonomy line follows, as there is no persona to restore for.
    EXPECT_EQ(console_.texts(), QStringList{"[TaskEditor] 初始化虚拟人: 从缓存加载 - null"});
}

TEST_F(TaskEditorRestoreTest, ARememberedTemplateIsTakenFromTheTemplateListOnceItArrives)
{
    remember("vh2", "d1", "s1", "t2", QStringLiteral("sys2"));
    auto editor = makeEditor(newDraft(), humans_);
    // Kept as a task instead of being run to its end, which would block here: the remembered
    // template is not in the list yet.
    QCoro::Task<> restoring = editor->restoreCreationChoices(humans_[1]);
    // The track is set before the wait for the templates begins, so its appearance shows that the
    // taxonomy stage is done.
    ASSERT_TRUE(test::pumpUntil([&] { return editor->state().draft.trackId.hasValue(); }));

    // Loading the list before the restore began would skip the waiting that this case is about.
    loadSystemTemplates({"sys1", "sys2"});
    test::runTask(std::move(restoring));
    ASSERT_TRUE(editor->state().draft.template_);
    EXPECT_EQ(editor->state().draft.template_->id, "sys2");
    EXPECT_EQ(editor->state().draft.templateId, Nullable<QString>(QStringLiteral("sys2")));
    EXPECT_TRUE(printed("[TaskEditor] 初始化任务创作领域: 一级领域ID=d1, 二级领域ID=s1, 赛道ID=t2, 模板ID=sys2"))
        << consoleText();
}

TEST_F(TaskEditorRestoreTest, TheRememberedSwitchesOfANewTaskAreReadAsExactlyTrue)
{
    // The comparison is exact: "True" with a capital reads as false, and that false is written to
    // the draft instead of leaving it null.
    store(CreationInputSettings::kWebSearchKey, "True");
    store(CreationInputSettings::kImageGenerationKey, "true");
    store(CreationInputSettings::kImageSettingsKey, R"({"image_generation_mode":"custom_count","image_generation_count":3})");
    auto editor = makeEditor(newDraft(), humans_);
    test::runTask(editor->initDraftFeatureStates());
    const TaskDraft& draft = editor->state().draft;
    EXPECT_EQ(draft.webSearchEnabled, Nullable<bool>(false));
    EXPECT_EQ(draft.imageGenerationEnabled, Nullable<bool>(true));
    EXPECT_EQ(draft.imageGenerationSettings,
              Nullable<Json>(Json{{"image_generation_mode", "custom_count"}, {"image_generation_count", 3}}));
    // Compares the complete output, so a second line or a changed order of the three settings
    // fails too.
    EXPECT_EQ(console_.texts(),
              QStringList{"[TaskEditor] 初始化任务功能状态: 联网搜索=false, 图片生成=true，图片生成设置="
                          "{image_generation_mode: custom_count, image_generation_count: 3}"});
}

TEST_F(TaskEditorRestoreTest, ImageSettingsThatAreNoObjectEndTheReadWithoutItsLine)
{
    store(CreationInputSettings::kWebSearchKey, "true");
    // Valid JSON of the wrong kind. The read goes step by step: web search is already in the draft
    // when this value ends it, and both image fields stay null.
    store(CreationInputSettings::kImageSettingsKey, "[1]");
    auto editor = makeEditor(newDraft(), humans_);
    test::runTask(editor->initDraftFeatureStates());
    EXPECT_EQ(editor->state().draft.webSearchEnabled, Nullable<bool>(true));
    EXPECT_TRUE(editor->state().draft.imageGenerationEnabled.isNull());
    EXPECT_TRUE(editor->state().draft.imageGenerationSettings.isNull());
    EXPECT_TRUE(console_.texts().isEmpty()) << consoleText();
}

TEST_F(TaskEditorRestoreTest, AnExistingTaskKeepsItsPersonaAndSwitches)
{
    // The opposite of the task's own value, so reading the stored switch by mistake would flip the
    // result.
    store(CreationInputSettings::kWebSearchKey, "false");
    TaskDraft draft = existingDraft();
    draft.virtualHuman = humans_[1];
    draft.webSearchEnabled = true;
    auto editor = makeEditor(draft, humans_);
    test::runTask(editor->initDraftFeatureStates());
    test::runTask(editor->initDraftVirtualHuman());
    EXPECT_EQ(editor->state().draft.virtualHuman, Nullable<VirtualHuman>(humans_[1]));
    EXPECT_EQ(editor->state().draft.webSearchEnabled, Nullable<bool>(true));
    // Switches that the task never set are printed as null, not as false.
    EXPECT_TRUE(printed("[TaskEditor] 恢复任务功能状态: 联网搜索=true, 图片生成=null, 图片生成设置=null")) << consoleText();
    EXPECT_TRUE(printed("[TaskEditor] 恢复任务虚拟人: - 人vh2")) << consoleText();
}

TEST_F(TaskEditorRestoreTest, AnExistingTaskWithEveryIdZeroRestoresNothing)
{
    TaskDraft draft = existingDraft();
    // "0" counts as no choice at this point, yet the closing line prints the ids as they stand.
    draft.domainId = draft.subDomainId = draft.trackId = draft.templateId = QStringLiteral("0");
    auto editor = makeEditor(draft, humans_);
    // A copy, not a reference, since it has to outlast the restore it is compared with. It is
    // taken from the editor, so anything done at creation is not counted as a change.
    const TaskDraft before = editor->state().draft;
    test::runTask(editor->restoreCreationChoices(humans_[0]));
    EXPECT_EQ(editor->state().draft, before);
    EXPECT_TRUE(printed("[TaskEditor] 恢复任务创作领域: 一级领域ID=0, 二级领域ID=0, 赛道ID=0, 模板ID=0")) << consoleText();
}

TEST_F(TaskEditorRestoreTest, AStoredSubDomainWithoutDomainEndsTheRestoreWithItsReason)
{
    TaskDraft draft = existingDraft();
    // A level without its parent cannot be looked up. The restore gives up as a whole and leaves
    // the draft as it was, with the reason on the console and no partial result.
    draft.subDomainId = QStringLiteral("s1");
    auto editor = makeEditor(draft, humans_);
    const TaskDraft before = editor->state().draft;
    test::runTask(editor->restoreCreationChoices(humans_[0]));
    EXPECT_EQ(editor->state().draft, before);
    EXPECT_TRUE(printedStartingWith("[TaskEditor] 恢复任务创作领域失败: ")) << consoleText();
    // The success line has its colon directly after 领域 while the failure line has 失败 in between,
    // so neither prefix matches the other.
    EXPECT_FALSE(printedStartingWith("[TaskEditor] 恢复任务创作领域: ")) << consoleText();
}

TEST_F(TaskEditorRestoreTest, AnExistingTasksIdsComeBackAsObjectsWithFallbacks)
{
    TaskDraft draft = existingDraft();
    draft.domainId = QStringLiteral("d1");
    draft.subDomainId = QStringLiteral("s2");
    // Not among the tracks of s2, so the first one there, t3, replaces it.
    draft.trackId = QStringLiteral("gone-track");
    draft.templateId = QStringLiteral("user-tpl-9");
    auto editor = makeEditor(draft, humans_);
    QCoro::Task<> restoring = editor->restoreCreationChoices(humans_[0]);
    // Read without pumping: the ids are already in the draft, so the taxonomy of an existing task
    // is resolved before the coroutine first suspends. The template is still open at this point.
    EXPECT_EQ(editor->state().draft.trackId, Nullable<QString>(QStringLiteral("t3")));
    EXPECT_FALSE(editor->state().draft.template_);

    // Only system templates, no load running: the stored user template is
    // not among them, so the first system template is taken.
    loadSystemTemplates({"sys1", "sys2"});
    test::runTask(std::move(restoring));
    const TaskDraft& restored = editor->state().draft;
    EXPECT_EQ(restored.domain, Nullable<CreationDomain>(humans_[0].domains[0]));
    // Only the ids were given, so this shows that the objects are looked up again in the persona:
    // s2 is the second sub-domain of d1.
    EXPECT_EQ(restored.subDomain, Nullable<CreationSubDomain>(humans_[0].domains[0].subDomains[1]));
    ASSERT_TRUE(restored.template_);
    EXPECT_EQ(restored.template_->id, "sys1");
    EXPECT_EQ(restored.templateId, Nullable<QString>(QStringLiteral("sys1")));
    EXPECT_TRUE(printed("[TaskEditor] 恢复任务创作领域: 一级领域ID=d1, 二级领域ID=s2, 赛道ID=t3, 模板ID=sys1"))
        << consoleText();
}

TEST_F(TaskEditorRestoreTest, ADialogClosedWhileTheRestoreWaitsForTemplatesChangesNothing)
{
    TaskDraft draft = existingDraft();
    draft.domainId = QStringLiteral("d1");
    draft.templateId = QStringLiteral("sys2");
    auto editor = makeEditor(draft, humans_);
    QCoro::Task<> restoring = editor->restoreCreationChoices(humans_[0]);
    // Taken after the taxonomy stage, so what must not happen any more is the template stage.
    const TaskEditorState before = editor->state();

    test::runTask(editor->close());
    loadSystemTemplates({"sys1", "sys2"});
    // Makes sure that the list, with sys2 in it, has really arrived. Otherwise the draft could be
    // unchanged merely because the restore had nothing to take.
    ASSERT_TRUE(test::pumpUntil([&] { return !templates_->state().systemTemplates.isEmpty(); }));
    test::runTask(std::move(restoring));
    EXPECT_EQ(editor->state(), before);
    // The prefix stops before the colon, which rules out the success line and the failure line
    // alike.
    EXPECT_FALSE(printedStartingWith("[TaskEditor] 恢复任务创作领域")) << consoleText();
}

TEST_F(TaskEditorRestoreTest, AnotherPersonaChosenWhileARestoreWaitsStopsTheEarlierRestore)
{
    // vh1 alone has stored choices, so any id left at the end can come only from the earlier
    // restore.
    remember("vh1", "d1", "s1", "t1", QStringLiteral("sys1"));
    auto editor = makeEditor(newDraft(), humans_);
    QCoro::Task<> first = editor->restoreCreationChoices(humans_[0]);
    ASSERT_TRUE(test::pumpUntil([&] { return editor->state().draft.trackId.hasValue(); }));

    // Starts a restore of its own for vh2. Its line with four nulls shows that it has finished
    // while the first one is still waiting.
    editor->selectVirtualHuman(humans_[1]);
    ASSERT_TRUE(test::pumpUntil([&] {
        return printed("[TaskEditor] 初始化任务创作领域: 一级领域ID=null, 二级领域ID=null, 赛道ID=null, 模板ID=null");
    })) << consoleText();
    // This is the template the first restore was waiting for. On waking it has to notice that the
    // persona changed and leave the draft alone, or vh2 would get the choices of vh1.
    loadSystemTemplates({"sys1"});
    test::runTask(std::move(first));

    const TaskDraft& draft = editor->state().draft;
    EXPECT_EQ(draft.virtualHuman, Nullable<VirtualHuman>(humans_[1]));
    EXPECT_FALSE(draft.template_);
    EXPECT_TRUE(draft.domainId.isNull() && draft.templateId.isNull());
}

TEST_F(TaskEditorRestoreTest, AnExistingTaskWhosePersonaChangesRestoresNothingMore)
{
    TaskDraft draft = existingDraft();
    draft.virtualHuman = humans_[0];
    // Also present in the tree of vh2, so restoring by this id would succeed. Choosing a persona
    // clears the ids first, which is why the line shows null for all four.
    draft.domainId = QStringLiteral("d1");
    auto editor = makeEditor(draft, humans_);
    editor->selectVirtualHuman(humans_[1]);
    ASSERT_TRUE(test::pumpUntil([&] {
        return printed("[TaskEditor] 恢复任务创作领域: 一级领域ID=null, 二级领域ID=null, 赛道ID=null, 模板ID=null");
    })) << consoleText();
    EXPECT_TRUE(editor->state().draft.domain.isNull());
}

TEST_F(TaskEditorRestoreTest, TheStartFillsANewTaskFromEverythingRemembered)
{
    store(kLastChooseVirtualHumanKey, "vh2");
    // No template is stored, which fits that this case loads no template list.
    remember("vh2", "d2", "s3", "t4", {});
    store(CreationInputSettings::kWebSearchKey, "true");
    store(CreationInputSettings::kSelectedOptionsKey, R"({"model":"R1"})");
    replyOptions(Json::array({test::dropdownOption("model", R"(["V3","R1"])", "V3"), test::switchOption("deep", true)}));
    auto editor = makeEditor(newDraft(), humans_);
    // start returns before its work is done, so the condition below asks for a result of every
    // part. The options must also be non-empty, since a failed load ends with isLoadingOptions
    // false as well.
    editor->start();
    ASSERT_TRUE(test::pumpUntil([&] {
        const TaskEditorState& state = editor->state();
        return !state.isLoadingOptions && !state.options.isEmpty() && state.draft.trackId.hasValue()
               && state.draft.webSearchEnabled.hasValue();
    })) << consoleText();
    const TaskDraft& draft = editor->state().draft;
    EXPECT_EQ(draft.virtualHuman, Nullable<VirtualHuman>(humans_[1]));
    EXPECT_EQ(draft.trackId, Nullable<QString>(QStringLiteral("t4")));
    EXPECT_EQ(draft.webSearchEnabled, Nullable<bool>(true));
    // model comes from the stored choice against its default "V3", and deep is filled from its
    // default.
    EXPECT_EQ(draft.creationConfigs, (Json{{"model", "R1"}, {"deep", true}}));
    EXPECT_TRUE(toasts_->errors.isEmpty());
}
