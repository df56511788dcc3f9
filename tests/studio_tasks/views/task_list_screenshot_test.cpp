// Renders the task page's filter panel and task list, light and dark, to PNG
// files for a person to look at (MOFAN_SCREENSHOT_DIR, default
// "screenshots"): windows of 1280, 1920 and 3200 px with a selected running
// task, and a window of 1000 px whose narrow cards show one hovered and one
// selected.
#include "studio_tasks/views/global_task_card.h"
#include "studio_tasks/views/global_task_filter_panel.h"
#include "studio_tasks/views/global_task_list_pane.h"

#include "studio_tasks/task_test_env.h"
#include "studio_tasks/views/task_view_fixtures.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"
#include "support/kit_test_util.h"
#include "support/mode_screenshot.h"

#include <QHBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

// One task for each of seven statuses, so every status look appears in a picture. Some entries
// leave out the description, the studio or the priority to show cards without them. The order
// matters to the callers: they select by index, 0 being "a" and 2 being "c".
QList<GlobalTask> screenshotTasks()
{
    return {
        makeTask({.id = "a", .title = "春日街头咖啡馆探店笔记", .description = "走访城南五家独立咖啡馆，写一篇两千字的探店随笔，配图三张。",
                  .status = GlobalTaskStatus::inProgress, .priority = TaskPriority::high, .progress = 42.0,
                  .artifacts = 3, .studioName = "城市生活工作室", .advanced = true}),
        makeTask({.id = "b", .title = "AI 写作工具横评", .description = "对比五款 AI 写作工具的中文表现。",
                  .status = GlobalTaskStatus::assigned, .priority = TaskPriority::medium, .studioName = "科技评测室"}),
        makeTask({.id = "c", .title = "本周热点新闻汇总", .description = "整理本周科技与财经热点，生成一份简报。",
                  .status = GlobalTaskStatus::completed, .priority = TaskPriority::low, .progress = 100.0,
                  .artifacts = 5, .studioName = "新闻工作室"}),
        makeTask({.id = "d", .title = "小说第三章草稿", .status = GlobalTaskStatus::paused, .priority = TaskPriority::urgent,
                  .progress = 18.0}),
        makeTask({.id = "e", .title = "短视频脚本：城市夜景", .description = "三十秒短视频脚本，附镜头说明。",
                  .status = GlobalTaskStatus::failed, .priority = TaskPriority::high, .progress = 75.0,
                  .studioName = "视频工作室"}),
        makeTask({.id = "f", .title = "读书笔记整理", .description = "把上月的读书笔记整理成一篇长文。",
                  .status = GlobalTaskStatus::draft}),
        makeTask({.id = "g", .title = "品牌故事文案", .description = "为一家茶饮品牌写品牌故事。",
                  .status = GlobalTaskStatus::cancelled, .priority = TaskPriority::medium}),
    };
}

// Shows the filter panel and the list together, without the page that normally joins them: the
// tests feed both by hand. Each test runs once in light and once in dark.
class TaskListScreenshots : public StudioTestEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        // The base goes first, so its setup is done before the reply is added. The reply must be
        // in place before a filter panel is shown, as the panel loads the studios.
        StudioTestEnv::SetUp();
        server_.replyJson("GET", kStudiosPath,
                          ok(Json{{"studios", Json::array({studioJson("s1", "城市生活工作室"),
                                                           studioJson("s2", "科技评测室"),
                                                           studioJson("s3", "新闻工作室")})},
                                  {"total_count", 3},
                                  {"current_page", 0},
                                  {"has_more", false}}));
    }

    // The two panes side by side in a themed window of `width`.
    GlobalTaskListPane* showPanes(ThemedFrame& frame, int width, int height, GlobalTaskListPaneInput input)
    {
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame.resize(width, height);
        auto* row = new QHBoxLayout(&frame);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The panel's filter is only for show. It says "in progress" and "城市", but the list gets
        // its tasks separately and still draws all that it is given. The counts are one per
        // status, as in screenshotTasks().
        auto* panel = new GlobalTaskFilterPanel(
            studioCubit_, {},
            {.status = GlobalTaskStatus::inProgress,
             .statusCounts = {{"draft", 1}, {"assigned", 1}, {"in_progress", 1}, {"paused", 1}, {"completed", 1},
                              {"failed", 1}, {"cancelled", 1}},
             .searchText = "城市"});
        row->addWidget(panel);
        auto* pane = new GlobalTaskListPane({});
        pane->setInput(std::move(input));
        // The list takes all the width the filter panel leaves, so the window's width decides how
        // many columns there are and how wide the cards get.
        row->addWidget(pane, 1);
        frame.show();
        // Waits for the studio load, so the picture shows the studios' names and not the loading
        // state.
        pumpUntil([panel] { return !panel->isLoadingStudios(); });
        clock_->advance(GlobalTaskFilterPanel::kSlideInMs);
        QApplication::processEvents();
        // The pane belongs to the frame and is gone when the frame is.
        return pane;
    }

    std::shared_ptr<AIStudioCubit> studioCubit_ = newStudioCubit();
};

TEST_P(TaskListScreenshots, TheFilterPanelAndTheListInEachBand)
{
    for (const int width : {1280, 1920, 3200}) {
        ThemedFrame frame;
        // Seven tasks are listed out of a total of 23 with more to come, so the list is drawn as
        // the first of several pages.
        showPanes(frame, width, 720,
                  {.tasks = screenshotTasks(), .selectedIndex = 0, .hasMore = true, .currentPage = 0,
                   .totalCount = 23});
        // The width goes into the name, "task-list-1280" for instance, so the three pictures do
        // not overwrite each other.
        EXPECT_TRUE(saveModeScreenshot(&frame, QStringLiteral("task-list-%1").arg(width), GetParam()));
    }
}

TEST_P(TaskListScreenshots, NarrowCardsHoveredAndSelected)
{
    ThemedFrame frame;
    GlobalTaskListPane* pane =
        showPanes(frame, 1000, 640, {.tasks = screenshotTasks(), .selectedIndex = 2, .totalCount = 7});
    // The rest of the test is about narrow cards, so it stops here if 1000 px less the filter
    // panel no longer gives them.
    ASSERT_TRUE(pane->gridLayout().isNarrow);
    GlobalTaskCard* hovered = pane->card("a");
    ASSERT_TRUE(hovered);
    // Card "a" is hovered while "c" is selected through index 2, so one picture shows both states
    // next to cards with neither.
    pointerEnters(hovered);
    // Lets the hover change finish before the picture.
    clock_->advance(GlobalTaskCard::kHoverMs);
    QApplication::processEvents();
    // A narrow card shows its actions when it is hovered or selected; "b" is neither and keeps
    // them hidden.
    EXPECT_TRUE(hovered->actionsShown());
    EXPECT_TRUE(pane->card("c")->actionsShown());
    EXPECT_FALSE(pane->card("b")->actionsShown());
    EXPECT_TRUE(saveModeScreenshot(&frame, QStringLiteral("task-list-narrow"), GetParam()));
}

// The list test saves three pictures per brightness and the narrow one a single picture, eight in
// all.
INSTANTIATE_TEST_SUITE_P(Themes, TaskListScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
