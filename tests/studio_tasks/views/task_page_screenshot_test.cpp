// Renders the studio tasks page, light and dark, to PNG files for a person
// to look at (MOFAN_SCREENSHOT_DIR, default "screenshots"): a selected
// running task beside the list, and each question the actions ask.
#include "studio_tasks/views/global_task_manager.h"

#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/global_task_cubit.h"
#include "studio_tasks/state/global_task_selection_state.h"
#include "studio_tasks/task_test_env.h"

#include "kit/overlay/overlay_layer.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"
#include "support/kit_test_util.h"
#include "support/mode_screenshot.h"

#include <QTest>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

// A task as the server sends it, used both in the list and as the answer for a single task. The
// progress sits in the assignment, not in the task, and so do the steps, 3 of 7. The assignment's
// id is made from the task's, "a-t1" for t1, and all tasks share studio s1.
Json pageShotTask(const std::string& id, const std::string& title, const std::string& status, double progress)
{
    return Json{{"id", id},
                {"title", title},
                {"description", "按计划完成这篇内容，配图三张，发布到各个平台。"},
                {"status", status},
                {"priority", "high"},
                {"created_at", "2026-01-02T03:04:05Z"},
                {"updated_at", "2026-01-02T03:04:05Z"},
                {"assignments", Json::array({Json{{"id", "a-" + id}, {"task_id", id}, {"studio_id", "s1"},
                                                  {"assigned_at", "2026-01-02T03:04:05Z"},
                                                  {"started_at", "2026-01-02T03:05:05Z"},
                                                  {"progress_percentage", progress},
                                                  {"current_step", 3}, {"total_steps", 7},
                                                  {"studio", Json{{"id", "s1"}, {"name", "城市生活工作室"},
                                                                  {"created_at", "2026-01-02T03:04:05Z"},
                                                                  {"updated_at", "2026-01-02T03:04:05Z"}}}}})}};
}

// Runs the whole page against the server's replies, once per brightness. showPage prepares the
// replies and the selection, builds the page and waits until the selected task is there; the tests
// then take pictures and, for the questions, open and dismiss them one by one.
class TaskPageScreenshots : public StudioTestEnv, public testing::WithParamInterface<Brightness> {
protected:
    // The page in a themed window of `size` with t1 selected and shown.
    GlobalTaskManager* showPage(ThemedFrame& frame, QSize size)
    {
        // The selection is one object for the whole process, so a choice left by an earlier test
        // would otherwise carry over into this one.
        GlobalTaskSelectionState::instance().resetForTests();
        server_.replyJson("GET", kStudiosPath, ok(Json{{"studios", Json::array()}, {"has_more", false}}));
        const Json running = pageShotTask("t1", "春日街头咖啡馆探店笔记", "in_progress", 42);
        server_.replyJson("GET", kTasksPath,
                          ok(Json{{"tasks", Json::array({running, pageShotTask("t2", "AI 写作工具横评", "assigned", 0),
                                                         pageShotTask("t3", "本周热点新闻汇总", "completed", 100)})},
                                  {"total_count", 3},
                                  {"has_more", false}}));
        // The selected task runs and is therefore polled. The answer is the same task at 42 %, so
        // a poll does not change the picture.
        server_.replyJson("GET", kTasksPath + "/t1", ok(running));
        // Set before the page is built, so the page finds t1 already chosen when its tasks arrive.
        GlobalTaskSelectionState::instance().setSelectedTaskId("t1");
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame.resize(size);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        auto api = std::make_shared<GlobalTaskApi>();
        // The page and its task cubit share one api object. The layout below makes the page a
        // child of the frame, which deletes it.
        auto* page = new GlobalTaskManager({.studioCubit = newStudioCubit(),
                                            .taskApi = api,
                                            .taskCubit = std::make_shared<GlobalTaskCubit>(api)});
        column->addWidget(page);
        frame.show();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The tests therefore check the selected task once more themselves.
        EXPECT_TRUE(pumpUntil([page] { return page->selectedTask().hasValue(); }));
        clock_->advance(500);
        QApplication::processEvents();
        return page;
    }
};

TEST_P(TaskPageScreenshots, APageWithARunningTaskAndEachQuestion)
{
    ThemedFrame frame;
    GlobalTaskManager* page = showPage(frame, {1400, 860});
    ASSERT_TRUE(page->selectedTask().hasValue());
    EXPECT_TRUE(saveModeScreenshot(&frame, QStringLiteral("task-page"), GetParam()));

    const std::pair<TaskAction, const char*> questions[] = {
        {TaskAction::pause, "task-page-pause"}, {TaskAction::cancel, "task-page-cancel"},
        {TaskAction::delete_, "task-page-delete"}};
    for (const auto& [action, name] : questions) {
        // Starts the action directly, without its button. The question appears only after events
        // have run, hence the wait for an overlay entry.
        page->dispatchTaskAction("t1", action);
        ASSERT_TRUE(pumpUntil([&frame] { return !OverlayLayer::of(&frame)->entries().isEmpty(); }));
        clock_->advance(400);
        QApplication::processEvents();
        EXPECT_TRUE(saveModeScreenshot(&frame, QString::fromLatin1(name), GetParam()));
        // A tap beside the question answers no.
        const QList<QWidget*> barriers = OverlayLayer::of(&frame)->entries();
        ASSERT_FALSE(barriers.isEmpty());
        // The point lies in the barrier's corner, well away from the question itself.
        QTest::mouseClick(barriers.front(), Qt::LeftButton, {}, QPoint(2, 2));
        // The overlay must be empty before the next action. Otherwise the wait for the next
        // question would be met at once by the old one, and the wrong question would be saved.
        ASSERT_TRUE(pumpUntil([&frame] { return OverlayLayer::of(&frame)->entries().isEmpty(); }));
        clock_->advance(400);
        QApplication::processEvents();
    }
    // Leaves no selection behind for later tests. A failed ASSERT above skips this line, which is
    // why showPage resets as well.
    GlobalTaskSelectionState::instance().resetForTests();
}

TEST_P(TaskPageScreenshots, APageInASmallWindow)
{
    ThemedFrame frame;
    // The page is used only within this line, while the frame that owns it is still alive.
    ASSERT_TRUE(showPage(frame, {960, 640})->selectedTask().hasValue());
    EXPECT_TRUE(saveModeScreenshot(&frame, QStringLiteral("task-page-960x640"), GetParam()));
    GlobalTaskSelectionState::instance().resetForTests();
}

// The first test saves four pictures per brightness, the page and three questions, and the second
// one; together that makes ten.
INSTANTIATE_TEST_SUITE_P(Themes, TaskPageScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
