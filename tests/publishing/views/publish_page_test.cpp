// The publish page's frame: which view fills it after the appearance flags
// and the run, a work opened from the grid, the published document's local
// copy taken off the list once per document id, a run that goes on to its
// job's report and its document's mark after the page went, and a press
// that publishes its own document when another is chosen while its job is
// asked for.
#include "core/storage/preferences_key_value_store.h"
#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/state/publish_platform_keys.h"
#include "publishing/services/publish_job_api.h"
#include "publishing/views/publish_panel_controls.h"
#include "publishing/views/publish_page.h"
#include "publishing/views/publish_progress_list.h"
#include "publishing/views/publish_result_view.h"
#include "publishing/views/publish_view_detail_bar.h"
#include "publishing/views/publish_work_area.h"
#include "publishing/views/view_card.h"
#include "publishing/views/view_grid.h"
#include "publishing/views/works_panel.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "core/clock/fake_clock.h"
#include "publishing/services/publish_engine.h"
#include "publishing/services/publish_validation_fixtures.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/reply_gate.h"
#include "core/state/run_detached.h"
#include "support/udp_log_listener.h"
#include "workspace/state/view_list_bloc.h"

#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::processPendingEvents;

namespace {

// Records the updates the page sends.
class RecordingViewList : public ViewListBloc {
public:
    // The handlers registered here only note what arrives and emit nothing in return, so a test
    // that wants the list to change must call list() itself.
    RecordingViewList() : ViewListBloc(UserWorkspace{"1", "默认", "w-1", {}, {}, {}}, nullptr)
    {
        // The whole event is kept, because a test compares both the entity and the update data it
        // carries.
        on<ViewsEventUpdateView>([this](const ViewsEventUpdateView& e) { updates.push_back(e); });
        on<ViewsEventLoadViews>([this](const ViewsEventLoadViews&) { ++pageLoads; });
        on<ViewsEventClearAfterPublished>(
            [this](const ViewsEventClearAfterPublished& e) { cleared.push_back(e.viewEntity.id); });
    }
    // Replaces the whole list with a new state. A page that is already open shows it once pending
    // events have run, so callers with a live page process events before they look.
    void list(QList<ViewEntity> views, bool hasMore) { emit(ViewsState{std::move(views), hasMore}); }
    std::vector<ViewsEventUpdateView> updates;
    std::vector<QString> cleared;
    int pageLoads = 0;
};

// Members are built from top to bottom and destroyed in reverse: the directory outlives the
// preferences store kept in it, and the localization exists before the appearance cubit that takes
// it.
class PublishPageTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Localization localization;
    std::shared_ptr<AppearanceSettingsCubit> appearance = AppearanceSettingsCubit::create(
        BuiltInTheme::defaultTheme(), AppearanceSettings{},
        std::make_shared<PreferencesKeyValueStore>(dir.filePath("prefs.json")), localization);
    // One recorder serves all pages a test makes, so what it has recorded adds up across a page
    // that is destroyed and its successor.
    std::shared_ptr<RecordingViewList> viewList = std::make_shared<RecordingViewList>();

    // Builds a page of 1000 by 700 whose list service hands back the recorder. The run services
    // keep their defaults, so tests using this page emit publish states by hand instead of
    // starting a run.
    std::unique_ptr<PublishPage> makePage()
    {
        // The closure captures its own shared pointer, not the fixture, so the list stays alive
        // for as long as the page's services hold the function.
        auto list = viewList;
        PublishPageServices services;
        services.viewList = [list] { return list; };
        auto page = std::make_unique<PublishPage>(appearance, std::move(services));
        page->resize(1000, 700);
        page->show();
        // The geometry checks need the layout settled and the first view built, which is why
        // events are processed before the page is handed out.
        processPendingEvents();
        return page;
    }
};

} // namespace

TEST_F(PublishPageTest, TheWorksPanelAndItsLineComeAndGoWithTheLeftPanelFlag)
{
    appearance->setRightPanelExpanded(false);
    auto page = makePage();
    EXPECT_FALSE(page->publishBloc()->isClosed());
    ASSERT_TRUE(page->worksPanel());
    EXPECT_EQ(page->worksPanel()->geometry(), QRect(0, 0, 200, 700));
    ASSERT_TRUE(page->panelLine());
    EXPECT_EQ(page->panelLine()->geometry(), QRect(200, 0, 1, 700));
    ASSERT_TRUE(qobject_cast<PublishWorkArea*>(page->documentArea()));
    // The area begins at 200, the same x as the line, so the one-pixel line lies over its first
    // column and the widths still add up: 200 + 800 = 1000.
    EXPECT_EQ(page->documentArea()->geometry(), QRect(200, 0, 800, 700));

    appearance->setLeftPanelExpanded(false);
    processPendingEvents();
    EXPECT_FALSE(page->worksPanel());
    EXPECT_FALSE(page->panelLine());
    // Looks through the children as well as the accessor, so a panel that was merely hidden and
    // left in the tree would be caught. With the flag off it must be gone, unlike on a narrow
    // page, where it stays made but hidden.
    EXPECT_TRUE(page->findChildren<WorksPanel*>().isEmpty());
    EXPECT_EQ(page->documentArea()->geometry(), QRect(0, 0, 1000, 700));
    EXPECT_FALSE(static_cast<PublishWorkArea*>(page->documentArea())->appearance().isLeftPanelExpanded);
}

TEST_F(PublishPageTest, APageTooNarrowForTheWorksPanelBesideTheDocumentLeavesItOutUntilItWidens)
{
    // The document keeps 360 pixels beside the panel and, while it is open,
    // the account panel (a gap of 16 and 366).
    const struct {
        const char* name;
        int width;
        bool accountPanel;
        bool worksPanel;
    } cases[] = {
        {"wide", 1280, true, true},
        {"just wide enough", 200 + 1 + 360 + 16 + 366, true, true},
        {"a pixel less", 200 + 1 + 360 + 16 + 366 - 1, true, false},
        {"the smallest window", 750, true, false},
        {"the smallest window without the account panel", 750, false, true},
    };
    auto page = makePage();
    // With the account panel open the bound is 200 + 1 + 360 + 16 + 366 = 943: a width of 943
    // shows the works panel and 942 hides it. Without the account panel 200 + 1 + 360 = 561 is
    // enough, so 750 shows it again. One page goes through all the cases, so the last also proves
    // that a hidden panel comes back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        appearance->setRightPanelExpanded(c.accountPanel);
        page->resize(c.width, 700);
        processPendingEvents();
        ASSERT_TRUE(page->worksPanel()) << "made while the flag is on";
        EXPECT_EQ(page->worksPanel()->isVisible(), c.worksPanel);
        EXPECT_EQ(page->panelLine()->isVisible(), c.worksPanel);
        // When the panel is left out the document takes its 200 pixels too. At 942 it covers the
        // full width from 0, while at 943 it starts at 200 and is 743 wide.
        const int left = c.worksPanel ? 200 : 0;
        EXPECT_EQ(page->documentArea()->geometry(), QRect(left, 0, c.width - left, 700));
        EXPECT_TRUE(appearance->state().isLeftPanelExpanded) << "the flag stays as the user set it";
    }
}

TEST_F(PublishPageTest, WhilePublishingTheResultShowsEvenOverTheGridAndThePublishedLocalCopyGoesOncePerDocument)
{
    // The listener is in place before the page exists, so that the line logged during the run can
    // reach it.
    test::UdpLogListener logs;
    // The grid flag stays on throughout, so the result view seen below can only have won over the
    // grid, not filled an empty place.
    appearance->setGridView(true);
    auto page = makePage();
    ASSERT_TRUE(qobject_cast<ViewGrid*>(page->shownView()));
    ViewEntity published;
    published.id = QStringLiteral("page-published-1");
    published.viewType = QStringLiteral("article");
    PublishIIState publishing;
    publishing.selectView = published;
    publishing.isPublishing = true;
    // The state is put straight into the bloc. No event is handled and no server is asked, so the
    // test decides exactly when the run starts and when an account succeeds.
    page->publishBloc()->emit(publishing);
    processPendingEvents();

    auto* result = qobject_cast<PublishResultView*>(page->shownView());
    ASSERT_TRUE(result) << "the run's result, not the grid";
    EXPECT_EQ(result->geometry(), QRect(0, 0, 1000, 700));
    EXPECT_EQ(result->document().id, published.id);
    EXPECT_EQ(result->title()->text()->text(), i18n("platform.publish.result"));
    ASSERT_TRUE(result->progressList());
    ASSERT_TRUE(result->detailBar());
    EXPECT_EQ(result->detailBar()->height(), 60);
    EXPECT_TRUE(viewList->cleared.empty()) << "not before an account has taken it";
    publishing.publishSuccess = true;
    page->publishBloc()->emit(publishing);
    processPendingEvents();
    // The removal follows publishSuccess, not isPublishing: the first state left the list alone,
    // and the second differs from it in that flag alone.
    EXPECT_EQ(viewList->cleared, std::vector<QString>{published.id});
    const QString lines = logs.lines(1).join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("【数据校验通过,开始执行发布并删除本地 View 作品数据】"))) << lines.toStdString();

    // A progress report rebuilds nothing; the same id on a later page is not
    // removed again, another one is.
    publishing.updateTimestamp = 7;
    page->publishBloc()->emit(publishing);
    processPendingEvents();
    // The same pointer means the widget was kept, so whatever it holds, such as its progress list,
    // survives a report.
    EXPECT_EQ(page->shownView(), result);
    // The first page goes before the second is made. The ids already taken off must therefore be
    // remembered outside the page, and a document id used here must not be reused by another test
    // that expects a removal.
    page.reset();
    auto again = makePage();
    again->publishBloc()->emit(publishing);
    processPendingEvents();
    EXPECT_TRUE(qobject_cast<PublishResultView*>(again->shownView()));
    EXPECT_EQ(viewList->cleared.size(), 1u);
    published.id = QStringLiteral("page-published-2");
    publishing.selectView = published;
    again.reset();
    auto third = makePage();
    // This page is as new as the second one and gets a state that differs only in the document id.
    // That it does remove the document shows that the second page kept quiet because of the id,
    // not because it was new.
    third->publishBloc()->emit(publishing);
    processPendingEvents();
    EXPECT_EQ(viewList->cleared, (std::vector<QString>{u"page-published-1"_qs, u"page-published-2"_qs}));
}

TEST_F(PublishPageTest, OpeningAWorkFromTheGridGoesBackToThePanelsAndSelectsIt)
{
    // The clock is a global instance. It is set before the page is made and put back only after
    // the page is destroyed and its pending events have run, so nothing of the page reads the time
    // in between.
    auto clock = std::make_shared<FakeClock>(QDateTime(QDate(2024, 5, 13), QTime(10, 0)));
    Clock::setInstance(clock);
    ViewEntity work;
    work.id = "42";
    work.name = "周报";
    work.createTime = "2024/05/13 09:00";
    // Listed before the page exists, so the page has to take the state the list already holds and
    // cannot count on a later change.
    viewList->list({work}, false);
    auto page = makePage();
    appearance->setGridView(true);
    processPendingEvents();
    auto* grid = qobject_cast<ViewGrid*>(page->shownView());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->geometry(), page->rect());
    EXPECT_FALSE(page->documentArea());

    ASSERT_TRUE(grid->cell("42"));
    // The press goes to the card inside the cell, at a point well within it, and it must be a
    // double click.
    QTest::mouseDClick(grid->cell("42")->card(), Qt::LeftButton, {}, QPoint(30, 30));
    processPendingEvents();
    EXPECT_FALSE(appearance->state().isGridView);
    // One opening sends one update, and its data holds isSelected and nothing else. The recorder
    // does not act on it, so the return to the panels checked below comes from the cleared grid
    // flag.
    ASSERT_EQ(viewList->updates.size(), 1u);
    EXPECT_EQ(viewList->updates.front().viewEntity.id, "42");
    EXPECT_EQ(viewList->updates.front().data, (ViewUpdateData{{QStringLiteral("isSelected"), true}}));
    EXPECT_TRUE(page->documentArea());
    page.reset();
    processPendingEvents();
    Clock::setInstance(nullptr);
}

TEST_F(PublishPageTest, TheGridGroupsTheViewsByTheDayTheyWereMade)
{
    auto clock = std::make_shared<FakeClock>(QDateTime(QDate(2024, 5, 13), QTime(10, 0)));
    Clock::setInstance(clock);
    // The name doubles as the id, so the ids read back under a heading can be compared with the
    // readable names.
    const auto made = [](const char* name, const char* time) {
        ViewEntity view;
        view.id = QString::fromUtf8(name);
        view.name = QString::fromUtf8(name);
        view.createTime = QString::fromUtf8(time);
        return view;
    };
    // The three times are written in three shapes: slashes without seconds, dashes with seconds,
    // and dashes without. Seen from 13 May 2024, the first is today, the second lies exactly seven
    // days back and falls under the 30-day heading, and the third is old enough to be grouped by
    // its year. The true says that more pages exist, which the load-more button depends on.
    viewList->list({made("今日稿", "2024/05/13 09:00"), made("周一稿", "2024-05-06 10:00:00"),
                    made("冬稿", "2023-12-01 08:00")},
                   true);
    auto page = makePage();
    appearance->setGridView(true);
    processPendingEvents();
    auto* grid = qobject_cast<ViewGrid*>(page->shownView());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->headings(), (QStringList{"今天", "过去30天", "2023"}));
    EXPECT_EQ(grid->idsUnder("过去30天"), QStringList{"周一稿"});
    // Built as it comes into view, at the end.
    grid->scrollBar()->setValue(grid->scrollBar()->maximum());
    processPendingEvents();
    ASSERT_TRUE(grid->loadMoreButton());
    QTest::mouseClick(grid->loadMoreButton(), Qt::LeftButton);
    processPendingEvents();
    // The press asks for one page. The recorder answers with no state, so the list stays as it was
    // until the test sends the empty one.
    EXPECT_EQ(viewList->pageLoads, 1);

    // An empty list with no further pages must take away the headings and the button together and
    // bring up the empty view, all in the same grid widget.
    viewList->list({}, false);
    processPendingEvents();
    EXPECT_TRUE(grid->headings().isEmpty());
    EXPECT_FALSE(grid->loadMoreButton());
    EXPECT_TRUE(grid->emptyView());
    page.reset();
    processPendingEvents();
    Clock::setInstance(nullptr);
}

TEST_F(PublishPageTest, ARunInWhichEveryAccountFailedKeepsTheDocumentAndSaysWhy)
{
    auto page = makePage();
    ViewEntity document;
    document.id = QStringLiteral("page-nothing-published");
    document.viewType = QStringLiteral("article");
    PublishIIState publishing;
    publishing.selectView = document;
    publishing.isPublishing = true;
    page->publishBloc()->emit(publishing);
    processPendingEvents();
    auto* result = qobject_cast<PublishResultView*>(page->shownView());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->progressList()->nothingPublishedNotice()) << "not while the run goes on";

    // Both accounts end at progress 100 with a failed status, so the run is over with no success
    // in it. The two flags of the state stay as they were, isPublishing true and publishSuccess
    // unset, so the notice has to come from these reports.
    for (const char* account : {"a1", "a2"})
        publishing.publishCallbackData.insert(QString::fromLatin1(account),
                                              Json{{"status", "failed"},
                                                   {"platform_username", account},
                                                   {"progress", 100.0},
                                                   {"error_code", 3},
                                                   {"response", "账号已失效"}});
    publishing.updateTimestamp = 9;
    page->publishBloc()->emit(publishing);
    processPendingEvents();
    EXPECT_TRUE(viewList->cleared.empty()) << "the document stays listed with its local copy";
    ASSERT_TRUE(result->progressList()->nothingPublishedNotice());
    EXPECT_TRUE(result->progressList()->nothingPublishedNotice()->isVisible());
}

namespace {

// Reports the record's account as having published it once the fake clock
// has moved on by a second.
class LeavingPageEngine final : public PublishEngine {
public:
    explicit LeavingPageEngine(std::shared_ptr<FakeClock> clock) : clock_(std::move(clock)) {}
    QString platform() const override { return QStringLiteral("zhihu"); }
    // The record, the document and the callback are taken by value. The coroutine keeps its own
    // copies across the wait, so they stay valid when the caller's page is gone.
    QCoro::Task<void> publish(PublishRecord record, ViewEntity, PublishProgressCallback progress) override
    {
        // Counted before the account is looked up, so it tells how often the engine was called,
        // even for a record without an account. From here to the wait nothing suspends, so a test
        // that sees the count rise can advance the clock knowing the delay is already waiting.
        ++started;
        const Nullable<PlatformEntity> account = publishingAccountOf(record);
        if (!account)
            co_return;
        const QString id = account->id;
        accounts.append(id);
        // Nothing is reported until the test advances the clock by 1000 milliseconds, which leaves
        // it time to destroy the page or check the state first.
        co_await clock_->delay(1000);
        PublishProgressReport last;
        last.status = QStringLiteral("success");
        progress(id, 100.0, last);
    }
    int started = 0;
    // The account of each record it was handed.
    QStringList accounts;

private:
    std::shared_ptr<FakeClock> clock_;
};

// The page's run against the loopback server: a passing Zhihu check and the
// engine above on a clock of the test's.
class PublishPageRunTest : public PublishPageTest, protected mofan::test::ApiEnv {
protected:
    // Differs from makePage() in carrying run services, so a press goes through the checks and
    // reaches the engine. The page keeps its default size, as no run test measures geometry.
    std::unique_ptr<PublishPage> makeRunPage()
    {
        auto engines = std::make_shared<PublishEngines>();
        engines->add(engine);
        auto run = std::make_shared<PublishRunServices>();
        run->validation = mofan::test::validationServices(mofan::test::LoginAnswer::loggedIn);
        run->engines = engines;
        // The run and the engine share one clock, so a single advance moves both.
        run->clock = clock;
        auto list = viewList;
        PublishPageServices services;
        services.viewList = [list] { return list; };
        services.run = run;
        auto page = std::make_unique<PublishPage>(appearance, std::move(services));
        page->show();
        processPendingEvents();
        return page;
    }
    static PlatformEntity runAccount(const char* id)
    {
        PlatformEntity account;
        account.id = QString::fromLatin1(id);
        account.platform = QStringLiteral("zhihu");
        return account;
    }
    // A record that passes the Zhihu check, bound to the account.
    static ViewZhihuEntity runRecord(const char* id, const char* accountId)
    {
        ViewZhihuEntity record;
        record.id = QString::fromLatin1(id);
        record.name = QStringLiteral("标题");
        record.bindTopics = QStringLiteral("[\"a\"]");
        ViewZhihuCookieEntity cookie;
        cookie.platform = QStringLiteral("zhihu");
        // The account travels inside the record's cookie. It is the one the engine finds and
        // reports, so the id given here is what shows up in its list of accounts.
        cookie.platformEntity = runAccount(accountId);
        record.viewZhihuCookies = QList<ViewZhihuCookieEntity>{cookie};
        return record;
    }
    // The article as the server gives it, with text enough for the checks.
    static Json serverDocument(const char* id)
    {
        // The content is a JSON document held as a string inside the reply, with a single
        // paragraph. The view made by article() has no content of its own.
        return Json{{"id", id}, {"user_workspace_id", "ws-1"}, {"version", "1"}, {"name", "文档"},
                    {"created_at_format", "2024/05/06 10:00"}, {"view_type", "article"}, {"cover_type", 1},
                    {"status", "draft"},
                    {"content", R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"今天的正文有足够多的文字"}]}}]}})"}};
    }
    static ViewEntity article(const char* id)
    {
        ViewEntity view;
        view.id = QString::fromLatin1(id);
        view.name = QStringLiteral("文档");
        view.viewType = QStringLiteral("article");
        return view;
    }

    // Declared before the engine because the engine's initializer reads it, and members are
    // initialized in the order of their declaration.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<LeavingPageEngine> engine = std::make_shared<LeavingPageEngine>(clock);
};

class LeavingPublishPageTest : public PublishPageRunTest {};

} // namespace

TEST_F(LeavingPublishPageTest, ARunOnThePlatformsWhenThePageGoesStillReportsItsJobAndMarksItsDocument)
{
    signIn(Json{{"uuid", "u-page"}, {"username", "作者"}, {"token", "tok-page"}});
    // The replies are registered before the page is made, so every request the run sends finds its
    // answer ready.
    server_.replyJson("POST", PublishIIBloc::kDocumentPath, ok(serverDocument("doc1")));
    server_.replyJson("POST", PublishIIBloc::kUpdateJobPath, ok(nullptr));
    server_.replyJson("POST", PublishIIBloc::kMarkDocumentPath, ok(nullptr));
    auto page = makeRunPage();
    PublishIIState state;
    state.platforms = {runAccount("a1")};
    state.selectView = article("doc1");
    const ViewZhihuEntity record = runRecord("z1", "a1");
    state.zhihuViews.insert(record.id, record);
    // The state has to be in the bloc before the press is built, since publishPressOf() reads the
    // document, accounts and records from it.
    page->publishBloc()->emit(state);
    PublishJob job;
    job.id = QStringLiteral("J");
    job.status = QStringLiteral("pending");
    // The press already carries its job, so this test sets up no reply for creating one and the
    // run starts with the checks.
    page->publishBloc()->add(
        PublishIIEventClickPublish{makeRef<PublishJob>(job), publishPressOf(page->publishBloc()->state())});
    // Waits until the run has passed the checks and reached the engine. If it never does, the
    // failure message prints the validation errors that held it back.
    ASSERT_TRUE(mofan::test::pumpUntil([&] { return engine->started == 1; }))
        << toString(page->publishBloc()->state().validateErrors).toStdString();

    // The user leaves the page while the platform publishes.
    page.reset();
    // The clock moves only after the page is destroyed, so the engine's success arrives when there
    // is no page left to hear it.
    clock->advance(1000);
    ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kUpdateJobPath, 1));
    EXPECT_EQ(server_.requestsTo(PublishIIBloc::kUpdateJobPath)[0].json()["id"], "J");
    // The path is also used by requests without a status, so the wait looks for one that has it
    // instead of counting requests.
    ASSERT_TRUE(mofan::test::pumpUntil([&] {
        for (const auto& request : server_.requestsTo(PublishIIBloc::kMarkDocumentPath))
            if (request.json().contains("status"))
                return true;
        return false;
    }));
    // Taking the local copy off the list is the page's part, while the job report and the mark
    // belong to the run and outlive it.
    EXPECT_TRUE(viewList->cleared.empty()) << "what the page would have done is not done";
}

TEST_F(PublishPageRunTest, APressPublishesItsDocumentAloneWhenAnotherIsChosenWhileItsJobIsAskedFor)
{
    signIn(Json{{"uuid", "u-page"}, {"username", "作者"}, {"token", "tok-page"}});
    server_.replyJson("POST", PublishIIBloc::kDocumentPath, ok(serverDocument("page-press-a")));
    server_.replyJson("POST", PublishIIBloc::kUpdateJobPath, ok(nullptr));
    server_.replyJson("POST", PublishIIBloc::kMarkDocumentPath, ok(nullptr));
    // Document B's record is bound to another account, b1. A run that read the records afresh
    // after the choice would publish z-b on b1, which the checks at the end would show.
    server_.replyJson("POST", PublishIIBloc::kViewDataPath,
                      ok(Json{{"zhihu_views", Json::array({runRecord("z-b", "b1").toJson()})}}));
    // The job is given only once the test lets it go.
    auto gate = std::make_shared<mofan::test::ReplyGate>();
    const Json job = ok(Json{{"id", "J"}, {"status", "pending"}});
    // The handler shares ownership of the gate and holds its reply until the gate opens, which
    // keeps the press waiting for its job.
    server_.handle("POST", PublishJobApi::kCreatePath, [gate, job](const mofan::test::RecordedRequest&) {
        gate->wait();
        return mofan::test::Reply::json(job);
    });
    auto page = makeRunPage();
    PublishIIState state;
    state.platforms = {runAccount("a1"), runAccount("b1")};
    state.selectView = article("page-press-a");
    const ViewZhihuEntity pressed = runRecord("z-a", "a1");
    state.zhihuViews.insert(pressed.id, pressed);
    page->publishBloc()->emit(state);

    // Started detached because the press cannot finish while the gate is shut, and the test has to
    // go on to choose another document meanwhile.
    runDetached(publishSelectedView(page->publishBloc(), QPointer<QWidget>(page.get()), {}, u"page-press-a"_qs));
    // Once the request has arrived, the press is known to have begun with document A, so the
    // choice of B below falls between the request and its reply.
    ASSERT_TRUE(server_.waitForRequestsTo(PublishJobApi::kCreatePath, 1));
    EXPECT_EQ(server_.requestsTo(PublishJobApi::kCreatePath)[0].json()["view_id"], "page-press-a");
    // The user picks document B; its records come while the job is asked for.
    page->publishBloc()->add(PublishIIEventSelectView{article("page-press-b")});
    // The gate may open only when B is really the selected document. Opened earlier, the run could
    // start with A still chosen and the test would prove nothing.
    ASSERT_TRUE(mofan::test::pumpUntil(
        [&] { return page->publishBloc()->state().selectView->id == u"page-press-b"_qs; }));
    gate->open();
    ASSERT_TRUE(mofan::test::pumpUntil([&] { return engine->started == 1; }))
        << toString(page->publishBloc()->state().validateErrors).toStdString();
    clock->advance(1000);
    ASSERT_TRUE(mofan::test::pumpUntil([&] { return !viewList->cleared.empty(); }));

    // The whole list is compared, so a run of B's record on b1 fails here, whether in place of A's
    // or in addition to it.
    EXPECT_EQ(engine->accounts, QStringList{u"a1"_qs}) << "A's account only";
    EXPECT_EQ(viewList->cleared, std::vector<QString>{u"page-press-a"_qs}) << "A leaves the list, B stays";
    auto* result = qobject_cast<PublishResultView*>(page->shownView());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->document().id, u"page-press-a"_qs);
    // Collects the document of each request that sets a status, so that a second mark, or one for
    // B, would make the list differ from the single expected id.
    std::vector<std::string> marked;
    for (const auto& request : server_.requestsTo(PublishIIBloc::kMarkDocumentPath))
        if (request.json().contains("status"))
            marked.push_back(request.json()["view_id"].get<std::string>());
    EXPECT_EQ(marked, std::vector<std::string>{"page-press-a"});
    for (const auto& request : server_.requestsTo(PublishIIBloc::kDocumentPath))
        EXPECT_EQ(request.json()["view_id"], "page-press-a") << "B is not read for the run";
    ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kUpdateJobPath, 1));
    // The job report names the records that were published, so it too must hold z-a alone and not
    // z-b.
    EXPECT_EQ(server_.requestsTo(PublishIIBloc::kUpdateJobPath)[0].json()["zhihu_view_ids"], Json::array({"z-a"}));
    // The page goes while the server, clock and engine still exist, and work it left in the event
    // queue is run before the fixture is taken down.
    page.reset();
    processPendingEvents();
}
