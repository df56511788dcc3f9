// The publish coordinator over a real publish bloc, the loopback server, the
// user's real database and a fake clock: its side panel's size, documents
// chosen faster than their records come, and the
// automatic run of a task: the accounts chosen, the job made, the run started
// 3 s later and its one outcome (done, failed check, time-outs, errors, a
// sign-in that changed before the job).
#include "publishing/views/publish_coordinator.h"

#include "core/clock/fake_clock.h"
#include "publishing/services/publish_engine.h"
#include "publishing/services/publish_job_api.h"
#include "publishing/services/publish_validation_fixtures.h"
#include "publishing/state/auto_publish_run.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/publish_panel_controls.h"
#include "support/kit_test_util.h"
#include "support/reply_gate.h"
#include "support/udp_log_listener.h"
#include "workspace/state/view_list_bloc.h"
#include "workspace/workspace_test_env.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

namespace mofan {
namespace {

// Body of the document the server returns. With it the runs reach the engine, so a failed check in
// these tests comes from the record instead.
constexpr const char* kCoordinatorText = "自动发布的正文有足够多的文字";

// Reports each record's account as ended with `status`, or, while `hold` is
// set, waits far beyond the run's time-out first.
class CoordinatorTestEngine final : public PublishEngine {
public:
    QString platform() const override { return QStringLiteral("zhihu"); }
    // Makes at most one report per call, at 100 percent and with the final status, so an account
    // goes straight from started to ended.
    QCoro::Task<void> publish(PublishRecord record, ViewEntity, PublishProgressCallback progress) override
    {
        // Counted before the early return and the wait, so a test can see that a held run has
        // begun.
        ++published;
        const Nullable<PlatformEntity> account = publishingAccountOf(record);
        if (!account)
            co_return;
        // 24 h is 86,400,000 ms on the fake clock, 720 times the 120 s time-out. Only advancing
        // that clock can end the wait.
        if (hold)
            co_await hold->delay(24LL * 3600 * 1000);
        PublishProgressReport last;
        // The list wins over `status`, which lets one run mix results: with "b" in it and the
        // default status, a ends "success" and b ends "failed".
        last.status = failing.contains(account->id) ? QStringLiteral("failed") : status;
        progress(account->id, 100.0, last);
    }
    QString status = QStringLiteral("success");
    // Accounts that end "failed" whatever `status` says.
    QStringList failing;
    // Null by default, so accounts end at once. The time-out test sets the fixture's own clock
    // here, so the engine and the run share one time.
    std::shared_ptr<FakeClock> hold;
    int published = 0;
};

// The user name is built from the id, so account "a" is called 作者a. The failure messages expected
// below rely on that.
PlatformEntity coordinatorAccount(const char* id, const char* platform)
{
    PlatformEntity account;
    account.id = QString::fromLatin1(id);
    account.platform = QString::fromLatin1(platform);
    account.platformUsername = QStringLiteral("作者") + account.id;
    return account;
}

// Builds the record as an entity and serialises it with its own toJson, so the server's answers
// keep the shape the program reads. An empty title makes a record that fails the publish check.
Json coordinatorRecord(const char* id, const char* accountId, const char* title = "标题")
{
    ViewZhihuEntity record;
    record.id = QString::fromLatin1(id);
    record.name = QString::fromUtf8(title);
    record.bindTopics = QStringLiteral("[\"a\"]");
    ViewZhihuCookieEntity cookie;
    cookie.platform = QStringLiteral("zhihu");
    cookie.platformUsername = QStringLiteral("作者") + QString::fromLatin1(accountId);
    cookie.platformEntity = coordinatorAccount(accountId, "zhihu");
    record.viewZhihuCookies = QList<ViewZhihuCookieEntity>{cookie};
    return record.toJson();
}

// One call of the run's report callback. `success` needs every account to succeed, while
// `published` needs only one: a done and b failed gives false and true, both failed gives false
// and false.
struct Outcome {
    bool success = false;
    QStringList messages;
    bool published = true;
};

// Wires a real bloc to the loopback server, a fake clock and the engine above. An automatic test
// loads the accounts, calls startAutomatic, then moves the clock with untilClicked and reads
// outcomes_. Accounts go first because a run without them sits in its load wait, which ends only
// when the clock is advanced.
class PublishCoordinatorTest : public test::WorkspaceTestEnv {
protected:
    void SetUp() override
    {
        WorkspaceTestEnv::SetUp();
        // The global clock and the one handed to the bloc and the runs are the same object, so a
        // single advance moves all the timers together.
        Clock::setInstance(clock_);
        engines_->add(engine_);
        PublishRunServices run;
        // Login checks answer "logged in", which leaves the content of the records as the only
        // reason for a check to fail.
        run.validation = test::validationServices(test::LoginAnswer::loggedIn);
        run.engines = engines_;
        run.clock = clock_;
        bloc_ = initPublishIIBloc(manager_, run);
        server_.replyJson("POST", PublishIIBloc::kDocumentPath,
                          ok(viewJson("doc1", "3", documentJson(kCoordinatorText))));
        server_.replyJson("POST", PublishIIBloc::kUpdateJobPath, ok(nullptr));
        server_.replyJson("POST", PublishIIBloc::kMarkDocumentPath, ok(nullptr));
        server_.replyJson("POST", "/api/v1/create-zhihu-view", ok(nullptr));
        // The id returned here is the one a later job update has to carry.
        server_.replyJson("POST", PublishJobApi::kCreatePath,
                          ok(Json{{"id", "job-1"}, {"status", "pending"}, {"zhihu_view_id", "z1"}}));
        // Two records, one for each of accounts a and b. Tests with a single account replace this
        // answer before they start.
        replyRecords({coordinatorRecord("z1", "a"), coordinatorRecord("z2", "b")});
        view_.id = QStringLiteral("doc1");
        view_.name = QStringLiteral("文档 doc1");
        view_.viewType = QStringLiteral("article");
        view_.isSelected = true;
    }
    void TearDown() override
    {
        // The coordinator goes before the bloc it uses. Pending events are then processed while
        // the fake clock is still installed, so late work does not meet a clock that has been
        // taken away.
        coordinator_.reset();
        bloc_->close();
        test::processPendingEvents();
        Clock::setInstance(nullptr);
    }

    // Sets the answer for each later read of the records; an empty list stands for a document with
    // nothing to publish.
    void replyRecords(std::vector<Json> zhihu)
    {
        server_.replyJson("POST", PublishIIBloc::kViewDataPath, ok(Json{{"zhihu_views", Json(std::move(zhihu))}}));
    }
    // The user's accounts, as the bloc's first event loads them.
    void loadAccounts(QList<PlatformEntity> accounts)
    {
        // Emits a changed copy, so everything but the account list stays as the bloc has it.
        PublishIIState state = bloc_->state();
        state.platforms = std::move(accounts);
        bloc_->emit(state);
    }
    // A coordinator in automatic mode for the task's `ids`.
    void startAutomatic(QStringList ids, QWidget* parent = nullptr)
    {
        // Each report is appended rather than overwritten, so a run that reported twice would show
        // as two entries.
        auto run = std::make_shared<AutoPublishRun>(
            bloc_, std::move(ids),
            [this](bool success, const QStringList& messages, bool published) {
                outcomes_.push_back({success, messages, published});
            },
            *clock_);
        PublishCoordinatorSources sources;
        sources.bloc = bloc_;
        coordinator_ = std::make_unique<PublishCoordinator>(view_, std::move(sources), std::move(run), parent);
    }
    // Waits until the job is made and the 3 s wait has begun, then lets them pass.
    void untilClicked()
    {
        // Once the job request has arrived, the log line is awaited as well before time moves. A
        // delay counts from the moment it is asked for: were the clock advanced 3 s too early, the
        // wait would begin at 3 s and end only at 6 s.
        ASSERT_TRUE(test::pumpUntil([&] { return server_.requestCount(PublishJobApi::kCreatePath) == 1; }));
        untilWaiting();
        EXPECT_EQ(engine_->published, 0) << "3 s before the run";
        clock_->advance(AutoPublishRun::kJobDelayMs);
        settle();
    }
    // The run logs the job just before its 3 s wait begins.
    void untilWaiting()
    {
        // The search covers all lines since the listener was last cleared. A test that waits here
        // more than once has to clear logs_ in between, or an old line would end the wait at once.
        ASSERT_TRUE(test::pumpUntil([&] { return logged().contains(QStringLiteral(", 睡眠等待 3 秒")); }));
        settle();
    }
    // The condition is never true, so this processes events for the full 50 ms of real time. The
    // fake clock does not move, and the result is dropped because it is false by design.
    void settle() { (void)test::pumpUntil([] { return false; }, 50); }
    QString logged() { return logs_.lines(1).join(u'\n'); }

    // Members are destroyed in reverse order, so the clock, the engine and the engine list outlive
    // the bloc and the coordinator that use them.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::shared_ptr<CoordinatorTestEngine> engine_ = std::make_shared<CoordinatorTestEngine>();
    std::shared_ptr<PublishEngines> engines_ = std::make_shared<PublishEngines>();
    std::shared_ptr<PublishIIBloc> bloc_;
    ViewEntity view_;
    std::unique_ptr<PublishCoordinator> coordinator_;
    std::vector<Outcome> outcomes_;
    test::UdpLogListener logs_;
};

TEST_F(PublishCoordinatorTest, TheSidePanelIsAGapAndA366PanelAsHighAsTheWindowLess41OrNothing)
{
    // Neither document is selected at first, which gives the "nothing" half of the test.
    auto list = listViews({viewJson("11"), viewJson("12")});
    QWidget window;
    window.resize(1200, 900);
    PublishCoordinatorSources sources;
    sources.bloc = bloc_;
    sources.viewList = list;
    // Owned by the window, which deletes it. The empty third argument means there is no automatic
    // run, hence manual mode.
    auto* coordinator = new PublishCoordinator(view_, sources, {}, &window);
    test::showActive(&window);
    test::processPendingEvents();
    EXPECT_EQ(coordinator->size(), QSize(0, 0)) << "nothing selected";
    EXPECT_FALSE(coordinator->panel());
    ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().selectView && bloc_->state().selectView->id == "doc1"; }))
        << "the coordinator tells the bloc its document";

    // The coordinator was made for doc1, yet selecting 12 in the list brings up the panel for 12:
    // the list's selection decides what is shown.
    list->add(ViewsEventUpdateView{list->state().views[1], ViewUpdateData{{QStringLiteral("isSelected"), true}}});
    ASSERT_TRUE(test::pumpUntil([&] { return coordinator->panel(); }));
    // 16 + 366 gives a width of 382, and 900 - 41 a height of 859. The target is known at once,
    // while the widget reaches it only after the resize time has passed on the fake clock.
    EXPECT_EQ(coordinator->targetSize(), QSize(16 + 366, 900 - 41));
    clock_->advance(PublishCoordinator::kResizeMs);
    test::processPendingEvents();
    EXPECT_EQ(coordinator->size(), QSize(16 + 366, 900 - 41));
    // The panel starts right of the 16 px gap and ends at 382, the coordinator's full width.
    EXPECT_EQ(coordinator->panel()->geometry(), QRect(16, 0, 366, 900 - 41));
    EXPECT_EQ(coordinator->panel()->view().id, "12");
    EXPECT_FALSE(coordinator->busy()) << "manual mode";
}

TEST_F(PublishCoordinatorTest, DocumentsChosenQuicklyLeaveTheBlocOnTheShownOneAndGoPublishSendsIt)
{
    loadAccounts({coordinatorAccount("a", "zhihu")});
    auto list = listViews({viewJson("11"), viewJson("12")});
    // The first document's records come only after the second's.
    auto gate = std::make_shared<test::ReplyGate>();
    const Json firstRecords = ok(Json{{"zhihu_views", Json::array({coordinatorRecord("z11", "a")})}});
    const Json lastRecords = ok(Json{{"zhihu_views", Json::array({coordinatorRecord("z12", "a")})}});
    // The answer for 11 blocks until the gate opens, while 12 is answered at once. The handler
    // shares ownership of the gate, so it stays valid for a request still waiting.
    server_.handle("POST", PublishIIBloc::kViewDataPath,
                   [gate, firstRecords, lastRecords](const test::RecordedRequest& request) {
                       if (request.json()["view_id"] == "11") {
                           gate->wait();
                           return test::Reply::json(firstRecords);
                       }
                       return test::Reply::json(lastRecords);
                   });
    QWidget window;
    window.resize(1200, 900);
    PublishCoordinatorSources sources;
    sources.bloc = bloc_;
    sources.viewList = list;
    // The work area makes a coordinator for each document it shows.
    list->add(selectViewEvent(list->state().views[0]));
    ASSERT_TRUE(test::pumpUntil([&] { return list->state().views[0].isSelected.valueOr(false); }));
    auto first = std::make_unique<PublishCoordinator>(list->state().views[0], sources, nullptr, &window);
    // The request for 11 must have reached the server before the selection moves on, otherwise
    // there would be no late answer to test.
    ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kViewDataPath, 1));
    list->add(selectViewEvent(list->state().views[1]));
    ASSERT_TRUE(test::pumpUntil([&] { return list->state().views[1].isSelected.valueOr(false); }));
    // The first coordinator is gone while its request is still open, so its answer arrives with
    // nobody left to show it.
    first.reset();
    auto* shown = new PublishCoordinator(list->state().views[1], sources, nullptr, &window);
    test::showActive(&window);
    ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().selectView && bloc_->state().selectView->id == "12"; }));
    // Only the held answer's handler keeps the bloc alive beside its holders now.
    const long whileHeld = bloc_.use_count();
    gate->open();
    // The count of holders falls when the late answer has been dealt with. Only then do the checks
    // below prove that it changed nothing; checking earlier would pass without testing it.
    ASSERT_TRUE(test::pumpUntil([&] { return bloc_.use_count() < whileHeld; }));

    ASSERT_TRUE(bloc_->state().selectView);
    EXPECT_EQ(bloc_->state().selectView->id, "12");
    // Had the answer for 11 been applied, z11 would be here, beside z12 or in its place.
    EXPECT_EQ(bloc_->state().zhihuViews.keys(), std::vector<QString>{QStringLiteral("z12")});
    ASSERT_TRUE(shown->panel());
    EXPECT_EQ(shown->panel()->view().id, "12");
    // The click goes through the whole chain of panel, bloc and job request, and the request has
    // to name the document on screen.
    QTest::mouseClick(shown->panel()->goPublishBar()->button(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo(PublishJobApi::kCreatePath, 1));
    EXPECT_EQ(server_.requestsTo(PublishJobApi::kCreatePath)[0].json()["view_id"], "12");
}

TEST_F(PublishCoordinatorTest, TwoZhihuAccountsAreChosenTheJobMadeAndTheRunStarted3SecondsLater)
{
    // x belongs to another platform and is not among the task's ids, so it must not turn up in the
    // choice: the log line expected below lists only a and b under zhihu.
    loadAccounts({coordinatorAccount("a", "zhihu"), coordinatorAccount("x", "xiaohongshu"),
                  coordinatorAccount("b", "zhihu")});
    startAutomatic({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(coordinator_->busy());
    untilClicked();
    ASSERT_TRUE(test::pumpUntil([&] { return !outcomes_.empty(); }));
    // The run ends a turn after its outcome.
    ASSERT_TRUE(test::pumpUntil([&] { return !coordinator_->busy(); }));
    ASSERT_EQ(outcomes_.size(), 1u);
    EXPECT_TRUE(outcomes_[0].success);
    EXPECT_EQ(outcomes_[0].messages, QStringList{QStringLiteral("发布完成")});
    // One engine call for each account.
    EXPECT_EQ(engine_->published, 2);
    EXPECT_FALSE(coordinator_->busy());
    const QString lines = logged();
    EXPECT_TRUE(lines.contains(QStringLiteral("【自动选择账号】 {zhihu: [a, b]}"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("【创建发布 job 创建成功】 "))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral(", 睡眠等待 3 秒"))) << lines.toStdString();
    // Both accounts go into one request for the platform, in the order of the task's ids.
    EXPECT_EQ(server_.requestsTo("/api/v1/create-zhihu-view")[0].json()["cookie_ids"], Json::array({"a", "b"}));

    // The time-out after the outcome changes nothing.
    clock_->advance(AutoPublishRun::kRunWaitMs);
    // Gives a late time-out the chance to report before the outcomes are counted again.
    settle();
    EXPECT_EQ(outcomes_.size(), 1u);
}

TEST_F(PublishCoordinatorTest, AnAccountThatFailedMakesTheRunPartlyDone)
{
    // Only b fails. The run is then no success but has still published, and its message stays the
    // "done" one, without naming b.
    engine_->failing = {QStringLiteral("b")};
    loadAccounts({coordinatorAccount("a", "zhihu"), coordinatorAccount("b", "zhihu")});
    startAutomatic({QStringLiteral("a"), QStringLiteral("b")});
    untilClicked();
    ASSERT_TRUE(test::pumpUntil([&] { return !outcomes_.empty(); }));
    EXPECT_FALSE(outcomes_[0].success);
    EXPECT_TRUE(outcomes_[0].published);
    EXPECT_EQ(outcomes_[0].messages, QStringList{QStringLiteral("发布完成")});
}

TEST_F(PublishCoordinatorTest, ARunInWhichEveryAccountFailedPublishedNothingAndSaysWhy)
{
    engine_->status = QStringLiteral("failed");
    loadAccounts({coordinatorAccount("a", "zhihu"), coordinatorAccount("b", "zhihu")});
    startAutomatic({QStringLiteral("a"), QStringLiteral("b")});
    untilClicked();
    ASSERT_TRUE(test::pumpUntil([&] { return !outcomes_.empty(); }));
    EXPECT_FALSE(outcomes_[0].success);
    EXPECT_FALSE(outcomes_[0].published);
    // With nothing published, the single "done" message gives way to one line per account, made of
    // its user name and the failure text, in account order.
    EXPECT_EQ(outcomes_[0].messages, (QStringList{QStringLiteral("作者a：发布失败"), QStringLiteral("作者b：发布失败")}));
}

TEST_F(PublishCoordinatorTest, AFailedCheckIsLoggedAndReportedOnce)
{
    // The record has an empty title and is the only one. The job is still made and the 3 s still
    // pass, so it is the start of the run that fails the check, before the engine is called.
    replyRecords({coordinatorRecord("z1", "a", "")});
    loadAccounts({coordinatorAccount("a", "zhihu")});
    startAutomatic({QStringLiteral("a")});
    untilClicked();
    ASSERT_TRUE(test::pumpUntil([&] { return !outcomes_.empty(); }));
    // The run ends a turn after its outcome.
    ASSERT_TRUE(test::pumpUntil([&] { return !coordinator_->busy(); }));
    // One failed check must give exactly one outcome, even though the run only winds up a turn
    // later.
    ASSERT_EQ(outcomes_.size(), 1u);
    EXPECT_FALSE(outcomes_[0].success);
    EXPECT_EQ(outcomes_[0].messages, QStringList{QStringLiteral("发布验证未通过")});
    EXPECT_EQ(engine_->published, 0);
    EXPECT_TRUE(logged().contains(QStringLiteral("【发布验证未通过】 "))) << logged().toStdString();
    EXPECT_FALSE(coordinator_->busy());
}

TEST_F(PublishCoordinatorTest, ErrorsOfAnEarlierRunDoNotEndANewOne)
{
    loadAccounts({coordinatorAccount("a", "zhihu")});
    PublishIIState earlier = bloc_->state();
    OrderedMap<QString, QString> reasons;
    reasons.insert(QStringLiteral("title"), QStringLiteral("标题不能为空"));
    earlier.validateErrors.insert(QStringLiteral("old"), reasons);
    // The old errors carry an earlier check time and belong to a record called "old". They are in
    // the state before the run starts, so a run that looked only for the presence of errors would
    // end here at once.
    earlier.validateTime = 5;
    bloc_->emit(earlier);
    startAutomatic({QStringLiteral("a")});
    untilClicked();
    ASSERT_TRUE(test::pumpUntil([&] { return !outcomes_.empty(); }));
    EXPECT_TRUE(outcomes_[0].success) << outcomes_[0].messages.join(' ').toStdString();
}

TEST_F(PublishCoordinatorTest, ARunWithoutAnEndTimesOutAfter120Seconds)
{
    // The engine now waits on the fixture's clock, so the account never reports and only the
    // time-out can end the run.
    engine_->hold = clock_;
    replyRecords({coordinatorRecord("z1", "a")});
    loadAccounts({coordinatorAccount("a", "zhihu")});
    startAutomatic({QStringLiteral("a")});
    untilClicked();
    // The engine must have been entered before time moves, so that the 120 s are measured on a run
    // that is really going.
    ASSERT_TRUE(test::pumpUntil([&] { return engine_->published == 1; }));
    // Checks the exact limit: after 119,999 ms the run is still busy without an outcome, and the
    // one further millisecond ends it.
    clock_->advance(AutoPublishRun::kRunWaitMs - 1);
    settle();
    EXPECT_TRUE(outcomes_.empty());
    EXPECT_TRUE(coordinator_->busy());
    clock_->advance(1);
    ASSERT_TRUE(test::pumpUntil([&] { return !outcomes_.empty(); }));
    EXPECT_EQ(outcomes_[0].messages, QStringList{QStringLiteral("发布操作超时")});
    EXPECT_FALSE(outcomes_[0].success);
    EXPECT_TRUE(test::pumpUntil([&] { return !coordinator_->busy(); }));
}

TEST_F(PublishCoordinatorTest, RunsThatCannotStartReportTheOneErrorAndMakeNoJob)
{
    const struct {
        const char* name;
        QList<PlatformEntity> accounts; // none: never loaded
        QStringList ids;
        // Null where the case expects no particular log line.
        const char* logged;
    } cases[] = {
        {"accounts never load", {}, {QStringLiteral("a")}, nullptr},
        {"no id is the user's", {coordinatorAccount("a", "zhihu")}, {QStringLiteral("q")}, "【自动选择账号】 {}"},
        {"no records to publish", {coordinatorAccount("a", "zhihu")}, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes_.clear();
        server_.clearRequests();
        // A fresh state also drops the chosen document, so the wait below sees this case's choice
        // and not the one before. An empty account list leaves the accounts unloaded.
        PublishIIState reset;
        reset.platforms = c.accounts;
        bloc_->emit(reset);
        // A task without ids publishes the records the document already has. The two from SetUp
        // must go, or there would be something to publish.
        if (c.ids.isEmpty())
            replyRecords({});
        startAutomatic(c.ids);
        // The document is chosen once its records were read; only then may the load wait pass.
        ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().selectView.hasValue(); }));
        // Lets the load wait run out, which is what ends the case whose accounts never come.
        clock_->advance(AutoPublishRun::kLoadWaitMs);
        ASSERT_TRUE(test::pumpUntil([&] { return !outcomes_.empty(); }));
        ASSERT_TRUE(test::pumpUntil([&] { return !coordinator_->busy(); }));
        ASSERT_EQ(outcomes_.size(), 1u);
        EXPECT_FALSE(outcomes_[0].success);
        EXPECT_EQ(outcomes_[0].messages, QStringList{QStringLiteral("自动发布遇到错误")});
        EXPECT_EQ(server_.requestCount(PublishJobApi::kCreatePath), 0u);
        EXPECT_FALSE(coordinator_->busy());
        if (c.logged) {
            // The log arrives over UDP and may come after the outcome, so it is awaited instead of
            // read once.
            EXPECT_TRUE(test::pumpUntil([&] { return logged().contains(QString::fromUtf8(c.logged)); }))
                << logged().toStdString();
        }
        // Drops this case's coordinator before the next case emits its reset state, which it would
        // otherwise still be listening to.
        coordinator_.reset();
    }
}

TEST_F(PublishCoordinatorTest, ARunWhoseSignInChangedBeforeItsJobMakesNone)
{
    struct Case {
        const char* name;
        Json stored; // null signs out
    };
    const Case cases[] = {
        {"signed out", nullptr},
        {"someone else signed in", Json{{"uuid", "u-other"}, {"username", "别人"}, {"token", "tok-other"}}},
    };
    loadAccounts({coordinatorAccount("a", "zhihu")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes_.clear();
        server_.clearRequests();
        // Written again for each case, because the case before left another user, or none, in the
        // store.
        const Json signedIn{{"uuid", "u-workspace"}, {"username", "作者"}, {"token", "tok-workspace"}};
        PreferencesKeyValueStore store;
        test::runTask(store.write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(jsonToText(signedIn))));
        // Keeps the accounts, which are loaded once before the loop, and drops the records and the
        // chosen document of the case before.
        PublishIIState reset;
        reset.platforms = bloc_->state().platforms;
        bloc_->emit(reset);
        // The document has no records until the chosen account's record is
        // made; the read after that waits for the gate.
        auto gate = std::make_shared<test::ReplyGate>();
        // Atomic because it is counted in the server's handler, away from the test's own thread.
        auto reads = std::make_shared<std::atomic<int>>(0);
        const Json none = ok(Json::object());
        const Json made = ok(Json{{"zhihu_views", Json::array({coordinatorRecord("z1", "a")})}});
        server_.handle("POST", PublishIIBloc::kViewDataPath,
                       [gate, reads, none, made](const test::RecordedRequest&) {
                           // The first read finds no records, so the run has to make one for a.
                           // The read that follows is held at the gate.
                           if (++*reads == 1)
                               return test::Reply::json(none);
                           gate->wait();
                           return test::Reply::json(made);
                       });
        startAutomatic({QStringLiteral("a")});
        // The second request means that the record is made and the run stands just before its job.
        // The sign-in is changed in this gap.
        ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kViewDataPath, 2));
        const QString stored = c.stored.is_null() ? QString() : protectStoredUserText(jsonToText(c.stored));
        test::runTask(store.write(QString::fromLatin1(kStoredUserKey), stored));
        // Opened only after the store has been written, so the run goes on with the new sign-in
        // already in place.
        gate->open();
        ASSERT_TRUE(test::pumpUntil([&] { return !outcomes_.empty(); }));
        ASSERT_TRUE(test::pumpUntil([&] { return !coordinator_->busy(); }));
        EXPECT_EQ(outcomes_[0].messages, QStringList{QStringLiteral("自动发布遇到错误")});
        EXPECT_EQ(server_.requestCount(PublishJobApi::kCreatePath), 0u) << "no job for another sign-in";
        EXPECT_EQ(engine_->published, 0);
        coordinator_.reset();
    }
}

TEST_F(PublishCoordinatorTest, ARefusedJobIsAnErrorAndAReadyBlocCountsAtOnce)
{
    // The server refuses the job, so the run ends with the general error. The count of one below
    // shows that it does not try again.
    server_.replyJson("POST", PublishJobApi::kCreatePath, refused("不能创建"));
    loadAccounts({coordinatorAccount("a", "zhihu")});
    startAutomatic({QStringLiteral("a")});
    // The bloc was ready before the wait began: no 30 s pass.
    ASSERT_TRUE(test::pumpUntil([&] { return !outcomes_.empty(); }));
    EXPECT_EQ(outcomes_[0].messages, QStringList{QStringLiteral("自动发布遇到错误")});
    EXPECT_EQ(server_.requestCount(PublishJobApi::kCreatePath), 1u);
}

TEST_F(PublishCoordinatorTest, ACoordinatorMadeAgainStartsNoSecondRunAndARemovedOneReportsNothing)
{
    replyRecords({coordinatorRecord("z1", "a")});
    loadAccounts({coordinatorAccount("a", "zhihu")});
    // Built by hand instead of through startAutomatic, because two coordinators have to share this
    // one run.
    auto run = std::make_shared<AutoPublishRun>(
        bloc_, QStringList{QStringLiteral("a")},
        [this](bool success, const QStringList& messages, bool published) {
                outcomes_.push_back({success, messages, published});
            }, *clock_);
    PublishCoordinatorSources sources;
    sources.bloc = bloc_;
    coordinator_ = std::make_unique<PublishCoordinator>(view_, sources, run);
    ASSERT_TRUE(test::pumpUntil([&] { return server_.requestCount(PublishJobApi::kCreatePath) == 1; }));
    untilWaiting();
    view_.name = QStringLiteral("改过的名字");
    // The new coordinator is made before the assignment destroys the old one, so for a moment both
    // hold the run. Neither the second start nor the first one's end may restart or stop it.
    coordinator_ = std::make_unique<PublishCoordinator>(view_, sources, run);
    EXPECT_TRUE(coordinator_->busy()) << "the same run goes on";
    // One advance of 3 s is enough because the wait begun under the first coordinator goes on; a
    // restarted run would have made a second job.
    clock_->advance(AutoPublishRun::kJobDelayMs);
    ASSERT_TRUE(test::pumpUntil([&] { return !outcomes_.empty(); }));
    // Time for a second outcome to appear, if there were one.
    settle();
    EXPECT_EQ(outcomes_.size(), 1u);
    EXPECT_EQ(server_.requestCount(PublishJobApi::kCreatePath), 1u);
    EXPECT_EQ(engine_->published, 1);

    // A run dropped with its area while it waits says nothing.
    outcomes_.clear();
    // The job counted next must be the new run's, not the one made above.
    server_.clearRequests();
    auto dropped = std::make_shared<AutoPublishRun>(
        bloc_, QStringList{QStringLiteral("a")},
        [this](bool success, const QStringList& messages, bool published) {
                outcomes_.push_back({success, messages, published});
            }, *clock_);
    coordinator_ = std::make_unique<PublishCoordinator>(view_, sources, dropped);
    ASSERT_TRUE(test::pumpUntil([&] { return server_.requestCount(PublishJobApi::kCreatePath) == 1; }));
    // Cancelling is a step of its own, since losing its coordinator does not stop a run, as the
    // first half shows.
    dropped->cancel();
    coordinator_.reset();
    // 3 s plus 120 s passes both the start of the run and its time-out, the two points after which
    // an outcome could come.
    clock_->advance(AutoPublishRun::kJobDelayMs + AutoPublishRun::kRunWaitMs);
    settle();
    EXPECT_TRUE(outcomes_.empty());
}

TEST_F(PublishCoordinatorTest, AJobMadeBeforeItsAreaWentIsRunAndReportedUnlessSomeoneElseSignedIn)
{
    struct Case {
        const char* name;
        bool otherUser;
    };
    loadAccounts({coordinatorAccount("a", "zhihu")});
    replyRecords({coordinatorRecord("z1", "a")});
    PublishCoordinatorSources sources;
    sources.bloc = bloc_;
    for (const Case c : {Case{"the area went", false}, Case{"the area went and someone else signed in", true}}) {
        SCOPED_TRACE(c.name);
        server_.clearRequests();
        // The wait line of the case before would otherwise satisfy untilWaiting before this case's
        // job exists.
        logs_.clear();
        // The engine is shared by both cases, so its count starts again for each.
        engine_->published = 0;
        // The test keeps its own hold on the run, so it can ask for busy() after the coordinator
        // is gone.
        auto run = std::make_shared<AutoPublishRun>(
            bloc_, QStringList{QStringLiteral("a")},
            [this](bool success, const QStringList& messages, bool published) {
                outcomes_.push_back({success, messages, published});
            },
            *clock_);
        coordinator_ = std::make_unique<PublishCoordinator>(view_, sources, run);
        untilWaiting();
        // The job is on the server; its area goes during the 3 s before the run.
        run->cancel();
        coordinator_.reset();
        if (c.otherUser) {
            // The other user is stored during the 3 s, after the job was made for the first one.
            // The run has to compare the sign-in again when the wait ends.
            const Json other{{"uuid", "u-other"}, {"username", "别人"}, {"token", "tok-other"}};
            PreferencesKeyValueStore store;
            test::runTask(store.write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(jsonToText(other))));
        }
        clock_->advance(AutoPublishRun::kJobDelayMs);
        // The cancelled run still finishes its wait by itself, with no coordinator left.
        ASSERT_TRUE(test::pumpUntil([&] { return !run->busy(); }));
        if (c.otherUser) {
            // Leaves time for a wrong start to show before its absence is checked.
            settle();
            EXPECT_FALSE(bloc_->state().isLocked || bloc_->state().isPublishing) << "no run for the other user";
            EXPECT_EQ(server_.requestCount(PublishIIBloc::kUpdateJobPath), 0u);
            EXPECT_EQ(engine_->published, 0);
        } else {
            // The job already on the server is carried through under its own id, although its area
            // is gone.
            ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kUpdateJobPath, 1));
            EXPECT_EQ(server_.requestsTo(PublishIIBloc::kUpdateJobPath)[0].json()["id"], "job-1");
            EXPECT_EQ(engine_->published, 1);
            // The run has ended before the next case presses again.
            ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().publishSuccess; }));
            // Clears the finished run's marks and keeps the accounts and records. A leftover
            // isPublishing would fail the second case's check that no run has started.
            PublishIIState ready = bloc_->state();
            ready.publishSuccess = false;
            ready.isPublishing = false;
            ready.publishCallbackData = {};
            bloc_->emit(ready);
        }
        // outcomes_ is not cleared between the cases, so this also covers a late report from the
        // first one.
        EXPECT_TRUE(outcomes_.empty()) << "a cancelled run tells nothing";
    }
}

} // namespace
} // namespace mofan
