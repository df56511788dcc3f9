// Renders the task detail panel (a running, a failed and an unassigned task)
// and both steps of the creation wizard, light and dark, to PNG files for a
// person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots").
#include "studio_tasks/views/task_creation_view.h"
#include "studio_tasks/views/task_preview_panel.h"

#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/global_task_cubit.h"
#include "studio_tasks/state/task_creation_cubit.h"
#include "studio_tasks/state/task_preview_poller.h"
#include "studio_tasks/task_test_env.h"
#include "studio_tasks/views/task_view_fixtures.h"

#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"
#include "support/kit_test_util.h"
#include "support/mode_screenshot.h"

#include <QVBoxLayout>

#include <algorithm>

using namespace mofan;
using namespace mofan::test;

namespace {

// Each test runs once per brightness. A shot builds its widget, puts it into a themed frame, moves
// the clock past the slide and saves a picture under a name and the brightness. The pictures are
// judged by eye; the code itself checks that they could be saved and that the chips' texts are not
// cut off.
class TaskDetailScreenshots : public StudioTestEnv, public testing::WithParamInterface<Brightness> {
protected:
    // Takes over `content`: the layout makes it a child of the frame, which deletes it. So it has
    // to be created with `new`, while the frame may live on the stack. The theme is set before the
    // content is added, so nothing is first drawn in another one.
    void frameUp(ThemedFrame& frame, QWidget* content, QSize size)
    {
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame.resize(size);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(content);
        frame.show();
        QApplication::processEvents();
    }
    void panelShot(GlobalTask task, const QString& name)
    {
        ThemedFrame frame;
        auto* panel = new TaskPreviewPanel({.task = task, .onOpenKnowledge = [] {}},
                                           std::make_shared<TaskPreviewPoller>(api_, cubit_, Clock::instance()));
        frameUp(frame, panel, {400, 1100});
        // Ends the panel's slide-in; a picture taken sooner would catch it on its way.
        clock_->advance(TaskPreviewPanel::kSlideMs);
        clock_->advance(700);
        QApplication::processEvents();
        EXPECT_TRUE(saveModeScreenshot(&frame, name, GetParam()));
        // Must run before the frame leaves the scope, since the panel is deleted with it.
        expectChipTextsWhole(panel);
    }
    // No glyph of a chip reaches its text's top or bottom row: nothing of
    // it is cut off there ("复" rises above the Latin face's ascent).
    static void expectChipTextsWhole(QWidget* panel)
    {
        // Tells whether a row holds a pixel that is clearly not white. A channel may be up to 8
        // below 255, so 247 still counts as white and 246 as ink. This works only for images drawn
        // on white.
        const auto inked = [](const QImage& image, int y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::max({255 - c.red(), 255 - c.green(), 255 - c.blue()}) > 8)
                    return true;
            }
            return false;
        };
        const QList<QWidget*> chips = panel->findChildren<QWidget*>(QStringLiteral("previewChip"));
        // Without this the loop below would pass with no chip looked at.
        ASSERT_FALSE(chips.isEmpty());
        for (QWidget* chip : chips) {
            auto* text = chip->findChild<GeneralText*>();
            ASSERT_TRUE(text);
            SCOPED_TRACE(text->text().toStdString());
            const QImage drawn = renderWidget(text, Qt::white);
            EXPECT_FALSE(inked(drawn, 0));
            EXPECT_FALSE(inked(drawn, drawn.height() - 1));
        }
    }

    std::shared_ptr<GlobalTaskApi> api_ = std::make_shared<GlobalTaskApi>();
    std::shared_ptr<GlobalTaskCubit> cubit_ = std::make_shared<GlobalTaskCubit>(api_);
    std::shared_ptr<AIStudioCubit> studioCubit_ = newStudioCubit();
};

TEST_P(TaskDetailScreenshots, TheDetailPanel)
{
    // The panel polls a running task at once. A refused poll leaves the shown task as it is, so
    // the picture keeps the values set here and does not depend on an answer.
    server_.replyJson("GET", kTasksPath + "/a", refused("稍后再试"));
    GlobalTask running = makeTask({.id = "a", .title = "春日街头咖啡馆探店笔记",
                                   .description = "走访城南五家独立咖啡馆，写一篇两千字的探店随笔，配图三张。",
                                   .status = GlobalTaskStatus::inProgress, .priority = TaskPriority::high,
                                   .progress = 42.5, .artifacts = 3, .studioName = "城市生活工作室", .advanced = true});
    // Step 3 of 7, begun an hour before the clock's present time.
    running.assignments.front().currentStep = 3;
    running.assignments.front().totalSteps = 7;
    running.assignments.front().startedAt = clock_->now().addSecs(-3600);
    // The three outputs get 12, 24 and 36 points, 72 together, so the points section has different
    // values to draw.
    for (qsizetype i = 0; i < running.knowledgeCore->artifacts.size(); ++i)
        running.knowledgeCore->artifacts[i].finalDeductionPower = 12 * (i + 1);
    panelShot(running, QStringLiteral("task-detail-running"));

    GlobalTask failed = makeTask({.id = "b", .title = "短视频脚本：城市夜景", .description = "三十秒短视频脚本，附镜头说明。",
                                  .status = GlobalTaskStatus::failed, .progress = 75.0, .studioName = "视频工作室"});
    failed.assignments.front().workingData.statusMessage = QStringLiteral("模型调用超时，请稍后重试");
    // Gives the failure entry in the history a time to show, two days back.
    failed.assignments.front().lastActivityAt = clock_->now().addDays(-2);
    panelShot(failed, QStringLiteral("task-detail-failed"));

    // No studio name and no status are given, so this picture shows the panel without an
    // assignment.
    panelShot(makeTask({.id = "c", .title = "读书笔记整理", .description = "把上月的读书笔记整理成一篇长文。"}),
              QStringLiteral("task-detail-unassigned"));
}

TEST_P(TaskDetailScreenshots, BothWizardSteps)
{
    // Three studios of five with more to come, so the second step also draws its offer to load
    // more.
    server_.replyJson("GET", kStudiosPath,
                      ok(Json{{"studios", Json::array({studioJson("s1", "城市生活工作室"), studioJson("s2", "科技评测室"),
                                                       studioJson("s3", "新闻工作室")})},
                              {"total_count", 5},
                              {"current_page", 0},
                              {"has_more", true}}));
    // The large window and the small one.
    for (const auto& [size, suffix] : {std::pair{QSize(1280, 800), ""}, std::pair{QSize(960, 640), "-960x640"}}) {
        // A new frame and a new wizard for each size, so the small window starts at step 1 as
        // well.
        ThemedFrame frame;
        // The description has 5 units where 10 are needed, so the first picture shows a field
        // error. No create callback is passed, as nothing is created here.
        auto* view =
            new TaskCreationView({.creation = std::make_shared<TaskCreationCubit>(
                                      TaskCreationCubitParams{.studioCubit = studioCubit_,
                                                              .initialTitle = QStringLiteral("AI"),
                                                              .initialDescription = QStringLiteral("AI的话题")},
                                      Clock::instance())});
        frameUp(frame, view, size);
        clock_->advance(TaskCreationView::kSlideMs);
        QApplication::processEvents();
        // The suffix keeps the two sizes apart: the small window's file is named
        // "task-wizard-step1-960x640".
        EXPECT_TRUE(saveModeScreenshot(&frame, QStringLiteral("task-wizard-step1") + suffix, GetParam()));
        // Works on a copy and hands it back whole. The new description has 17 units, which clears
        // the error that would otherwise block the next step.
        TaskCreationState state = view->state();
        state.formData.description = QStringLiteral("围绕 AI 写作工具写一篇深度解读");
        view->updateCreationState(state);
        // Run to its end before the clock moves; the page change is then finished by the time the
        // second picture is taken.
        runTask(view->nextStep());
        clock_->advance(TaskCreationView::kPageMs);
        QApplication::processEvents();
        EXPECT_TRUE(saveModeScreenshot(&frame, QStringLiteral("task-wizard-step2") + suffix, GetParam()));
    }
}

// Two tests, each in light and dark, make four runs. The panel test saves three pictures per run
// and the wizard test four.
INSTANTIATE_TEST_SUITE_P(Themes, TaskDetailScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
