// PublishIIBloc making the publish records of the chosen accounts and saving
// form edits, against the loopback server and the user's real database, and
// what the user hears when the server refuses either.
#include "publishing/state/publish_ii_bloc.h"

#include "core/config/asset_path.h"
#include "core/logging/log.h"
#include "core/state/bloc_observer.h"
#include "kit/i18n/localization.h"
#include "publishing/conversion/plain_text_converters.h"
#include "support/console_capture.h"
#include "support/recording_toast_presenter.h"
#include "support/reply_gate.h"
#include "support/udp_log_listener.h"
#include "workspace/workspace_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace mofan {
namespace {

// Runs two kinds of event through the bloc: a choice of accounts and an edit of one record. A
// choice uploads waiting documents, reads the selected document, sends the platforms' creations
// and then refreshes the records from the server. An edit sends the changed keys, and the reply
// replaces that record in the state. The fixture selects doc1 and sets default replies for reading
// the document and the records, which tests replace where they need others. Tests mostly wait for
// a request or a state change first and then settle, so late handlers are counted too.
class RecordChangesTest : public test::WorkspaceTestEnv {
protected:
    void SetUp() override
    {
        WorkspaceTestEnv::SetUp();
        bloc_ = initPublishIIBloc(manager_);
        PublishIIState start;
        ViewEntity view;
        view.id = QStringLiteral("doc1");
        view.viewType = QStringLiteral("article");
        start.selectView = view;
        // Without a selected view a choice of accounts sends no request at all, so the tests start
        // from doc1, whose id is the view_id checked in the requests.
        bloc_->emit(start);
        server_.replyJson("POST", PublishIIBloc::kDocumentPath,
                          ok(viewJson("doc1", "3", documentJson("正文内容"))));
        server_.replyJson("POST", PublishIIBloc::kViewDataPath, ok(Json::object()));
    }
    void TearDown() override { bloc_->close(); }

    // The error toasts and the console from now on, with the platforms' Chinese names.
    void hearRefusals()
    {
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
        registry_->registerSingleton<ToastPresenter>(toasts_);
        console_.emplace();
    }
    // Gives false until hearRefusals() has started the capture. The texts are joined, so part of a
    // line is enough to match.
    bool consoleSays(const QString& text) const { return console_ && console_->texts().join(u'\n').contains(text); }

    static std::string changesDocumentText() { return documentJson("正文内容"); }
    std::size_t viewDataRequests() const { return server_.requestsTo(PublishIIBloc::kViewDataPath).size(); }
    // Until every handler has ended: each keeps the bloc alive while it runs.
    void settle() { ASSERT_TRUE(test::pumpUntil([&] { return bloc_.use_count() == 1; })); }

    test::UdpLogListener logs_;
    std::shared_ptr<test::RecordingToastPresenter> toasts_ = std::make_shared<test::RecordingToastPresenter>();
    std::optional<test::ConsoleCapture> console_;
    std::shared_ptr<PublishIIBloc> bloc_;
};

TEST_F(RecordChangesTest, ChosenAccountsSyncTheDocumentsThenCreateEachPlatformsRecordsThenRefreshOnce)
{
    // A locally edited document waits for upload.
    {
        DocumentEntityColumns row;
        row.id = QStringLiteral("local");
        row.version = QStringLiteral("1");
        row.doc = QString::fromStdString(documentJson("本地"));
        row.name = QStringLiteral("本地");
        row.syncRemote = 1;
        (void)test::runTask(DocumentEntityDao(*database_).upsertDocumentRow(row));
    }
    server_.replyJson("POST", kUpdate, ok(nullptr));
    server_.replyJson("POST", "/api/v1/create-bjh-view", ok(nullptr));
    server_.replyJson("POST", "/api/v1/create-xhs-view", ok(nullptr));
    // Douyin answers only once all three creations were sent.
    auto douyinReply = server_.openStream("POST", "/api/v1/create-douyin-view", "application/json");

    PublishIIEventUpdateSelectedAccounts chosen;
    chosen.selectedAccounts.insert(QStringLiteral("baijiahao"), {QStringLiteral("a1"), QStringLiteral("a2")});
    // No creation is awaited for weibo: four platforms are chosen, and the three others are the
    // ones counted below.
    chosen.selectedAccounts.insert(QStringLiteral("weibo"), {QStringLiteral("w1")});
    chosen.selectedAccounts.insert(QStringLiteral("douyin"), {QStringLiteral("a3")});
    chosen.selectedAccounts.insert(QStringLiteral("xiaohongshu"), {QStringLiteral("a4")});
    bloc_->add(chosen);
    ASSERT_TRUE(test::pumpUntil([&] {
        return server_.requestCount("/api/v1/create-bjh-view") == 1 && server_.requestCount("/api/v1/create-xhs-view") == 1
               && server_.requestCount("/api/v1/create-douyin-view") == 1;
    }));
    // The handler waits for douyin, so only a pause can give an early refresh room.
    (void)test::pumpUntil([] { return false; }, 50);
    EXPECT_EQ(viewDataRequests(), 0u) << "the refresh waits for every creation";
    // The pushed text is the whole reply body, and closing the stream ends it, which lets the
    // handler go on to the refresh.
    douyinReply->push(ok(nullptr).dump());
    douyinReply->close();
    ASSERT_TRUE(test::pumpUntil([&] { return viewDataRequests() == 1; }));
    settle();
    // Counted again after the handlers have ended, since a second refresh could come after the
    // first was seen.
    EXPECT_EQ(viewDataRequests(), 1u);

    std::vector<std::string> order;
    for (const test::RecordedRequest& request : server_.requests())
        order.push_back(request.path);
    // Gives the first position of a path. A path that was not requested gets order.size(), so a
    // missing upload or document request fails the comparisons below instead of passing.
    const auto at = [&order](const std::string& path) { return std::find(order.begin(), order.end(), path) - order.begin(); };
    EXPECT_LT(at(kUpdate), at(PublishIIBloc::kDocumentPath));
    EXPECT_LT(at(PublishIIBloc::kDocumentPath), at("/api/v1/create-bjh-view"));
    EXPECT_EQ(server_.requestsTo(PublishIIBloc::kDocumentPath)[0].json(), (Json{{"view_id", "doc1"}}));
    EXPECT_EQ(server_.requestsTo(PublishIIBloc::kViewDataPath)[0].json(), (Json{{"view_id", "doc1"}}));

    const auto content = QString::fromStdString(changesDocumentText());
    // Both texts come from the converters themselves, so the checks are about which text goes out
    // under which key: video_desc for douyin, publish_content for xiaohongshu.
    const QString description = test::runTask(videoDescriptionFromDocument(content, OutsideHeaders{}));
    const QString xhs = test::runTask(xhsContentFromDocument(content, OutsideHeaders{}));
    EXPECT_EQ(server_.requestsTo("/api/v1/create-bjh-view")[0].json().dump(),
              (Json{{"view_id", "doc1"}, {"cookie_ids", Json::array({"a1", "a2"})}}).dump());
    EXPECT_EQ(server_.requestsTo("/api/v1/create-douyin-view")[0].json().dump(),
              (Json{{"view_id", "doc1"}, {"video_desc", description.toStdString()}, {"cookie_ids", Json::array({"a3"})}}).dump());
    EXPECT_EQ(server_.requestsTo("/api/v1/create-xhs-view")[0].json().dump(),
              (Json{{"view_id", "doc1"}, {"publish_content", xhs.toStdString()}, {"cookie_ids", Json::array({"a4"})}}).dump());
    // Rules out that the douyin check passed by comparing two empty texts.
    EXPECT_FALSE(description.isEmpty());
}

TEST_F(RecordChangesTest, NoAccountsStillRefreshesAndAFailedCreationOnlyLeavesItsPlatformOut)
{
    bloc_->add(PublishIIEventUpdateSelectedAccounts{});
    ASSERT_TRUE(test::pumpUntil([&] { return viewDataRequests() == 1; }));
    EXPECT_EQ(server_.requestCount(PublishIIBloc::kDocumentPath), 1u);

    server_.replyJson("POST", "/api/v1/create-douyin-view", refused("账号失效"));
    server_.replyJson("POST", "/api/v1/create-bjh-view", ok(nullptr));
    // The refresh reply names only this record, so the state shows what the server lists, whatever
    // the creations answered.
    ViewBjhEntity created;
    created.id = QStringLiteral("b1");
    server_.replyJson("POST", PublishIIBloc::kViewDataPath, ok(Json{{"bjh_views", Json::array({created.toJson()})}}));
    PublishIIEventUpdateSelectedAccounts chosen;
    chosen.selectedAccounts.insert(QStringLiteral("douyin"), {QStringLiteral("a3")});
    chosen.selectedAccounts.insert(QStringLiteral("baijiahao"), {QStringLiteral("a1")});
    bloc_->add(chosen);
    // The second request to this path, as the empty choice above already made one.
    ASSERT_TRUE(test::pumpUntil([&] { return viewDataRequests() == 2; }));
    settle();
    EXPECT_EQ(bloc_->state().bjhViews.size(), 1u);
    EXPECT_TRUE(bloc_->state().douyinViews.isEmpty());
    const QString lines = logs_.lines(1).join(u'\n');
    // A refusal is no error: the error line is for what went wrong on our side.
    EXPECT_FALSE(lines.contains(QStringLiteral("创建待发布数据异常"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("【douyin:创建待发布数据被拒绝】账号失效"))) << lines.toStdString();
}

TEST_F(RecordChangesTest, ARefusedChoiceIsSaidWithTheServersReasonAndLoggedAndTheServersRecordsShow)
{
    hearRefusals();
    server_.replyJson("POST", kUpdate, ok(nullptr));
    server_.replyJson("POST", "/api/v1/create-zhihu-view", refused("标题含敏感词"));
    server_.replyJson("POST", "/api/v1/create-toutiao-view", ok(nullptr));
    server_.replyJson("POST", "/api/v1/create-bjh-view", refused("标题含敏感词"));
    server_.replyJson("POST", "/api/v1/create-xhs-view", refused("需要至少一张图片"));
    // The server keeps the Zhihu record it had and makes the Toutiao one.
    ViewZhihuEntity kept;
    kept.id = QStringLiteral("z-old");
    ViewToutiaoEntity made;
    made.id = QStringLiteral("t-new");
    server_.replyJson("POST", PublishIIBloc::kViewDataPath,
                      ok(Json{{"zhihu_views", Json::array({kept.toJson()})}, {"toutiao_views", Json::array({made.toJson()})}}));
    PublishIIEventUpdateSelectedAccounts chosen;
    chosen.selectedAccounts.insert(QStringLiteral("zhihu"), {QStringLiteral("z1"), QStringLiteral("z2")});
    chosen.selectedAccounts.insert(QStringLiteral("toutiao"), {QStringLiteral("t1")});
    // An empty list is a choice too: the creation is still sent, and its refusal appears in the
    // toast below.
    chosen.selectedAccounts.insert(QStringLiteral("baijiahao"), {});
    chosen.selectedAccounts.insert(QStringLiteral("xiaohongshu"), {QStringLiteral("x1")});
    bloc_->add(chosen);
    ASSERT_TRUE(test::pumpUntil([&] { return viewDataRequests() == 1; }));
    settle();
    // One toast; the platforms refused for one reason share its line.
    const QString said = QStringLiteral("知乎、百家号的账号选择未保存：标题含敏感词\n小红书的账号选择未保存：需要至少一张图片");
    // Platforms are grouped by reason and keep the order of the choice: zhihu and baijiahao share
    // the first line although toutiao stands between them, and toutiao, which was accepted, is not
    // named.
    EXPECT_EQ(toasts_->errors, QStringList{said});
    EXPECT_TRUE(consoleSays(QStringLiteral("│ 知乎、百家号的账号选择未保存：标题含敏感词")));
    EXPECT_EQ(bloc_->state().zhihuViews.keys(), std::vector<QString>{"z-old"}) << "the records the server holds";
    EXPECT_EQ(bloc_->state().toutiaoViews.keys(), std::vector<QString>{"t-new"});

    // A document the server does not give makes nothing and says so.
    server_.replyJson("POST", PublishIIBloc::kDocumentPath, refused("文档不存在"));
    // The same choice again, now with the document refused. The toast has no platform names, as
    // the failure comes before any creation.
    bloc_->add(chosen);
    ASSERT_TRUE(test::pumpUntil([&] { return toasts_->errors.size() == 2; }));
    EXPECT_EQ(toasts_->errors.last(), "账号选择未保存：读取文档失败: 文档不存在");
    EXPECT_TRUE(consoleSays(QStringLiteral("账号选择未保存：读取文档失败: 文档不存在")));
    settle();
    // Both counts stay at 1 from the first choice, so the second one stopped at the document and
    // did not refresh either.
    EXPECT_EQ(server_.requestCount("/api/v1/create-zhihu-view"), 1u);
    EXPECT_EQ(viewDataRequests(), 1u);
}

TEST_F(RecordChangesTest, WithoutADocumentNothingIsCreated)
{
    // Replaces the state from SetUp, which leaves selectView null.
    bloc_->emit(PublishIIState{});
    PublishIIEventUpdateSelectedAccounts chosen;
    chosen.selectedAccounts.insert(QStringLiteral("baijiahao"), {QStringLiteral("a1")});
    bloc_->add(chosen);
    settle();
    EXPECT_EQ(server_.requestCount(), 0u);
}

// Adds two records and opens the one at index 1, which is d2. The tests edit d1, so an update has
// to find its record by id and not by what is open. The state comes in by value and is returned
// with its other fields, such as the selected view, as they were.
PublishIIState changesWithDouyin(PublishIIState s)
{
    for (const char* id : {"d1", "d2"}) {
        ViewDouyinEntity record;
        record.id = QString::fromLatin1(id);
        s.douyinViews.insert(record.id, record);
    }
    s.openPlatform = QStringLiteral("douyin");
    s.openIndexPerPlatform = {{QStringLiteral("douyin"), 1}};
    return s;
}

TEST_F(RecordChangesTest, AnUpdateReplacesOnlyItsRecordAndAReplyOfAnUnlistedIdShowsNowhere)
{
    bloc_->emit(changesWithDouyin(bloc_->state()));
    const PublishIIState before = bloc_->state();
    ViewDouyinEntity edited = before.douyinViews.value(QStringLiteral("d1"));
    edited.name = QStringLiteral("新标题");
    server_.replyJson("POST", "/api/v1/update-douyin-view", ok(edited.toJson()));
    bloc_->add(PublishIIEventUpdateViewGeneric{PublishRecord(before.douyinViews.value(QStringLiteral("d1"))),
                                               {{QStringLiteral("name"), Json("新标题")}}});
    ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state() != before; }));
    PublishIIState expected = before;
    // The comparison covers the whole state, so d2, the open platform and its index have to stay
    // as they were.
    expected.douyinViews.insert(QStringLiteral("d1"), edited);
    EXPECT_EQ(bloc_->state(), expected);

    ViewDouyinEntity other;
    other.id = QStringLiteral("d9");
    server_.replyJson("POST", "/api/v1/update-douyin-view", ok(other.toJson()));
    // No keys are changed here, yet the request goes out; what matters is the reply, whose id d9
    // is not in the state.
    bloc_->add(PublishIIEventUpdateViewGeneric{PublishRecord(edited), {}});
    ASSERT_TRUE(test::pumpUntil([&] { return server_.requestCount("/api/v1/update-douyin-view") == 2; }));
    settle();
    EXPECT_EQ(bloc_->state(), expected) << "a record the document does not list is not added";
}

TEST_F(RecordChangesTest, AFailedUpdateEmitsNothing)
{
    bloc_->emit(changesWithDouyin(bloc_->state()));
    QList<PublishIIState> states;
    // Listening starts after the emit, so the list holds only what the update causes.
    Subscription subscription = bloc_->listen([&states](const PublishIIState& s) { states.append(s); });
    server_.replyJson("POST", "/api/v1/update-douyin-view", refused("no"));
    bloc_->add(PublishIIEventUpdateViewGeneric{PublishRecord(bloc_->state().douyinViews.value(QStringLiteral("d1"))),
                                               {}});
    ASSERT_TRUE(test::pumpUntil([&] { return server_.requestCount("/api/v1/update-douyin-view") == 1; }));
    settle();
    EXPECT_TRUE(states.isEmpty());
}

TEST_F(RecordChangesTest, ARefusedUpdateIsSaidAndItsKeysGoOutOnceTheRecordsEarlierEditHasLanded)
{
    hearRefusals();
    bloc_->emit(changesWithDouyin(bloc_->state()));
    const ViewDouyinEntity record = bloc_->state().douyinViews.value(QStringLiteral("d1"));
    std::vector<PublishEditRefusal> refusals;
    // Declared after the vector its callback fills, so it is destroyed before it.
    Subscription listening =
        bloc_->listenEditRefusals([&refusals](const PublishEditRefusal& refusal) { refusals.push_back(refusal); });
    // The title is taken, but its answer comes only after the place's refusal.
    auto gate = std::make_shared<test::ReplyGate>();
    // Tells the two edits apart by their keys: without name it refuses at once, with name it holds
    // its answer until the gate opens. The handler has its own shared pointer to the gate, so the
    // gate lives as long as the handler.
    server_.handle("POST", "/api/v1/update-douyin-view", [gate, record](const test::RecordedRequest& request) {
        if (!request.json().contains("name"))
            return test::Reply::json(refused("地点不可用"));
        gate->wait();
        ViewDouyinEntity answered = record;
        answered.name = QStringLiteral("新标题");
        return test::Reply::json(ok(answered.toJson()));
    });
    bloc_->add(PublishIIEventUpdateViewGeneric{PublishRecord(record), {{QStringLiteral("name"), Json("新标题")}}});
    // The title's request must have arrived before the place's edit is added, so that it is the
    // earlier edit of d1.
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-douyin-view", 1));
    bloc_->add(PublishIIEventUpdateViewGeneric{PublishRecord(record), {{QStringLiteral("location"), Json("{}")}}});
    ASSERT_TRUE(test::pumpUntil([&] { return !toasts_->errors.isEmpty(); }));
    // The toast does not wait for the earlier edit; only the refusal given to listeners does.
    EXPECT_EQ(toasts_->errors, QStringList{"发布设置未保存：地点不可用"});
    EXPECT_TRUE(consoleSays(QStringLiteral("发布设置未保存：地点不可用")));
    EXPECT_TRUE(refusals.empty()) << "the title's edit is still on its way";

    gate->open();
    // Once the title has landed the refusal follows, so by now the state already has to show the
    // new title.
    ASSERT_TRUE(test::pumpUntil([&] { return !refusals.empty(); }));
    EXPECT_EQ(bloc_->state().douyinViews.value(QStringLiteral("d1")).name, QStringLiteral("新标题"))
        << "the refusal undoes only its own edit";
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].recordId, QStringLiteral("d1"));
    EXPECT_EQ(refusals[0].keys, QStringList{"location"});
    settle();
    EXPECT_EQ(refusals.size(), 1u);
}

TEST_F(RecordChangesTest, OfTwoQuickUpdatesOfARecordTheLaterOnesReplyStaysWhicheverArrivesLast)
{
    bloc_->emit(changesWithDouyin(bloc_->state()));
    const ViewDouyinEntity record = bloc_->state().douyinViews.value(QStringLiteral("d1"));
    // The first request is answered only after the second one's reply.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    // Answers with the name it was sent, so the state shows whose reply it took. The request named
    // first is held back, but for at most five seconds, so a test that fails early does not leave
    // it waiting for good.
    server_.handle("POST", "/api/v1/update-douyin-view", [&](const test::RecordedRequest& request) {
        ViewDouyinEntity answered = record;
        answered.name = QString::fromStdString(request.json().value("name", std::string()));
        if (answered.name == QStringLiteral("first")) {
            std::unique_lock lock(mutex);
            released.wait_for(lock, std::chrono::seconds(5), [&] { return release; });
        }
        return test::Reply::json(ok(answered.toJson()));
    });
    bloc_->add(PublishIIEventUpdateViewGeneric{PublishRecord(record), {{QStringLiteral("name"), Json("first")}}});
    bloc_->add(PublishIIEventUpdateViewGeneric{PublishRecord(record), {{QStringLiteral("name"), Json("second")}}});
    // Seeing second here means its reply was taken while the first one was still held.
    ASSERT_TRUE(test::pumpUntil([&] {
        return bloc_->state().douyinViews.value(QStringLiteral("d1")).name == QStringLiteral("second");
    }));
    {
        // Set under the lock, so the change cannot fall between the waiting thread's check of
        // release and its going to sleep, where the notification would be lost.
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    // Lets the held reply come in and its handler end; checked earlier, the name would be second
    // even if the late reply replaced it afterwards.
    settle();
    EXPECT_EQ(bloc_->state().douyinViews.value(QStringLiteral("d1")).name, QStringLiteral("second"))
        << "the first edit's late reply is dropped";
}

} // namespace
} // namespace mofan
