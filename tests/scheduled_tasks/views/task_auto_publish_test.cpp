// A due task that publishes, carried by the real runner, controller and
// hand-off through the publish page's own auto-publishing work area over the
// loopback server: the imported article is opened, its task's accounts are
// chosen, the job is made, the run goes through the platforms' engines, and
// their failure ("not available in this version") completes the task with
// "success": false, shown as partly done.
#include "scheduled_tasks/views/task_execution_test_env.h"

#include "core/database/database_manager.h"
#include "accounts/models/platform_entity.h"
#include "publishers/publish_engine_table.h"
#include "publishing/models/view_zhihu_entity.h"
#include "publishing/services/publish_engine.h"
#include "publishing/services/publish_job_api.h"
#include "publishing/services/publish_validation_fixtures.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/publish_coordinator.h"
#include "publishing/views/publish_result_view.h"
#include "publishing/views/publish_work_area.h"
#include "scheduled_tasks/views/task_publish_step_view.h"
#include "support/udp_log_listener.h"
#include "workspace/services/document_service.h"

#include <atomic>

using namespace mofan;
using namespace mofan::test;

namespace {

// The user name is built from the id, "作者acc-1" for "acc-1", which lets the records below name the
// same account without a shared table.
PlatformEntity autoPublishAccount(const char* id)
{
    PlatformEntity account;
    account.id = QString::fromLatin1(id);
    account.platform = QStringLiteral("zhihu");
    account.platformUsername = QStringLiteral("作者") + account.id;
    return account;
}

// One saved Zhihu record bound to one account. The cookie repeats the account's user name and
// carries the whole account, both derived from the same accountId so that they agree. The topics
// are a JSON array kept as a string.
Json autoPublishRecord(const char* id, const char* accountId)
{
    ViewZhihuEntity record;
    record.id = QString::fromLatin1(id);
    record.name = QStringLiteral("标题");
    record.bindTopics = QStringLiteral("[\"a\"]");
    ViewZhihuCookieEntity cookie;
    cookie.platform = QStringLiteral("zhihu");
    cookie.platformUsername = QStringLiteral("作者") + QString::fromLatin1(accountId);
    cookie.platformEntity = autoPublishAccount(accountId);
    record.viewZhihuCookies = QList<ViewZhihuCookieEntity>{cookie};
    return record.toJson();
}

// The smallest article used here: a page with one paragraph, its text held in a delta insert. It
// is returned as a string because the server sends a view's content that way.
std::string autoPublishDocument()
{
    Json paragraph = Json::object();
    paragraph["type"] = "paragraph";
    paragraph["data"]["delta"] = Json::array({Json{{"insert", "自动发布的正文有足够多的文字"}}});
    Json page = Json::object();
    page["type"] = "page";
    page["children"] = Json::array({paragraph});
    return Json{{"document", page}}.dump();
}

// Adds to the execution environment what the publish page needs: database, documents, engines, and
// server answers for each call from creating the article to reporting the job. The handlers must
// be in place before the host starts, so they are all set up here.
class TaskAutoPublishTest : public TaskExecutionTestEnv {
protected:
    void SetUp() override
    {
        TaskExecutionTestEnv::SetUp();
        // Both factories hand out the one manager_ of the environment, which the run's holder
        // below uses too, so all of them see the same data.
        registry_->registerFactory<DatabaseManager>([this] { return manager_; });
        registry_->registerFactory<DocumentService>([this] { return std::make_shared<DocumentService>(manager_); });
        registry_->registerSingleton<PublishEngines>(platformPublishEngines());
        // The publish page's own work area; the run's holder as the app makes
        // it, but with a login check that answers "logged in" (the platforms'
        // sites are not reachable from a test).
        plugins_.publishArea = publishPageTaskArea(*registry_);
        // Called when a run needs its holder. Passing clock_ puts the run's waits on the fake
        // clock, where the test can end them without real time passing.
        plugins_.publishBloc = [this] {
            PublishRunServices run;
            run.validation = validationServices(LoginAnswer::loggedIn);
            run.engines = registry_->get<PublishEngines>();
            run.clock = clock_;
            return initPublishIIBloc(manager_, run);
        };
        // Echoes title and content of the import under the fixed id 301, the id the test later
        // looks for in the work area and in the result view.
        server_.handle("POST", kCreateView, [](const RecordedRequest& request) {
            Json view = serverView("301", request.json()["title"].get<std::string>());
            view["content"] = request.json()["content"];
            return Reply::json(ok(view));
        });
        // Opening a view gives the document from above whatever was imported, under the id that
        // was asked for.
        server_.handle("POST", WorkspaceViewApi::kViewPath, [](const RecordedRequest& request) {
            Json view = serverView(request.json()["view_id"].get<std::string>(), "标题t1");
            view["content"] = autoPublishDocument();
            return Reply::json(ok(view));
        });
        server_.replyJson("POST", kAddMedia, ok(Json::array()));
        server_.replyJson("POST", kUpdateView, ok(nullptr));
        server_.replyJson("POST", PublishIIBloc::kUserPlatformsPath,
                          ok(Json::array({autoPublishAccount("acc-1").toJson(), autoPublishAccount("acc-2").toJson()})));
        // Offers a record for each account, so the run has to bring both accounts together itself.
        server_.replyJson("POST", PublishIIBloc::kViewDataPath,
                          ok(Json{{"zhihu_views",
                                   Json::array({autoPublishRecord("z1", "acc-1"), autoPublishRecord("z2", "acc-2")})}}));
        server_.replyJson("POST", "/api/v1/create-zhihu-view", ok(nullptr));
        server_.replyJson("POST", PublishJobApi::kCreatePath,
                          ok(Json{{"id", "job-9"}, {"status", "pending"}, {"zhihu_view_id", "z1"}}));
        server_.replyJson("POST", PublishIIBloc::kUpdateJobPath, ok(nullptr));
    }
    // Null as long as the hand-off shows another kind of view, which is why the waits below test
    // the pointer before using it.
    TaskPublishStepView* publishStep() const { return qobject_cast<TaskPublishStepView*>(handoff()->shownView()); }

    // A member, so it already exists when the run starts and can catch the line the test waits
    // for.
    UdpLogListener logs_;
};

TEST_F(TaskAutoPublishTest, ADueTaskPublishesItsArticleThroughTheWorkAreaAndReportsARunThatPublishedNothing)
{
    // Due at 09:00, half an hour before the environment's start time, so it runs as soon as the
    // host is up.
    Json task = todayTask("t1", "09:00");
    task["shouldPublish"] = true;
    task["targetAccountIds"] = Json::array({"acc-1", "acc-2"});
    serverTasks_->put(task);
    auto controller = startHost();
    runUntilCreating(controller);
    // Plays the part of the creation step by reporting finished content, which moves the task on
    // to publishing.
    creation_->latest.created("t1", Json{{"status", "success"}, {"content", "正文"}}, std::nullopt);
    ASSERT_TRUE(pumpUntil([&] { return publishStep() && publishStep()->articleCreated(); }));

    auto* area = qobject_cast<PublishWorkArea*>(publishStep()->workArea());
    ASSERT_TRUE(area) << "the publish page's own work area";
    // The coordinator appears only after the article has been opened, so the checks on the view id
    // have to wait for it.
    ASSERT_TRUE(pumpUntil([&] { return area->coordinator() != nullptr; })) << "the article opened";
    EXPECT_EQ(area->viewId(), "301");
    EXPECT_FALSE(area->appearance().isRightPanelExpanded) << "shown for the task's accounts";
    ASSERT_TRUE(pumpUntil([&] {
        return server_.requestCount(PublishJobApi::kCreatePath) == 1
               && server_.requestCount("/api/v1/create-zhihu-view") == 1;
    }));
    // Both target accounts go out in a single record rather than one record each, in the order the
    // task lists them.
    EXPECT_EQ(server_.requestsTo("/api/v1/create-zhihu-view").front().json()["cookie_ids"],
              Json::array({"acc-1", "acc-2"}));
    // The job is logged just before the 3 s wait begins.
    ASSERT_TRUE(pumpUntil([&] { return logs_.lines(1).join(u'\n').contains(QStringLiteral(", 睡眠等待 3 秒")); }));
    (void)pumpUntil([] { return false; }, 50);
    // The view may be deleted while events are pumped. QPointer then turns null and the wait below
    // fails cleanly instead of reading a dead object.
    const QPointer<TaskPublishStepView> step = publishStep();
    // This must come after the wait has begun. A timer set after the jump would count its 3
    // seconds from the new time and not fire.
    clock_->advance(3000);

    ASSERT_TRUE(pumpUntil([&] { return step && step->statusText() == "没有账号发布成功，文档未发布"; }));
    ASSERT_TRUE(step->publishingView()) << "the result view while publishing";
    auto* result = qobject_cast<PublishResultView*>(step->publishingView());
    // The publishing view may be the result view itself or a widget around it, so both are tried.
    if (!result)
        result = step->publishingView()->findChild<PublishResultView*>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->document().id, "301");

    // The task ends as completed although nothing was published; the failure is told only in the
    // result it carries.
    ASSERT_TRUE(pumpUntil([&] { return serverTasks_->statusOf("t1") == "completed"; }));
    // The last status sent for the task is the one with the outcome. The reference taken from it
    // below is valid only while this copy lives.
    const Json body = statusBodiesOf("t1").back();
    EXPECT_EQ(body["executionResult"]["task_id"], "t1");
    const Json& outcome = body["executionResult"]["result"];
    // No account took the article: it was not published, and each account
    // says why.
    EXPECT_EQ(outcome["published"], false);
    EXPECT_EQ(outcome["success"], false);
    // Checked before the loop, which would pass without a single comparison on an empty list.
    ASSERT_EQ(outcome["platforms"].size(), 2u) << outcome.dump();
    for (const Json& text : outcome["platforms"])
        EXPECT_NE(text.get<std::string>().find(publishingUnavailableText(QStringLiteral("zhihu")).toStdString()),
                  std::string::npos)
            << outcome.dump();

    // The run reached the engines, which said why they could not publish; the
    // job report may follow the task's result.
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(PublishIIBloc::kUpdateJobPath) >= 1; }));
    // The wait above accepts one or more reports; this makes sure that the run sent exactly one.
    ASSERT_EQ(server_.requestCount(PublishIIBloc::kUpdateJobPath), 1u);
    const std::string report = server_.requestsTo(PublishIIBloc::kUpdateJobPath).front().json().dump();
    // The report is searched as text, so the check does not depend on where in it the status and
    // the reason stand.
    EXPECT_NE(report.find("failed"), std::string::npos) << report;
    EXPECT_NE(report.find(publishingUnavailableText(QStringLiteral("zhihu")).toStdString()), std::string::npos)
        << report;
}

} // namespace
