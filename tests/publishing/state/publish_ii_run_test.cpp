// A publish run of PublishIIBloc against the loopback server and the user's
// real database, with the platforms' real checks and small engines that
// report as told: the lock, the stop at a failed check, the states of a
// passing run, the job report and the document's mark, run errors, a second
// press during a run, form edits while engines run, a run that publishes the
// document it was pressed on whatever is chosen meanwhile, and a run whose
// page goes, or whose user signs out, while the platforms publish.
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/state/publish_platform_keys.h"

#include "core/clock/fake_clock.h"
#include "publishing/services/publish_engine.h"
#include "publishing/services/publish_validation_fixtures.h"
#include "support/reply_gate.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"
#include "workspace/workspace_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mofan {
namespace {

// Runs PublishIIBloc's publish from press to end with a scripted Zhihu engine and a fake clock, so
// a test decides when the platforms finish. A test calls start() to emit the records and begin
// recording states, then press() or publishUntil() to run, and reads the outcome from the states,
// from the records the engine received and from the requests the server got. Setting waitMs on the
// engine holds a run in its publishing phase until the clock is advanced; that gap is where tests
// edit, close, press again or change the sign-in. Uploads and publish marks share one request path
// and are told apart by the "status" field.
constexpr const char* kRunDocumentText = "今天的正文有足够多的文字";

// Reports 50 for the record's first account, waits `waitMs` on the clock
// when asked, then reports 100 as failed with code 3 and "engine says no",
// or as "success" for the accounts in `succeeding`.
class RunTestEngine final : public PublishEngine {
public:
    RunTestEngine(QString platform, std::shared_ptr<FakeClock> clock) : platform_(std::move(platform)), clock_(clock) {}

    QString platform() const override { return platform_; }
    // Record and callback are taken by value, so the coroutine frame owns them across the wait and
    // a later change of the bloc's state cannot reach them.
    QCoro::Task<void> publish(PublishRecord record, ViewEntity, PublishProgressCallback progress) override
    {
        // Noted before the first suspension. Tests wait for received to grow as the sign that the
        // run has reached the platforms.
        received.append(record);
        const Nullable<PlatformEntity> account = publishingAccountOf(record);
        // Ends without a report when the record has no account, but the record has already been
        // counted as received.
        if (!account)
            co_return;
        const QString id = account->id;
        progress(id, 50.0, PublishProgressReport{});
        // With 0 the engine does not suspend and both reports come in one go. Otherwise it stays
        // here until the test advances the fake clock by at least waitMs.
        if (waitMs > 0)
            co_await clock_->delay(waitMs);
        PublishProgressReport last;
        const bool success = succeeding.contains(id);
        last.status = success ? QStringLiteral("success") : QStringLiteral("failed");
        last.errorCode = success ? 0 : 3;
        last.response = success ? QString() : QStringLiteral("engine says no");
        progress(id, 100.0, last);
    }

    QList<PublishRecord> received;
    // Holds account ids, not record ids: records sharing an account succeed or fail together.
    QStringList succeeding;
    qint64 waitMs = 0;

private:
    QString platform_;
    std::shared_ptr<FakeClock> clock_;
};

// The username is built from the id, so the entries of a job report can be traced back to their
// account.
PlatformEntity runAccount(const QString& id, const QString& platform)
{
    PlatformEntity account;
    account.id = id;
    account.platform = platform;
    account.platformUsername = QStringLiteral("作者") + id;
    return account;
}

// A record that passes the checks as long as the title is not empty; the tests use an empty title
// to make one fail. The account hangs two levels down, in the platformEntity of the record's first
// cookie, which is where start() and the engine's lookup lead.
ViewZhihuEntity runZhihuRecord(const QString& id, const QString& accountId, const QString& title = QStringLiteral("标题"))
{
    ViewZhihuEntity record;
    record.id = id;
    record.name = title;
    record.bindTopics = QStringLiteral("[\"a\"]");
    ViewZhihuCookieEntity cookie;
    cookie.platform = QStringLiteral("zhihu");
    cookie.platformUsername = QStringLiteral("作者") + accountId;
    cookie.platformAvatar = QStringLiteral("https://avatar.example/") + accountId;
    cookie.platformEntity = runAccount(accountId, QStringLiteral("zhihu"));
    record.viewZhihuCookies = QList<ViewZhihuCookieEntity>{cookie};
    return record;
}

// Returned as a Ref because the press event takes the job that way. The id is what the job report
// must carry back.
Ref<PublishJob> runJob(const char* id)
{
    PublishJob job;
    job.id = QString::fromLatin1(id);
    job.status = QStringLiteral("pending");
    return makeRef<PublishJob>(job);
}

// Uses a real workspace and its database from the base class and adds a bloc whose validation,
// engines and clock are injected. Only Zhihu has an engine, so the tests publish Zhihu records.
class PublishRunTest : public test::WorkspaceTestEnv {
protected:
    void SetUp() override
    {
        // The base comes first: manager_ and server_ are used below.
        WorkspaceTestEnv::SetUp();
        engines_->add(zhihu_);
        PublishRunServices run;
        // The login check is answered as logged in, so a record stops at it only when its account
        // data is missing.
        run.validation = test::validationServices(test::LoginAnswer::loggedIn);
        run.engines = engines_;
        run.clock = clock_;
        bloc_ = initPublishIIBloc(manager_, run);
        server_.replyJson("POST", PublishIIBloc::kDocumentPath,
                          ok(viewJson("doc1", "3", documentJson(kRunDocumentText))));
        // Default answers that let a run finish. Tests that need a slow or refused reply replace
        // them.
        server_.replyJson("POST", PublishIIBloc::kUpdateJobPath, ok(nullptr));
        server_.replyJson("POST", PublishIIBloc::kMarkDocumentPath, ok(nullptr));
    }
    void TearDown() override
    {
        // Unsubscribed first, so closing the bloc adds nothing to states_.
        subscription_.cancel();
        bloc_->close();
    }

    // The document doc1 with Zhihu records and the accounts behind them.
    void start(const QList<ViewZhihuEntity>& records, bool validatePass = false)
    {
        // Starts from an empty state, so nothing of an earlier round remains in the bloc. states_
        // is not emptied here; a test that counts states over several rounds does that itself.
        PublishIIState state;
        state.selectView = viewOf("doc1");
        state.validatePass = validatePass;
        for (const ViewZhihuEntity& record : records) {
            state.zhihuViews.insert(record.id, record);
            // Takes the account from the first cookie, so a record passed in must have a cookie
            // with an entity. Two records on a1 add that account twice.
            state.platforms.append(*record.viewZhihuCookies->first().platformEntity);
        }
        bloc_->emit(state);
        // Listens after the emit, so the first recorded state is made by the run.
        subscription_ = bloc_->listen([this](const PublishIIState& s) { states_.append(s); });
    }
    static ViewEntity viewOf(const char* id)
    {
        ViewEntity view;
        view.id = QString::fromLatin1(id);
        view.viewType = QStringLiteral("article");
        return view;
    }
    // A locally edited document waiting for its upload.
    void storeLocalEdit()
    {
        // syncRemote set to 1 marks the row as waiting for its upload. A run has to send it before
        // it reads the document from the server.
        DocumentEntity local;
        local.id = QStringLiteral("local");
        local.version = QStringLiteral("1");
        local.doc = QString::fromStdString(documentJson("本地"));
        local.name = QStringLiteral("本地");
        local.syncRemote = 1;
        storeRow(local);
    }
    // Presses publish on the state's document with the job.
    void press(const char* job) { bloc_->add(PublishIIEventClickPublish{runJob(job), publishPressOf(bloc_->state())}); }
    // Presses publish and waits until the run has ended by `ended`.
    void publishUntil(const std::function<bool(const PublishIIState&)>& ended, const char* job = "J")
    {
        press(job);
        // states_ may still be empty at the first look, and last() on an empty list is not
        // allowed, hence the first half of the condition.
        ASSERT_TRUE(test::pumpUntil([&] { return !states_.isEmpty() && ended(states_.last()); }));
        settle();
    }
    // Until every handler has ended: each keeps the bloc alive while it runs.
    void settle() { ASSERT_TRUE(test::pumpUntil([&] { return bloc_.use_count() == 1; })); }
    // Room for a step that must not come while a handler still waits.
    static void pause() { (void)test::pumpUntil([] { return false; }, 50); }
    // Stores the user record as the signed-in one; null signs out.
    static void storeUser(const Json& user)
    {
        // Writes the stored user directly, without a sign-in through the app, so a running publish
        // is not told and has to notice the change by itself. Signing out is written as an empty
        // text.
        PreferencesKeyValueStore store;
        const QString text = user.is_null() ? QString() : protectStoredUserText(jsonToText(user));
        test::runTask(store.write(QString::fromLatin1(kStoredUserKey), text));
    }
    // An upload of local edits goes to the same path but has no "status", so counting by path
    // alone would take it for a mark.
    std::vector<test::RecordedRequest> markRequests() const
    {
        std::vector<test::RecordedRequest> marks;
        for (const test::RecordedRequest& request : server_.requestsTo(PublishIIBloc::kMarkDocumentPath))
            if (request.json().contains("status"))
                marks.push_back(request);
        return marks;
    }

    // Declared before the engine because the engine's initializer uses it. Bloc and engine share
    // the one clock.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::shared_ptr<RunTestEngine> zhihu_ = std::make_shared<RunTestEngine>(QStringLiteral("zhihu"), clock_);
    std::shared_ptr<PublishEngines> engines_ = std::make_shared<PublishEngines>();
    std::shared_ptr<PublishIIBloc> bloc_;
    QList<PublishIIState> states_;
    Subscription subscription_;
    test::UdpLogListener logs_;
};

// The checks cover all records before the first engine starts. z3 has an empty title, so the other
// four, though valid, must not be published either.
TEST_F(PublishRunTest, OneInvalidRecordOfFiveStopsTheRunBeforeAnythingIsPublished)
{
    QList<ViewZhihuEntity> records;
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        records.append(runZhihuRecord(u"z"_qs + n, u"a"_qs + n, i == 3 ? QString() : QStringLiteral("标题")));
    }
    start(records, true);
    // The run's first state is locked, so the first unlocked one is its end.
    publishUntil([](const PublishIIState& s) { return !s.isLocked; });

    ASSERT_EQ(states_.size(), 2);
    EXPECT_TRUE(states_[0].isLocked);
    const PublishIIState& stopped = states_[1];
    EXPECT_FALSE(stopped.isLocked);
    // Only the failing record is listed, under the record's id and not the account's.
    ASSERT_EQ(stopped.validateErrors.size(), 1u);
    ASSERT_TRUE(stopped.validateErrors.find(u"z3"_qs));
    EXPECT_FALSE(stopped.validateErrors.find(u"z3"_qs)->isEmpty());
    // The fake clock is not moved in this test, so the exact time can be compared.
    EXPECT_EQ(stopped.validateTime, clock_->nowMs());
    EXPECT_TRUE(stopped.validatePass) << "left as it was";
    EXPECT_FALSE(stopped.isPublishing);
    EXPECT_TRUE(zhihu_->received.isEmpty());
    EXPECT_EQ(server_.requestCount(PublishIIBloc::kUpdateJobPath), 0u);
    EXPECT_TRUE(markRequests().empty());
}

// Walks through a whole run. Three records with two reports each give six states; with the locked
// one, the publishing one and the success that makes nine. One account failing does not keep the
// run from ending in success, since a2 takes the document.
TEST_F(PublishRunTest, APassingRunLocksOpensPublishingReportsEachProgressThenSucceeds)
{
    // A locally edited document waits for upload: the run sends it before it
    // reads the document.
    storeLocalEdit();
    // z1 and z2 share account a1; z3 has a2, which takes the document.
    zhihu_->succeeding = {u"a2"_qs};
    start({runZhihuRecord(u"z1"_qs, u"a1"_qs), runZhihuRecord(u"z2"_qs, u"a1"_qs), runZhihuRecord(u"z3"_qs, u"a2"_qs)});
    publishUntil([](const PublishIIState& s) { return s.publishSuccess; });

    // Locked, publishing, one state per report (two per record), success.
    ASSERT_EQ(states_.size(), 9);
    EXPECT_TRUE(states_[0].isLocked);
    EXPECT_FALSE(states_[0].isPublishing);
    EXPECT_FALSE(states_[1].isLocked);
    EXPECT_TRUE(states_[1].validatePass);
    EXPECT_TRUE(states_[1].isPublishing);
    EXPECT_TRUE(states_[1].publishCallbackData.isEmpty()) << "the previous run's map until the first report";
    // The stamp has to grow with each report, also where two records report for the same account
    // a1.
    std::int64_t stamp = states_[1].updateTimestamp;
    for (int i = 2; i <= 7; ++i) {
        EXPECT_GT(states_[i].updateTimestamp, stamp) << i;
        stamp = states_[i].updateTimestamp;
        EXPECT_FALSE(states_[i].publishSuccess) << i;
        // Progress is kept per account, so three records give two entries, and both are there from
        // the first report on.
        EXPECT_EQ(states_[i].publishCallbackData.keys(), (std::vector<QString>{u"a1"_qs, u"a2"_qs})) << i;
    }
    EXPECT_TRUE(states_[8].publishSuccess);

    // The first report is a1's; a2's entry is still the one every entry
    // starts with.
    EXPECT_EQ(jsonToText(*states_[2].publishCallbackData.find(u"a2"_qs)),
              uR"({"status":"pending","platform":"zhihu","platform_avatar":"https://avatar.example/a2","platform_username":"作者a2","progress":0.0,"error_code":0,"response":""})"_qs);
    EXPECT_EQ((*states_[2].publishCallbackData.find(u"a1"_qs))["progress"], 50.0);
    // z1 and z2 both report for a1 into this one entry; after the run it holds the failure with
    // code 3.
    EXPECT_EQ(jsonToText(*states_[8].publishCallbackData.find(u"a1"_qs)),
              uR"({"status":"failed","platform":"zhihu","platform_avatar":"https://avatar.example/a1","platform_username":"作者a1","progress":100.0,"error_code":3,"response":"engine says no"})"_qs);
    EXPECT_EQ(zhihu_->received.size(), 3);

    // Upload of the local edit, then the read, then the mark.
    std::vector<std::string> order;
    for (const test::RecordedRequest& request : server_.requests())
        if (request.path == PublishIIBloc::kDocumentPath || request.path == PublishIIBloc::kMarkDocumentPath)
            order.push_back(request.path + (request.json().contains("status") ? " mark" : ""));
    EXPECT_EQ(order, (std::vector<std::string>{kUpdate, PublishIIBloc::kDocumentPath,
                                               std::string(PublishIIBloc::kMarkDocumentPath) + " mark"}));
    EXPECT_EQ(server_.requestsTo(PublishIIBloc::kDocumentPath)[0].json(), (Json{{"view_id", "doc1"}}));
    EXPECT_EQ(markRequests()[0].json().dump(), (Json{{"view_id", "doc1"}, {"status", "published"}}).dump());
}

// Two calls at the end of a run are treated differently: success waits for the mark's reply but
// not for the job report's. Both replies are held open, and the mark's is released first.
TEST_F(PublishRunTest, TheJobIsReportedWithoutWaitingAndTheMarkIsAwaited)
{
    // An opened stream accepts the request but gives no complete answer until the test pushes a
    // body and closes it.
    auto jobReply = server_.openStream("POST", PublishIIBloc::kUpdateJobPath, "application/json");
    auto markReply = server_.openStream("POST", PublishIIBloc::kMarkDocumentPath, "application/json");
    zhihu_->succeeding = {u"a2"_qs};
    start({runZhihuRecord(u"z1"_qs, u"a1"_qs), runZhihuRecord(u"z2"_qs, u"a2"_qs)});
    press("J");
    ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kMarkDocumentPath, 1));
    // Gives a run that did not wait for the mark time to show success wrongly; the expectation
    // after it would otherwise pass just by being early.
    pause();
    EXPECT_FALSE(bloc_->state().publishSuccess) << "the mark is awaited";
    ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kUpdateJobPath, 1));
    markReply->push(ok(nullptr).dump());
    markReply->close();
    // The job's reply has not come yet: the run did not wait for it.
    ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().publishSuccess; }));

    // publish_data is JSON written into a string, so the entries have to match character by
    // character, including field order and 100.0.
    const std::string entry1 =
        R"({"status":"failed","platform":"zhihu","platform_avatar":"https://avatar.example/a1","platform_username":"作者a1","progress":100.0,"error_code":3,"response":"engine says no"})";
    const std::string entry2 =
        R"({"status":"success","platform":"zhihu","platform_avatar":"https://avatar.example/a2","platform_username":"作者a2","progress":100.0,"error_code":0,"response":""})";
    // zhihu_view_id holds the first record, zhihu_view_ids both. Platforms without records send an
    // empty list and no single id.
    const Json expected = Json{{"id", "J"},
                               {"status", "complete"},
                               {"publish_data", "{\"a1\":" + entry1 + ",\"a2\":" + entry2 + "}"},
                               {"zhihu_view_id", "z1"},
                               {"zhihu_view_ids", Json::array({"z1", "z2"})},
                               {"xhs_view_ids", Json::array()},
                               {"toutiao_view_ids", Json::array()},
                               {"shipinhao_view_ids", Json::array()},
                               {"douyin_view_ids", Json::array()},
                               {"kuaishou_view_ids", Json::array()},
                               {"bjh_view_ids", Json::array()}};
    EXPECT_EQ(server_.requestsTo(PublishIIBloc::kUpdateJobPath)[0].json().dump(), expected.dump());
    // Answers the report after all, so that the request still open can end before the fixture
    // goes.
    jobReply->push(ok(nullptr).dump());
    jobReply->close();
}

// The press pins the document and its records. While the upload is held, doc2 is chosen or z1 is
// edited: in the first case z1 goes out with the pinned title, in the second with the edited one,
// because the document is still the shown one. Mark and report must name doc1 both times.
TEST_F(PublishRunTest, ARunPublishesThePressedDocumentWhateverHappensWhileItsLocalEditsGoUp)
{
    struct Case {
        const char* name;
        // While the upload waits: another document is chosen, or the pressed
        // record's edit lands.
        bool chooseAnother;
        const char* publishedTitle;
    };
    const Case cases[] = {
        {"another document chosen: the pressed one's records as pinned", true, "标题"},
        {"the pressed record edited: as the state holds it now", false, "新的标题"},
    };
    // doc2 has its own record z-b on account b1, so publishing from the wrong document would be
    // visible in received.
    server_.replyJson("POST", PublishIIBloc::kViewDataPath,
                      ok(Json{{"zhihu_views", Json::array({runZhihuRecord(u"z-b"_qs, u"b1"_qs).toJson()})}}));
    server_.replyJson("POST", "/api/v1/update-zhihu-view",
                      ok(runZhihuRecord(u"z1"_qs, u"a1"_qs, QStringLiteral("新的标题")).toJson()));
    // b1 succeeds as well, so a run that took z-b by mistake would also end and be caught by the
    // checks, instead of hanging until the wait gives up.
    zhihu_->succeeding = {u"a1"_qs, u"b1"_qs};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The local edit's upload waits for the gate; the mark, on the same path, does not.
        auto gate = std::make_shared<test::ReplyGate>();
        // Holds a body without "status", which is the upload, and lets the mark pass. Holding both
        // would need a second gate.
        server_.handle("POST", PublishIIBloc::kMarkDocumentPath, [gate](const test::RecordedRequest& request) {
            if (!request.json().contains("status"))
                gate->wait();
            return test::Reply::json(Json{{"code", 0}, {"data", nullptr}, {"msg", ""}});
        });
        server_.clearRequests();
        zhihu_->received.clear();
        subscription_.cancel();
        // Each round needs a new waiting edit, since the upload of the round before has been
        // answered.
        storeLocalEdit();
        start({runZhihuRecord(u"z1"_qs, u"a1"_qs)});
        // A record of a platform the user has no account on: not published,
        // yet listed in the job's report.
        PublishIIState withUnbound = bloc_->state();
        ViewToutiaoEntity unbound;
        unbound.id = QStringLiteral("t1");
        withUnbound.toutiaoViews.insert(unbound.id, unbound);
        bloc_->emit(withUnbound);
        press("J");
        // The run now stands between the press and the reading of the records, which is the moment
        // both cases aim at.
        ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kMarkDocumentPath, 1)) << "the upload waits";
        if (c.chooseAnother) {
            bloc_->add(PublishIIEventSelectView{viewOf("doc2")});
            // The switch is complete before the gate opens, so the state holds doc2's records when
            // the run goes on.
            ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().selectView->id == u"doc2"_qs; }));
        } else {
            // A copy, because the edit changes the record in the state while the event is handled.
            const ViewZhihuEntity pressed = *bloc_->state().zhihuViews.find(u"z1"_qs);
            bloc_->add(PublishIIEventUpdateViewGeneric{PublishRecord(pressed), {{u"name"_qs, Json("新的标题")}}});
            ASSERT_TRUE(test::pumpUntil(
                [&] { return bloc_->state().zhihuViews.find(u"z1"_qs)->name == u"新的标题"_qs; }));
        }
        gate->open();
        ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().publishSuccess; }))
            << toString(bloc_->state()).toStdString();
        settle();

        ASSERT_EQ(zhihu_->received.size(), 1);
        // z1 and not z-b: the record comes from the document that was pressed.
        EXPECT_EQ(zhihu_->received[0].id(), u"z1"_qs);
        EXPECT_EQ(zhihu_->received[0].as<ViewZhihuEntity>()->name, QString::fromUtf8(c.publishedTitle));
        const std::vector<test::RecordedRequest> marks = markRequests();
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].json()["view_id"], "doc1");
        ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kUpdateJobPath, 1));
        const Json report = server_.requestsTo(PublishIIBloc::kUpdateJobPath)[0].json();
        EXPECT_EQ(report["zhihu_view_ids"], Json::array({"z1"}));
        // t1 was not given to an engine but belongs to the pressed document, so the report lists
        // it in both the single and the plural field.
        EXPECT_EQ(report["toutiao_view_id"], "t1");
        EXPECT_EQ(report["toutiao_view_ids"], Json::array({"t1"}));
        // Goes through the requests of the round: doc2 may appear in the read caused by choosing
        // it, but in no write.
        for (const test::RecordedRequest& request : server_.requests()) {
            if (request.json().is_object() && request.json().value("view_id", std::string()) == "doc2") {
                EXPECT_EQ(request.path, PublishIIBloc::kViewDataPath) << "doc2 is only read";
            }
        }
        // The state shows what the run publishes.
        const PublishIIState& end = bloc_->state();
        ASSERT_TRUE(end.selectView);
        // After the switch to doc2 the run has brought the state back to doc1 with its records, so
        // the progress shown belongs to the document shown.
        EXPECT_EQ(end.selectView->id, u"doc1"_qs);
        EXPECT_EQ(end.zhihuViews.keys(), std::vector<QString>{u"z1"_qs});
        EXPECT_EQ(end.toutiaoViews.keys(), std::vector<QString>{u"t1"_qs});
        EXPECT_EQ(end.publishCallbackData.keys(), std::vector<QString>{u"a1"_qs});
    }
}

// A run can complete without publishing anything. The job is then reported as "complete" with the
// failures in publish_data, but the mark is left out, as it would call a draft published.
TEST_F(PublishRunTest, ARunInWhichNoAccountSucceededReportsTheJobButMarksNothingPublished)
{
    start({runZhihuRecord(u"z1"_qs, u"a1"_qs), runZhihuRecord(u"z2"_qs, u"a2"_qs)});
    // publishSuccess never becomes true in such a run, so the end has to be recognized by
    // runPublishedNothing.
    publishUntil([](const PublishIIState& s) { return runPublishedNothing(s); });
    ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kUpdateJobPath, 1));
    const Json report = server_.requestsTo(PublishIIBloc::kUpdateJobPath)[0].json();
    EXPECT_EQ(report["status"], "complete");
    EXPECT_NE(report["publish_data"].get<std::string>().find("engine says no"), std::string::npos);
    settle();
    EXPECT_TRUE(markRequests().empty()) << "the document stays a draft";
    EXPECT_FALSE(bloc_->state().publishSuccess);
    // One line per failed account, made of the username and the engine's response.
    EXPECT_EQ(publishFailureTexts(bloc_->state().publishCallbackData),
              (QStringList{u"作者a1：engine says no"_qs, u"作者a2：engine says no"_qs}));
}

// Three ways for a run to end before the checks: no document, a refused read, no records. Each
// leaves two states, locked and then unlocked with validatePass false. The reason goes to the log,
// not into validateErrors.
TEST_F(PublishRunTest, RunErrorsUnlockFailTheCheckLogAndReportNothing)
{
    struct Case {
        const char* what;
        bool selected;
        Json documentReply;
        bool withRecord;
        const char* logged;
    };
    const Case cases[] = {
        {"no selected document", false, ok(viewJson("doc1")), true, "没有选中的文档"},
        {"the document cannot be read", true, refused("没有这个文档"), true, "读取文档失败: 没有这个文档"},
        {"no records to publish", true, ok(viewJson("doc1")), false, "没有要发布的账号"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.replyJson("POST", PublishIIBloc::kDocumentPath, c.documentReply);
        subscription_.cancel();
        states_.clear();
        logs_.clear();
        // validatePass starts as true, so the false expected at the end must come from the run.
        start(c.withRecord ? QList<ViewZhihuEntity>{runZhihuRecord(u"z1"_qs, u"a1"_qs)} : QList<ViewZhihuEntity>{}, true);
        if (!c.selected) {
            // start() always sets doc1, so the selection is taken away by a further emit.
            PublishIIState unselected = bloc_->state();
            unselected.selectView = Nullable<ViewEntity>();
            bloc_->emit(unselected);
        }
        // The listener has also recorded the state without a selection; emptied again so that the
        // count of two covers the run alone.
        states_.clear();
        publishUntil([](const PublishIIState& s) { return !s.isLocked && !s.validatePass; });

        ASSERT_EQ(states_.size(), 2);
        EXPECT_TRUE(states_[0].isLocked);
        EXPECT_FALSE(states_[1].isLocked);
        EXPECT_FALSE(states_[1].validatePass);
        EXPECT_FALSE(states_[1].isPublishing);
        // Errors of the run are not failures of a record, so no record id is blamed.
        EXPECT_TRUE(states_[1].validateErrors.isEmpty());
        EXPECT_TRUE(test::stripAnsi(logs_.lines(1)).contains(QString::fromUtf8(c.logged)))
            << test::stripAnsi(logs_.lines()).join(u'\n').toStdString();
        EXPECT_EQ(server_.requestCount(PublishIIBloc::kUpdateJobPath), 0u);
        EXPECT_TRUE(markRequests().empty());
        EXPECT_TRUE(zhihu_->received.isEmpty());
    }
}

// A record without account data is stopped by the login check and reported under its id. It must
// not get as far as the engine, which would return without a report.
TEST_F(PublishRunTest, ARecordWhoseAccountHasNoPlatformEntryStopsAtItsLoginCheck)
{
    ViewZhihuEntity record = runZhihuRecord(u"z1"_qs, u"a1"_qs);
    start({record});
    PublishIIState withoutEntity = bloc_->state();
    // Removed after start() and not before, because start() reads the entity to fill the account
    // list.
    withoutEntity.zhihuViews.find(u"z1"_qs)->viewZhihuCookies->first().platformEntity = Nullable<PlatformEntity>();
    bloc_->emit(withoutEntity);
    states_.clear();
    publishUntil([](const PublishIIState& s) { return !s.isLocked; });

    ASSERT_TRUE(bloc_->state().validateErrors.find(u"z1"_qs));
    EXPECT_TRUE(bloc_->state().validateErrors.find(u"z1"_qs)->contains(u"login_status_error"_qs));
    EXPECT_FALSE(bloc_->state().isPublishing);
    EXPECT_EQ(server_.requestCount(PublishIIBloc::kUpdateJobPath), 0u);
    EXPECT_TRUE(markRequests().empty());
}

// One run at a time, from the press to its end. J2 comes during the checks and J3 while the engine
// waits; neither is queued, so J1 is the only job reported. J4, pressed after the end, runs.
TEST_F(PublishRunTest, APressWhileARunGoesOnIsIgnoredUntilItHasEnded)
{
    zhihu_->waitMs = 1000;
    zhihu_->succeeding = {u"a1"_qs};
    start({runZhihuRecord(u"z1"_qs, u"a1"_qs)});
    press("J1");
    // A press during the checks and one during publishing.
    press("J2");
    ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().isPublishing; }));
    pause();
    // The lock is already released while publishing goes on, so isLocked alone cannot be what
    // keeps J3 out.
    EXPECT_FALSE(bloc_->state().isLocked);
    press("J3");
    pause();
    // A run reads the document once, so the number of reads tells how many runs were started.
    EXPECT_EQ(server_.requestCount(PublishIIBloc::kDocumentPath), 1u);

    clock_->advance(1000);
    ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().publishSuccess; }));
    // The run counts as ended when its handler has, not when success shows; a press in between
    // could still be ignored.
    settle();
    // The report goes on its own beside the mark, so it may reach the server after it.
    ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kUpdateJobPath, 1));
    ASSERT_EQ(server_.requestCount(PublishIIBloc::kUpdateJobPath), 1u);
    EXPECT_EQ(server_.requestsTo(PublishIIBloc::kUpdateJobPath)[0].json()["id"], "J1");
    EXPECT_EQ(zhihu_->received.size(), 1);

    // Once it has ended, the next press runs again.
    press("J4");
    ASSERT_TRUE(test::pumpUntil([&] { return server_.requestCount(PublishIIBloc::kDocumentPath) == 2; }));
    // The engine has to be waiting on the clock before it is advanced. An advance made earlier
    // would be lost to a delay that starts after it.
    ASSERT_TRUE(test::pumpUntil([&] { return zhihu_->received.size() == 2; }));
    clock_->advance(1000);
    ASSERT_TRUE(test::pumpUntil([&] { return server_.requestCount(PublishIIBloc::kUpdateJobPath) == 2; }));
}

// Once the platforms have been reached, the outcome must be recorded even if the bloc is closed.
// The report and the mark are still sent, while no further state is emitted.
TEST_F(PublishRunTest, ARunThatReachedThePlatformsReportsAndMarksAfterItsPageWent)
{
    zhihu_->waitMs = 1000;
    zhihu_->succeeding = {u"a1"_qs};
    start({runZhihuRecord(u"z1"_qs, u"a1"_qs), runZhihuRecord(u"z2"_qs, u"a2"_qs)});
    press("J");
    // Both engine calls are under way and waiting, so closing falls into the middle of publishing.
    ASSERT_TRUE(test::pumpUntil([&] { return zhihu_->received.size() == 2; }));
    // The page goes while the platforms publish.
    bloc_->close();
    // Taken after close(), so a state added by the rest of the run would change the size.
    const int statesAtClose = states_.size();
    clock_->advance(1000);

    ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kUpdateJobPath, 1));
    ASSERT_TRUE(test::pumpUntil([&] { return markRequests().size() == 1; }));
    settle();
    const Json report = server_.requestsTo(PublishIIBloc::kUpdateJobPath)[0].json();
    EXPECT_EQ(report["id"], "J");
    EXPECT_EQ(report["status"], "complete");
    EXPECT_EQ(report["zhihu_view_ids"], Json::array({"z1", "z2"}));
    const Json progress = parseJsonText(report["publish_data"].get<std::string>());
    // Progress goes on being collected after the close: both final results arrive later and are
    // still in the report.
    EXPECT_EQ(progress["a1"]["status"], "success");
    EXPECT_EQ(progress["a2"]["status"], "failed");
    EXPECT_EQ(markRequests()[0].json().dump(), (Json{{"view_id", "doc1"}, {"status", "published"}}).dump());
    // The late requests carry the same authorization as the read made at the start of the run.
    EXPECT_EQ(server_.requestsTo(PublishIIBloc::kUpdateJobPath)[0].header("Authorization"),
              server_.requestsTo(PublishIIBloc::kDocumentPath)[0].header("Authorization"));
    // What the page would show is not made.
    EXPECT_EQ(states_.size(), statesAtClose);
    EXPECT_FALSE(bloc_->state().publishSuccess);
}

// The report and the mark belong to the sign-in the run began with. Comparing users is not enough:
// in the third case the uuid is the same and only the token differs, and still nothing may be
// written.
TEST_F(PublishRunTest, ARunWritesNothingOnceItsSignInNoLongerHolds)
{
    struct Case {
        const char* name;
        Json stored;
    };
    const Case cases[] = {
        {"signed out", nullptr},
        {"someone else signed in", Json{{"uuid", "u-other"}, {"username", "别人"}, {"token", "tok-other"}}},
        {"the same user signed in again", Json{{"uuid", "u-workspace"}, {"username", "作者"}, {"token", "tok-again"}}},
    };
    zhihu_->waitMs = 1000;
    zhihu_->succeeding = {u"a1"_qs};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the original sign-in back, since the round before has replaced or removed it.
        storeUser(Json{{"uuid", "u-workspace"}, {"username", "作者"}, {"token", "tok-workspace"}});
        server_.clearRequests();
        logs_.clear();
        zhihu_->received.clear();
        subscription_.cancel();
        start({runZhihuRecord(u"z1"_qs, u"a1"_qs)});
        press("J");
        ASSERT_TRUE(test::pumpUntil([&] { return zhihu_->received.size() == 1; }));
        // Changed while the engine waits, so the run finds out only when it is about to report.
        storeUser(c.stored);
        clock_->advance(1000);
        // Waits for both log lines, one for the job not reported and one for the document not
        // marked. Counting zero requests without them could pass simply because the run was not
        // finished.
        ASSERT_TRUE(test::pumpUntil([&] {
            const QString lines = test::stripAnsi(logs_.lines(1)).join(u'\n');
            return lines.contains(u"发布任务未上报"_qs) && lines.contains(u"文档未标记为已发布"_qs);
        })) << test::stripAnsi(logs_.lines()).join(u'\n').toStdString();
        settle();
        EXPECT_EQ(server_.requestCount(PublishIIBloc::kUpdateJobPath), 0u);
        EXPECT_TRUE(markRequests().empty());
        // Without the mark there is no success, although a1 itself took the document.
        EXPECT_FALSE(bloc_->state().publishSuccess);
    }
}

// After the engines have started, an edit goes to the state and the server but not into the
// running publish. The engine keeps "标题", the state ends with the new title, and the progress
// entry still reaches 100.
TEST_F(PublishRunTest, FormEditsDuringARunChangeTheStateNotTheRunningPublishers)
{
    zhihu_->waitMs = 1000;
    zhihu_->succeeding = {u"a1"_qs};
    start({runZhihuRecord(u"z1"_qs, u"a1"_qs)});
    press("J");
    ASSERT_TRUE(test::pumpUntil([&] { return zhihu_->received.size() == 1; }));

    ViewZhihuEntity edited = runZhihuRecord(u"z1"_qs, u"a1"_qs, QStringLiteral("新的标题"));
    server_.replyJson("POST", "/api/v1/update-zhihu-view", ok(edited.toJson()));
    // A copy of the record as the form would hold it; the event carries it together with the
    // changed fields.
    const ViewZhihuEntity current = *bloc_->state().zhihuViews.find(u"z1"_qs);
    PublishIIEventUpdateViewGeneric edit{PublishRecord(current), {}};
    edit.data.insert(u"name"_qs, Json("新的标题"));
    bloc_->add(edit);
    ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().zhihuViews.find(u"z1"_qs)->name == u"新的标题"_qs; }));
    // The edit's reply replaces the record in the state and must leave the flags of the run as
    // they are.
    EXPECT_TRUE(bloc_->state().isPublishing);
    EXPECT_FALSE(bloc_->state().publishSuccess);

    clock_->advance(1000);
    ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().publishSuccess; }));
    ASSERT_EQ(zhihu_->received.size(), 1);
    // The engine received its record by value before the edit, so the old title shows that the
    // running publish was not touched.
    EXPECT_EQ(zhihu_->received[0].as<ViewZhihuEntity>()->name, u"标题"_qs);
    const PublishIIState& end = bloc_->state();
    // The end of the run must not write its pinned record back over the edit made meanwhile.
    EXPECT_EQ(end.zhihuViews.find(u"z1"_qs)->name, u"新的标题"_qs);
    EXPECT_EQ((*end.publishCallbackData.find(u"a1"_qs))["progress"], 100.0);
}

} // namespace
} // namespace mofan
