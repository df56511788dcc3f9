// Renders the task editor to PNG files in light and dark mode for a person to
// look at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working
// folder): a new task with a virtual human chosen, an existing task that
// publishes to two accounts with the Xiaohongshu warning, the open image
// settings and the date and time pickers.
#include "planned_creation/views/task_editor_view_env.h"

#include "article_templates/services/article_template_repository.h"
#include "article_templates/state/ai_article_template_bloc.h"

#include "ai_editing/image/image_generation_settings_dialog.h"
#include "kit/dialogs/date_picker_dialog.h"
#include "kit/dialogs/time_picker_dialog.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::plannedHuman;

namespace {

// Drives the real dialog into a chosen state and grabs the whole window, once per brightness. A
// test first fills the key-value store and the server replies, then calls the base's open(), works
// the form through clicks or scrolling, and ends in save(). Pixels are not compared: a run fails
// when a wait, a missing dialog or the writing of the PNG fails, and the pictures themselves are
// left to the eye.
class TaskEditorScreenshots : public test::TaskEditorViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because it creates window_, which setBrightness()
        // dereferences, and registers an empty option list that the reply below replaces.
        TaskEditorViewEnv::SetUp();
        setBrightness(GetParam());
        replyOptions(Json::array({test::sliderOption("word_count", 500, "1500"),
                                  test::dropdownOption("model", R"(["通用","深度思考"])", "通用")}));
    }
    QList<VirtualHuman> humans()
    {
        VirtualHuman first = plannedHuman("vh1");
        first.name = "科技小墨";
        first.title = "数码评测";
        VirtualHuman second = plannedHuman("vh2");
        second.name = "财经老周";
        second.title = "理财科普";
        VirtualHuman third = plannedHuman("vh3", QList<CreationDomain>{});
        third.name = "生活家";
        return {first, second, third};
    }
    void save(const QString& name)
    {
        // Moves the fake clock by 400 ms in four steps, so that transitions driven by it get past
        // their middle before the window is grabbed.
        for (int i = 0; i < 4; ++i)
            clock_->advance(100);
        test::processPendingEvents();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        // The mode is part of the file name, so the dark run does not overwrite the light one:
        // "task-editor-new" gives task-editor-new-light.png and task-editor-new-dark.png.
        // QPixmap::save returns false when the file can't be written, which fails the test.
        EXPECT_TRUE(window_->grab().save(QDir(test::screenshotDir()).filePath(name + "-" + mode + ".png")));
    }
};

} // namespace

TEST_P(TaskEditorScreenshots, NewTaskWithAVirtualHuman)
{
    // The three values must be stored before open(). The domain keys contain the id vh1, which
    // matches the first entry of humans().
    store(QStringLiteral("lastChooseVirtualHuman"), QStringLiteral("vh1"));
    store(QStringLiteral("tdwtopicvh_vh1_lastDomain"), QStringLiteral("d1"));
    store(QStringLiteral("tdwtopicvh_vh1_lastSubDomain"), QStringLiteral("s1"));
    Json system = Json::array();
    for (const char* id : {"sys1", "sys2", "sys3"})
        system.push_back(test::plannedTemplateJson(id));
    server_.replyJson("GET", ArticleTemplateRepository::kSystemTemplatesPath,
                      ok(Json{{"total", 3}, {"templates", system}}));
    server_.replyJson("GET", ArticleTemplateRepository::kUserTemplatesPath,
                      ok(Json{{"total", 1}, {"templates", Json::array({test::plannedTemplateJson("own1")})}}));
    open(newDraft("周末数码新品盘点"), humans());
    // A loading flag is also false before its load has begun, so a single wait could end too
    // early; settling and waiting again catches a load that starts late.
    for (int round = 0; round < 3; ++round) {
        settle();
        test::pumpUntil([this] {
            const AIArticleTemplateState& state = dialog()->templates()->state();
            return !state.isLoadingSystem && !state.isLoadingUser;
        });
    }
    save("task-editor-new");
    form()->scrollArea()->verticalScrollBar()->setValue(form()->scrollArea()->verticalScrollBar()->maximum());
    save("task-editor-new-lower");
}

TEST_P(TaskEditorScreenshots, ExistingTaskPublishingToTwoAccounts)
{
    TaskDraft draft = existingDraft();
    draft.title = "早间财经速递";
    draft.shouldPublish = true;
    draft.targetAccountIds = {"a1", "a2"};
    draft.imageGenerationEnabled = false;
    // The draft names two target accounts, and the last argument gives the dialog a remove
    // callback, which a new task's dialog goes without.
    open(draft, humans(), true);
    form()->scrollArea()->verticalScrollBar()->setValue(260);
    save("task-editor-existing");
}

TEST_P(TaskEditorScreenshots, OpenImageSettings)
{
    open(newDraft("周末数码新品盘点"), humans());
    click(form()->imageSwitch());
    save("task-editor-image-settings");
}

TEST_P(TaskEditorScreenshots, DateAndTimePickers)
{
    open(newDraft("周末数码新品盘点"), humans());
    click(form()->timePicker()->dateBox());
    // The assertion ends the test here if no picker opened, before the cancel button is asked of a
    // null pointer.
    ASSERT_NE(window_->findChild<DatePickerDialog*>(), nullptr);
    save("task-editor-date-picker");
    // The date picker is cancelled and settled first, so that it no longer covers the form when
    // the time box is clicked.
    click(window_->findChild<DatePickerDialog*>()->cancelButton());
    settle();
    click(form()->timePicker()->timeBox());
    ASSERT_NE(window_->findChild<TimePickerDialog*>(), nullptr);
    save("task-editor-time-picker");
}

INSTANTIATE_TEST_SUITE_P(Modes, TaskEditorScreenshots, testing::Values(Brightness::light, Brightness::dark));
