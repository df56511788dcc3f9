// The task knowledge page against the loopback server: its title, its body
// through loading, failure, emptiness and content, refresh, the export, the
// dialogs its cards open and back to the studio's task list.
#include "studio_tasks/state/task_knowledge_cubit.h"
#include "studio_tasks/views/knowledge/artifact_card.h"
#include "studio_tasks/views/knowledge/artifact_detail_view.h"
#include "studio_tasks/views/knowledge/artifact_version_viewer.h"
#include "studio_tasks/views/knowledge/collaboration_plan_view.h"
#include "studio_tasks/views/knowledge/content_brief_view.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"
#include "studio_tasks/views/knowledge/task_knowledge_page.h"

#include "studio_tasks/task_test_env.h"

#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "shell/router/route_history.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/mode_screenshot.h"
#include "support/reply_gate.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <atomic>

using namespace mofan;
using namespace mofan::test;

namespace {

// Has to name the same task as the id that open() gives the page, T1, or the page would ask for a
// path that has no reply set.
const std::string kKnowledgeT1 = "/api/v1/ai/knowledge/tasks/T1/artifacts";

// A test first sets the server's reply and then calls open(), because showing the page is enough
// to start the first load. It then polls the cubit's state or the page's widgets until the reply
// has come through. Replies can be changed between requests, which is how the retry and refresh
// tests get a second, different answer.
class TaskKnowledgePageTest : public StudioTestEnv {
protected:
    TaskKnowledgePageTest()
    {
        window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
        window_.resize(1100, 800);
        new QVBoxLayout(&window_);
    }
    // The page goes first, while the window and the server it uses still exist, and events then
    // run so that what it left queued is dealt with here. A test that has already deleted its page
    // leaves page_ null, and deleting null does nothing.
    ~TaskKnowledgePageTest() override
    {
        delete page_;
        processPendingEvents();
    }

    // One artifact as the server would send it. The created time also serves as the updated time,
    // and it is what tests vary to tell older artifacts from newer ones.
    static Json artifactJson(const std::string& id, const std::string& type, const std::string& created,
                             Json data = Json::object())
    {
        return Json{{"id", id}, {"type", type}, {"name", "产出 " + id}, {"data", std::move(data)},
                    {"created_at", created}, {"updated_at", created}};
    }

    // The window's layout makes the window the page's parent. page_ remembers one page only, so a
    // test that opens several must delete each before the next.
    TaskKnowledgePage* open(Nullable<QString> title = {}, TaskKnowledgePageServices services = {})
    {
        page_ = new TaskKnowledgePage(QStringLiteral("T1"), std::move(title), std::move(services));
        window_.layout()->addWidget(page_);
        showActive(&window_);
        return page_;
    }
    // What the page's labels hold, once what it just added is shown.
    QStringList texts() const
    {
        processPendingEvents();
        QStringList out;
        for (const QLabel* label : page_->findChildren<QLabel*>()) {
            // KnowledgeText is asked for its fullText() and other labels for text(), so that
            // expectations can name the whole string.
            if (const auto* text = qobject_cast<const KnowledgeText*>(label))
                out << text->fullText();
            else
                out << label->text();
        }
        return out;
    }
    // Needs both parts: a cubit that has not begun to load is not loading either, and only
    // lastUpdated tells that a load has gone through.
    bool loaded() const { return !page_->cubit()->state().isLoading && page_->cubit()->state().lastUpdated; }
    // Null while the page shows the spinner, the empty view or a failure, so tests use it to tell
    // whether there is content.
    QWidget* content() const { return page_->findChild<QWidget*>(QStringLiteral("knowledgeContentView")); }

    ThemedFrame window_;
    QPointer<TaskKnowledgePage> page_;
};

TEST_F(TaskKnowledgePageTest, NoArtifactsShowTheEmptyViewUnderTheDefaultTitle)
{
    server_.replyJson("GET", kKnowledgeT1, ok(Json::array()));
    open();
    ASSERT_TRUE(pumpUntil([&] { return loaded(); }));
    // The wait above watches the cubit's state, not the widgets, so events run once more before
    // the labels are read.
    processPendingEvents();
    EXPECT_TRUE(texts().contains("知识库详情"));
    EXPECT_TRUE(texts().contains("此任务暂无任何产出"));
    EXPECT_FALSE(content());
}

TEST_F(TaskKnowledgePageTest, TheHeaderTitleIsTheTasksOrTheDefaultWithoutOne)
{
    server_.replyJson("GET", kKnowledgeT1, ok(Json::array()));
    const struct {
        // The first case holds no value at all and the second holds an empty string; both must
        // lead to the default title.
        Nullable<QString> given;
        QString shown;
    } cases[] = {{{}, QStringLiteral("知识库详情")},
                 {QString(), QStringLiteral("知识库详情")},
                 {QStringLiteral("周报写作"), QStringLiteral("周报写作")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + " from \"" + c.given.valueOr(QStringLiteral("none")).toStdString() + "\"");
        open(c.given);
        auto* title = page_->findChild<KnowledgeText*>(QStringLiteral("knowledgeTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->fullText(), c.shown);
        // Removes this page from the window before the next case opens its own.
        delete page_;
        processPendingEvents();
    }
}

TEST_F(TaskKnowledgePageTest, SpinnerAloneWhileTheFirstLoadRuns)
{
    // Shared with the handler, which keeps its own reference and so never waits on a gate that has
    // been destroyed.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kKnowledgeT1, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ApiEnv::ok(Json::array({artifactJson("a", "scratchpad", "2025-03-07T08:00:00Z")})));
    });
    open(QStringLiteral("春季选题"));
    // Once the request has arrived and is held at the gate, the page is sure to be in its first
    // load, so the checks below cannot run too early or too late.
    ASSERT_TRUE(server_.waitForRequestsTo(kKnowledgeT1, 1));
    processPendingEvents();
    // Any child widget in the body counts as the spinner here; the two checks that follow rule out
    // the empty view and the content.
    EXPECT_TRUE(page_->findChild<QWidget*>(QStringLiteral("knowledgeBody"))->findChild<QWidget*>());
    EXPECT_FALSE(texts().contains("此任务暂无任何产出"));
    EXPECT_FALSE(content());
    EXPECT_TRUE(texts().contains("春季选题"));
    // Lets the held reply go, after which the same page must move from the spinner to its content.
    gate->open();
    ASSERT_TRUE(pumpUntil([&] { return content() != nullptr; }));
}

TEST_F(TaskKnowledgePageTest, AFailureWithoutArtifactsOffersRetry)
{
    server_.replyJson("GET", kKnowledgeT1, refused("服务繁忙"));
    open();
    ASSERT_TRUE(pumpUntil([&] { return page_->findChild<QWidget*>(QStringLiteral("knowledgeRetry")) != nullptr; }));
    EXPECT_TRUE(texts().contains("Exception: 服务繁忙"));
    // The new reply is set before the click, so the retry is the request that gets it.
    server_.replyJson("GET", kKnowledgeT1, ok(Json::array({artifactJson("a", "scratchpad", "2025-03-07T08:00:00Z")})));
    // The button laid out before it is clicked.
    ASSERT_TRUE(pumpUntil([&] { return !page_->findChild<QWidget*>(QStringLiteral("knowledgeRetry"))->size().isEmpty(); }));
    QTest::mouseClick(page_->findChild<QWidget*>(QStringLiteral("knowledgeRetry")), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return content() != nullptr; }));
    EXPECT_FALSE(page_->findChild<QWidget*>(QStringLiteral("knowledgeRetry")));
}

TEST_F(TaskKnowledgePageTest, AFailedRefreshKeepsTheContentAndSaysNothing)
{
    server_.replyJson("GET", kKnowledgeT1,
                      ok(Json::array({artifactJson("old", "scratchpad", "2025-03-07T08:00:00Z"),
                                      artifactJson("new", "analysis_report", "2025-03-07T09:00:00Z")})));
    open();
    ASSERT_TRUE(pumpUntil([&] { return content() != nullptr; }));
    // Kept to show later that a failed refresh leaves this very widget in place. It would turn
    // null if the page destroyed the view, and the comparison below would fail.
    QPointer<QWidget> shown = content();
    // Oldest first from the server, newest first on the page.
    const QStringList before = texts();
    EXPECT_LT(before.indexOf("分析报告"), before.indexOf("任务日志"));

    server_.replyJson("GET", kKnowledgeT1, refused("x"));
    processPendingEvents();
    QTest::mouseClick(page_->findChild<QWidget*>(QStringLiteral("knowledgeRefresh")), Qt::LeftButton);
    // Counts from the start of the test: the first load is one and the refresh the second.
    ASSERT_TRUE(server_.waitForRequestsTo(kKnowledgeT1, 2));
    // The failure does reach the state, and only then is it worth checking that the page shows
    // neither the message nor a retry button.
    ASSERT_TRUE(pumpUntil([&] { return page_->cubit()->state().errorMessage.hasValue(); }));
    processPendingEvents();
    EXPECT_EQ(content(), shown.data()) << "the same content view";
    EXPECT_FALSE(page_->findChild<QWidget*>(QStringLiteral("knowledgeRetry")));
    EXPECT_FALSE(texts().contains("Exception: x"));
}

// Two loads overlap and the one that started first ends last. Whether its late reply is an older
// list or a failure, it must not replace what the refresh has found.
TEST_F(TaskKnowledgePageTest, ARefreshTappedWhileTheFirstLoadRunsIsWhatStaysShown)
{
    const struct {
        const char* what;
        Json first;
    } cases[] = {
        {"an older list", ApiEnv::ok(Json::array({artifactJson("a", "scratchpad", "2025-03-07T08:00:00Z")}))},
        {"a failure", refused("超时")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the wait for one request would be met at once by those of the previous
        // case.
        server_.clearRequests();
        // The first load is held; the refresh finds two artifacts.
        auto gate = std::make_shared<ReplyGate>();
        // Tells the first request from later ones: fetch_add returns the count before adding, so 0
        // means the first load. Atomic because one request is held in the handler while another is
        // answered.
        auto asked = std::make_shared<std::atomic<int>>(0);
        const Json first = c.first;
        server_.handle("GET", kKnowledgeT1, [gate, asked, first](const RecordedRequest&) {
            if (asked->fetch_add(1) == 0) {
                gate->wait();
                return Reply::json(first);
            }
            return Reply::json(ApiEnv::ok(Json::array({artifactJson("a", "scratchpad", "2025-03-07T08:00:00Z"),
                                                       artifactJson("b", "analysis_report", "2025-03-07T09:00:00Z")})));
        });
        open();
        ASSERT_TRUE(server_.waitForRequestsTo(kKnowledgeT1, 1));
        processPendingEvents();
        QTest::mouseClick(page_->findChild<QWidget*>(QStringLiteral("knowledgeRefresh")), Qt::LeftButton);
        // The refresh must be in the state before the gate opens; this order is what makes the
        // first reply the late one.
        ASSERT_TRUE(pumpUntil([&] { return page_->cubit()->state().artifacts.size() == 2; }));
        gate->open();
        // A running load holds its own reference to the cubit. When only the page's is left, the
        // late reply has been dealt with and the checks below see the final state.
        ASSERT_TRUE(pumpUntil([&] { return page_->cubit().use_count() == 1; })) << "the first load has ended";
        EXPECT_EQ(page_->cubit()->state().artifacts.size(), 2);
        EXPECT_FALSE(page_->cubit()->state().errorMessage) << "the first load's failure is not the page's";
        EXPECT_FALSE(page_->cubit()->state().isLoading);
        EXPECT_TRUE(content());
        delete page_;
        processPendingEvents();
    }
}

TEST_F(TaskKnowledgePageTest, BackGoesToTheTaskListWithoutAHistoryEntry)
{
    server_.replyJson("GET", kKnowledgeT1, ok(Json::array()));
    // Starts on the detail route, with the studio's route as the only other one, so the back
    // button's target can be read from the router's location.
    AppRouter router({{QStringLiteral("/ai_studio_v2"), {}, true, {}, {}, {}},
                      {QStringLiteral("/ai_studio_v2/task_knowledge_detail"), {}, true, {}, {}, {}}},
                     QStringLiteral("/ai_studio_v2/task_knowledge_detail"));
    router.start();
    RouteHistory::instance().attach(&router);
    // Taken after the router has started, so that only an entry added by the back button would
    // change the number.
    const auto entries = RouteHistory::instance().backEntries().size();
    open();
    processPendingEvents();
    QTest::mouseClick(page_->findChild<QWidget*>(QStringLiteral("knowledgeBack")), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return router.location() == QStringLiteral("/ai_studio_v2"); }));
    // The list is reached through the extra data of the navigation: the studio's route is the same
    // for its segments, and activeSegment names the one to show.
    EXPECT_EQ(router.extra().toMap().value(QStringLiteral("activeSegment")).toString(), "tasks");
    EXPECT_EQ(RouteHistory::instance().backEntries().size(), entries);
    // The history is a single object shared by the process, while the router ends with this test,
    // so it must be let go before the router is destroyed.
    RouteHistory::instance().attach(nullptr);
}

TEST_F(TaskKnowledgePageTest, DownloadExportsTheShownArtifacts)
{
    server_.replyJson("GET", kKnowledgeT1, ok(Json::array({artifactJson("a", "scratchpad", "2025-03-07T08:00:00Z")})));
    QString proposed;
    TaskKnowledgePageServices services;
    // Stands in for the system's save dialog. It notes the proposed file name and answers as if
    // the user had cancelled, so the export goes as far as the name and needs no place to write
    // to.
    services.chooseSaveFile = [&proposed](QString fileName, QString, QStringList) -> QCoro::Task<SaveDialogAnswer> {
        proposed = fileName;
        co_return SaveDialogAnswer::cancelled();
    };
    open(QStringLiteral("春季"), services);
    ASSERT_TRUE(pumpUntil([&] { return content() != nullptr; }));
    processPendingEvents();
    // A download, not an upload, as the tooltip says.
    QWidget* download = page_->findChild<QWidget*>(QStringLiteral("knowledgeDownload"));
    EXPECT_EQ(download->toolTip(), "下载知识库数据");
    ASSERT_TRUE(download->findChild<SvgIcon*>());
    // The icon is recognised by the code point it carries as a property, not by its looks.
    EXPECT_EQ(download->findChild<SvgIcon*>()->property("materialCodePoint").toInt(), material::kCloudDownload);
    QTest::mouseClick(download, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !proposed.isEmpty(); }));
    EXPECT_TRUE(proposed.endsWith(".md")) << proposed.toStdString();
}

TEST_F(TaskKnowledgePageTest, CardsAndTheLatestDraftOpenTheirDialogs)
{
    // The list is not in date order: the brief is older than the plan before it. Of the two drafts
    // d2 is the newer, which the last part of the test relies on.
    server_.replyJson("GET", kKnowledgeT1,
                      ok(Json::array({artifactJson("plan", "collaboration_plan", "2025-03-07T08:00:00Z"),
                                      artifactJson("brief", "requirement_analysis", "2025-03-07T07:00:00Z",
                                                   Json{{"topic", "春季"}}),
                                      artifactJson("d1", "article_draft", "2025-03-07T09:00:00Z", Json{{"draft", "旧稿"}}),
                                      artifactJson("d2", "article_draft", "2025-03-07T10:00:00Z", Json{{"draft", "新稿"}})})));
    open();
    ASSERT_TRUE(pumpUntil([&] { return content() != nullptr; }));
    const struct {
        KnowledgeArtifactType type;
        const char* opened;
    } cases[] = {{KnowledgeArtifactType::collaborationPlan, "mofan::CollaborationPlanView"},
                 {KnowledgeArtifactType::requirementAnalysis, "mofan::ContentBriefView"}};
    for (const auto& c : cases) {
        ArtifactCard* card = nullptr;
        // The sections share one object name, so the right one is found by its artifactType
        // property, which holds the enum value as an int.
        for (auto* section : page_->findChildren<QWidget*>(QStringLiteral("artifactSection")))
            if (section->property("artifactType").toInt() == static_cast<int>(c.type))
                card = section->findChild<ArtifactCard*>();
        ASSERT_TRUE(card) << c.opened;
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(5, 5));
        QPointer<QWidget> dialog;
        // The dialog may sit in any top-level window, so all of them are searched. Comparing class
        // names lets one loop look for two different view types, and the name has to include the
        // namespace.
        ASSERT_TRUE(pumpUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                for (QWidget* d : w->findChildren<QWidget*>())
                    if (QString::fromLatin1(d->metaObject()->className()) == QLatin1String(c.opened))
                        dialog = d;
            return dialog != nullptr;
        })) << c.opened;
        // Closed and destroyed before the next click, so that no modal dialog is left in front of
        // the page.
        closeModalDialog(dialog);
        ASSERT_TRUE(pumpUntil([&] { return !dialog; }));
    }

    processPendingEvents();
    QTest::mouseClick(page_->findChild<QWidget*>(QStringLiteral("viewLatestDraft")), Qt::LeftButton);
    QPointer<ArtifactVersionViewer> viewer;
    ASSERT_TRUE(pumpUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = w->findChild<ArtifactVersionViewer*>())
                viewer = found;
        return viewer != nullptr;
    }));
    // The button opens the draft with the latest time, 10:00 against 09:00 for d1, while the older
    // one stays reachable in the versions.
    EXPECT_EQ(viewer->currentVersion().id, "d2");
    EXPECT_TRUE(viewer->showsVersions());
    closeModalDialog(viewer);
    ASSERT_TRUE(pumpUntil([&] { return !viewer; }));
}

} // namespace

namespace {

// The page with content, for a person to look at, with the overview 1279 and
// 1280 wide (MOFAN_SCREENSHOT_DIR, default "screenshots").
class TaskKnowledgePageScreenshots : public TaskKnowledgePageTest, public testing::WithParamInterface<Brightness> {};

TEST_P(TaskKnowledgePageScreenshots, TheOverviewStackedAndInTwoColumns)
{
    // The base fixture has already set a light theme, so it is replaced here, before the page is
    // opened.
    window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    Json list = Json::array();
    const char* types[] = {"article_draft", "analysis_report", "collaboration_plan", "requirement_analysis",
                           "web_source_list", "article_draft", "scratchpad"};
    // Every artifact gets both a draft and a topic, whatever its type. Times, lengths and points
    // grow with i: the first is from 00:00 with 1200 characters and 120 points, the last from
    // 06:00 with 8400 and 840. The hour has room for one digit, so i must stay below 10.
    for (int i = 0; i < 7; ++i) {
        Json a = artifactJson("a" + std::to_string(i), types[i], "2025-03-07T0" + std::to_string(i) + ":00:00Z",
                              Json{{"draft", std::string(1200 * (i + 1), 'x')}, {"topic", "春季养生"}});
        a["final_deduction_power"] = 120 * (i + 1);
        list.push_back(a);
    }
    server_.replyJson("GET", kKnowledgeT1, ok(list));
    window_.resize(1400, 1000);
    open(QStringLiteral("春季养生：上班族如何在忙碌中保持健康"));
    ASSERT_TRUE(pumpUntil([&] { return content() != nullptr; }));
    processPendingEvents();
    for (const int width : {1279, 1280}) {
        auto* overview = page_->findChild<QWidget*>(QStringLiteral("knowledgeOverview"));
        ASSERT_TRUE(overview);
        // The overview is narrower than the window by whatever lies around it, so the window is
        // changed by the difference: an overview of 1352 in a window of 1400 would give 1400 +
        // 1279 - 1352 = 1327. It is tried up to three times, as the space around may itself change
        // with the width, and the assert below stops the test if the width is still off.
        for (int i = 0; i < 3 && overview->width() != width; ++i) {
            window_.resize(window_.width() + width - overview->width(), 1000);
            processPendingEvents();
        }
        ASSERT_EQ(overview->width(), width);
        EXPECT_TRUE(saveModeScreenshot(&window_, QStringLiteral("knowledge-page-%1").arg(width), GetParam()));
    }
}

// Only the test of this derived class runs once per mode; those of TaskKnowledgePageTest are not
// repeated.
INSTANTIATE_TEST_SUITE_P(Modes, TaskKnowledgePageScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
