// The task creation wizard against the loopback server: the field checks
// before any typing, the steps with the first studio load and its
// preselection, more studios, no studios, the request it builds and hands to
// a create that posts it, the busy button, a failure and cancelling.
#include "studio_tasks/views/task_creation_view.h"

#include "studio/views/studio_grid_columns.h"
#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/task_creation_cubit.h"

#include "studio_tasks/task_test_env.h"

#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"
#include "support/kit_test_util.h"
#include "support/reply_gate.h"

#include <QTest>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

// A free coroutine, not a coroutine lambda: its parameters are moved into the coroutine's frame,
// so the api and the request live until the POST ends. A lambda's captures would stay in the
// lambda object and could be gone by then. The created task is dropped, and an exception goes on
// to whoever awaits.
QCoro::Task<> postCreation(std::shared_ptr<GlobalTaskApi> api, CreateGlobalTaskRequest request)
{
    co_await api->createTask(std::move(request));
}

// Holds one wizard at a time in its own window. A test first gives the server its replies, then
// shows the view with starting texts, taps header buttons by label, and moves the clock past the
// page change before it reads the step. What the wizard did is read from its state, from the
// requests the server recorded and from the cancel counter.
class TaskCreationViewTest : public StudioTestEnv {
protected:
    // One page of the studio list, with pages counted from 0. The total stays 30 whatever ids are
    // passed; it is `hasMore` that the tests vary. Each name is built from the id, so "s1" is
    // listed as "工作室s1".
    static Json studioPage(std::initializer_list<const char*> ids, bool hasMore, int page = 0)
    {
        Json list = Json::array();
        for (const char* id : ids)
            list.push_back(studioJson(id, std::string("工作室") + id));
        return ok(Json{{"studios", list}, {"total_count", 30}, {"current_page", page}, {"has_more", hasMore}});
    }
    // A second call in one test replaces the window, which deletes the earlier view with it, and
    // points `view_` at the new one. Pointers taken from the earlier view must not be used after
    // that. Texts left out reach the cubit as nullopt, not as empty strings.
    TaskCreationView* showView(std::optional<QString> title = {}, std::optional<QString> description = {},
                               int width = 1280)
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(width, 800);
        auto* column = new QVBoxLayout(window_.get());
        column->setContentsMargins(0, 0, 0, 0);
        // This lambda only starts postCreation and returns its task. It copies `api_` into its
        // capture, so it does not depend on the fixture.
        auto creation = std::make_shared<TaskCreationCubit>(
            TaskCreationCubitParams{
                .studioCubit = studioCubit_,
                .onCreateTask =
                    [api = api_](CreateGlobalTaskRequest request) { return postCreation(api, std::move(request)); },
                .initialTitle = std::move(title),
                .initialDescription = std::move(description)},
            Clock::instance());
        view_ = new TaskCreationView({.onCancel = [this] { ++cancels_; }, .creation = std::move(creation)});
        column->addWidget(view_);
        showActive(window_.get());
        return view_;
    }
    // Finds the button anew on each tap, since the header's labels differ from step to step. A
    // label that is not there is reported by name instead of sending a click to null.
    void tapButton(const QString& label)
    {
        QWidget* button = view_->headerButton(label);
        ASSERT_TRUE(button) << label.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Reads the button's own "enabledState" property, not QWidget::isEnabled(). A label without a
    // button counts as not enabled.
    bool buttonEnabled(const QString& label) const
    {
        QWidget* button = view_->headerButton(label);
        return button && button->property("enabledState").toBool();
    }
    // To step 2 with valid texts, the studios' first page answered.
    void toStudioStep()
    {
        tapButton("下一步");
        // Both halves are needed: just after the tap the loading flag may not be set yet, but the
        // list is still empty then. A server reply without studios never meets this condition, so
        // a test of that case has to wait in its own way.
        ASSERT_TRUE(pumpUntil([this] { return !view_->state().isLoadingStudios && !view_->state().studios.isEmpty(); }));
        clock_->advance(TaskCreationView::kPageMs);
        ASSERT_EQ(view_->state().currentStep, 1);
    }
    QList<QWidget*> studioCards() const { return view_->findChildren<QWidget*>("studioChoiceCard"); }

    std::shared_ptr<AIStudioCubit> studioCubit_ = newStudioCubit();
    std::shared_ptr<GlobalTaskApi> api_ = std::make_shared<GlobalTaskApi>();
    // Declared after the cubit and the api, so it is destroyed before them: the view goes while
    // both are still there.
    std::unique_ptr<QWidget> window_;
    TaskCreationView* view_ = nullptr;
    int cancels_ = 0;
};

TEST(TaskCreationChecks, TrimmedLengthsInUtf16Units)
{
    // Blanks at both ends do not count: " a " is one unit and too short, "  写作  " is two. The
    // emoji is a single character but a surrogate pair, so it measures 2 and reaches the minimum.
    // A title of blanks gets the message for a missing title, not the one for a short title.
    const std::pair<QString, const char*> titles[] = {
        {"", "请输入任务标题"},         {"   ", "请输入任务标题"},      {" a ", "任务标题至少需要2个字符"},
        {"AI", ""},                    {QString(255, 'x'), ""},      {QString(256, 'x'), "任务标题不能超过255个字符"},
        {QStringLiteral("😀"), ""},      {QStringLiteral("  写作  "), ""},
    };
    for (const auto& [title, error] : titles)
        EXPECT_EQ(taskTitleError(title), QString::fromUtf8(error)) << title.size();
    // "AI的话题" is 5 units, half of the 10 required, while ten Chinese characters are exactly 10
    // units. The upper limit lies between 2000 and 2001.
    const std::pair<QString, const char*> descriptions[] = {
        {"", "请输入任务描述"},
        {QStringLiteral("AI的话题"), "任务描述至少需要10个字符"},
        {QString(10, u'字'), ""},
        {QString(2000, 'x'), ""},
        {QString(2001, 'x'), "任务描述不能超过2000个字符"},
    };
    for (const auto& [description, error] : descriptions)
        EXPECT_EQ(taskDescriptionError(description), QString::fromUtf8(error)) << description.size();
    // The pairs sit on both sides of a step: 600 px still gives one column and 601 two, 1360 two
    // and 1361 three, 2700 six and 2701 seven.
    const std::pair<int, int> columns[] = {{600, 1}, {601, 2}, {1360, 2}, {1361, 3}, {2700, 6}, {2701, 7}};
    for (const auto& [width, count] : columns)
        EXPECT_EQ(studioGridColumns(width), count) << width;
}

TEST_F(TaskCreationViewTest, ChecksShowBeforeAnyTypingAndBlockTheNextStep)
{
    showView();
    EXPECT_EQ(view_->titleError(), "请输入任务标题");
    EXPECT_EQ(view_->descriptionError(), "请输入任务描述");
    EXPECT_FALSE(buttonEnabled("下一步"));
    EXPECT_EQ(view_->state().formData.type, TaskType::contentCreation);
    EXPECT_EQ(view_->state().formData.priority, TaskPriority::medium);
    EXPECT_FALSE(view_->state().formData.useAdvancedModel);

    // The title is one unit over its limit and the 12-unit description is long enough, so the
    // title alone blocks the step.
    showView(QString(256, 'x'), QString(12, 'y'));
    EXPECT_EQ(view_->titleError(), "任务标题不能超过255个字符");
    EXPECT_FALSE(buttonEnabled("下一步"));

    showView(QStringLiteral("AI"), QStringLiteral("AI的话题"));
    EXPECT_EQ(view_->titleError(), "");
    EXPECT_EQ(view_->descriptionError(), "任务描述至少需要10个字符");
    // Set through the field's controller; the new text has 13 units and so passes the minimum of
    // 10. The events are processed before the error and the button are read.
    view_->descriptionField()->controller()->setText(QStringLiteral("AI的话题，写一篇深度解读"));
    QApplication::processEvents();
    EXPECT_EQ(view_->descriptionError(), "");
    EXPECT_TRUE(buttonEnabled("下一步"));
}

TEST_F(TaskCreationViewTest, TheFirstNextLoadsStudiosPreselectsTheFirstAndBackAndForthDoesNotReload)
{
    // `hasMore` is true, so the step offers to load more after these two.
    server_.replyJson("GET", kStudiosPath, studioPage({"s1", "s2"}, true));
    showView(QStringLiteral("春日随笔"), QStringLiteral("写一篇关于春天的随笔文章"));
    toStudioStep();
    EXPECT_EQ(server_.requestCount(kStudiosPath), 1u);
    EXPECT_EQ(server_.lastRequest().param("page"), "0");
    EXPECT_EQ(view_->state().formData.selectedStudioId, QStringLiteral("s1"));
    ASSERT_EQ(studioCards().size(), 2);
    EXPECT_TRUE(view_->studioStepTexts().contains("工作室s1"));

    // Going back and forward again must not ask the server, so the request count has to stay at 1.
    tapButton("上一步");
    clock_->advance(TaskCreationView::kPageMs);
    EXPECT_EQ(view_->state().currentStep, 0);
    tapButton("下一步");
    clock_->advance(TaskCreationView::kPageMs);
    EXPECT_EQ(view_->state().currentStep, 1);
    EXPECT_EQ(server_.requestCount(kStudiosPath), 1u) << "no reload while studios are listed";

    // Another choice, then more studios: the choice stays.
    QWidget* second = nullptr;
    // The card is picked by its studio id, not by its place in the list.
    for (QWidget* card : studioCards())
        if (card->property("studioId") == "s2")
            second = card;
    ASSERT_TRUE(second);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(view_->state().formData.selectedStudioId, QStringLiteral("s2"));
    // Replaces the reply for the same path: the next request gets page 1 with s3 and no more to
    // follow.
    server_.replyJson("GET", kStudiosPath, studioPage({"s3"}, false, 1));
    ASSERT_TRUE(view_->studioStepTexts().contains("加载更多工作室"));
    // Called directly and run to its end, in place of a tap on the footer. The new page is added
    // to the old ones, 2 + 1 = 3, and the footer's text changes because `has_more` is now false.
    runTask(view_->loadStudios(true));
    EXPECT_EQ(view_->state().studios.size(), 3);
    EXPECT_EQ(view_->state().formData.selectedStudioId, QStringLiteral("s2"));
    EXPECT_TRUE(view_->studioStepTexts().contains("已加载全部工作室"));
}

TEST_F(TaskCreationViewTest, WithoutStudiosCreatingDoesNothing)
{
    server_.replyJson("GET", kStudiosPath, studioPage({}, false));
    showView(QStringLiteral("春日随笔"), QStringLiteral("写一篇关于春天的随笔文章"));
    tapButton("下一步");
    // The request count keeps this from passing before the load has begun, when the loading flag
    // is still false and the list is empty anyway.
    ASSERT_TRUE(pumpUntil([this] { return server_.requestCount(kStudiosPath) == 1 && !view_->state().isLoadingStudios; }));
    clock_->advance(TaskCreationView::kPageMs);
    ASSERT_EQ(view_->state().currentStep, 1);
    const QStringList texts = view_->studioStepTexts();
    EXPECT_TRUE(texts.contains("暂无可用的工作室"));
    EXPECT_TRUE(texts.contains("请先创建一个工作室"));
    EXPECT_FALSE(texts.contains("已加载全部工作室")) << "no footer";
    tapButton("创建任务");
    // Gives a wrongly started create the chance to show itself before the request count is read.
    QApplication::processEvents();
    EXPECT_EQ(server_.requestCount(kTasksPath), 0u);
    EXPECT_FALSE(view_->state().isCreating);
}

TEST_F(TaskCreationViewTest, TheRequestCarriesTheUntrimmedTextsTheStudioAndTheModel)
{
    server_.replyJson("GET", kStudiosPath, studioPage({"s1"}, false));
    // The blanks around the title are deliberate: the checks measure the trimmed text, but the
    // request must carry the title as typed.
    showView(QStringLiteral("  春日随笔 "), QStringLiteral("写一篇关于春天的随笔文章"));
    auto* card = view_->findChild<QWidget*>("advancedModelCard");
    ASSERT_TRUE(card);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, 10));
    // The knob slides for at most 200 ms: after 100 ms it is strictly between its ends, after 200
    // ms exactly at 1.
    clock_->advance(100);
    EXPECT_GT(card->property("knobPosition").toDouble(), 0.0);
    EXPECT_LT(card->property("knobPosition").toDouble(), 1.0);
    clock_->advance(100);
    EXPECT_DOUBLE_EQ(card->property("knobPosition").toDouble(), 1.0);
    EXPECT_TRUE(view_->state().formData.useAdvancedModel);
    toStudioStep();
    EXPECT_TRUE(view_->studioStepTexts().contains("高级模型"));

    // Holds the answer back so that the busy state lasts long enough to be looked at. The handler
    // keeps its own share of the gate.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("POST", kTasksPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(Json{{"id", "new-1"}, {"created_at", "2026-01-02T03:04:05Z"},
                                   {"updated_at", "2026-01-02T03:04:05Z"}}));
    });
    // Read before the tap, since the request's time is compared to the millisecond: it must be
    // exactly 300 s after this moment.
    const QDateTime pressed = clock_->now();
    tapButton("创建任务");
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, 1));
    EXPECT_TRUE(view_->state().isCreating);
    EXPECT_FALSE(buttonEnabled("创建任务"));
    EXPECT_TRUE(view_->headerButton("创建任务")->findChild<QWidget*>("wizardButtonRing")->isVisibleTo(view_));
    const Json body = Json::parse(server_.lastRequest().body);
    EXPECT_EQ(body.at("title"), "  春日随笔 ");
    EXPECT_EQ(body.at("description"), "写一篇关于春天的随笔文章");
    EXPECT_EQ(body.at("assigned_studio_id"), "s1");
    EXPECT_EQ(body.at("scheduled_time"),
              pressed.addSecs(300).toUTC().toString(Qt::ISODateWithMs).toStdString())
        << body.dump();
    EXPECT_TRUE(QString::fromStdString(body.at("scheduled_time").get<std::string>()).endsWith('Z'));
    // `at` throws on an absent key, so these two lines also show that the keys are sent with null
    // and not left out.
    EXPECT_TRUE(body.at("workflow_id").is_null());
    EXPECT_TRUE(body.at("execution_model").is_null());
    EXPECT_EQ(body.at("configuration"), Json::object());
    // With the advanced model switched on above, this flag is true while `execution_model` stays
    // null.
    EXPECT_EQ(body.at("is_primary_model"), true);
    EXPECT_EQ(body.at("type"), "content_creation");
    // Only now can the create finish. The button comes back after a success too.
    gate->open();
    ASSERT_TRUE(pumpUntil([this] { return !view_->state().isCreating; }));
    EXPECT_TRUE(buttonEnabled("创建任务"));
}

TEST_F(TaskCreationViewTest, AFailedCreateKeepsEveryEntry)
{
    server_.replyJson("GET", kStudiosPath, studioPage({"s1"}, false));
    showView(QStringLiteral("春日随笔"), QStringLiteral("写一篇关于春天的随笔文章"));
    toStudioStep();
    server_.replyJson("POST", kTasksPath, refused("积分不足"));
    tapButton("创建任务");
    // Waits for the request as well, because `isCreating` is also false before the create has
    // begun.
    ASSERT_TRUE(pumpUntil([this] { return server_.requestCount(kTasksPath) == 1 && !view_->state().isCreating; }));
    EXPECT_EQ(view_->state().currentStep, 1);
    EXPECT_EQ(view_->titleField()->text(), "春日随笔");
    EXPECT_EQ(view_->state().formData.selectedStudioId, QStringLiteral("s1"));
    EXPECT_TRUE(visibleToasts(window_.get()).join("|").contains("创建任务失败: "));
}

TEST_F(TaskCreationViewTest, CancellingWorksAtOnceAlsoWhileStudiosLoad)
{
    // The studio request stays unanswered until the gate opens, so the cancel falls in the middle
    // of the load.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kStudiosPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(studioPage({"s1"}, false));
    });
    showView(QStringLiteral("春日随笔"), QStringLiteral("写一篇关于春天的随笔文章"));
    tapButton("下一步");
    ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath, 1));
    tapButton("取消");
    EXPECT_EQ(cancels_, 1);
    // Deletes the view while its request is still out. The gate opens only afterwards, so the late
    // answer finds no view.
    window_.reset();
    gate->open();
    // Running another load to its end keeps events moving and gives the late answer time to land.
    // The fixture's studio cubit is still alive for it.
    runTask(studioCubit_->listCubit()->loadInitialStudios());
}

} // namespace
