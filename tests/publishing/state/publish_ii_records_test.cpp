// PublishIIBloc choosing a document and its publish records against the
// loopback server: loading them, opening a platform and a record, keeping
// the open record when the records change, documents chosen faster than
// their records come, and an edit's reply that comes after its document or
// record has gone.
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/state/publish_platform_keys.h"

#include "core/state/bloc_observer.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/reply_gate.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Drives one PublishIIBloc per test: a test emits a starting state, gives the loopback server its
// view_data reply, adds an event and compares the states that follow. Replies are either immediate
// or held at a gate, which lets a test fix the order in which answers land. Waiting goes through
// the server's request list first and then through settle(), which reads the bloc's shared_ptr
// count to learn that the handlers have ended. The accounts emitted by the fixture give the order
// of the candidate platforms, and the expected open platforms depend on that order.
constexpr const char* kRecordsUserId = "1888081167047983104";

class RecordsBlocErrors : public BlocObserver {
public:
    // Holder name and error text are joined into one line, so a failing expectation can print the
    // whole list as it stands.
    void onError(const QString& holderName, const QString& error) override { errors.append(holderName + u' ' + error); }
    QStringList errors;
};

// Builds the account through fromJson with the fields of a server row. The id is worked into other
// fields too: id "3" gives platform_uuid "p3" and username "name3", so two accounts never look
// alike.
PlatformEntity recordsAccount(const std::string& id, const std::string& platform)
{
    return PlatformEntity::fromJson(Json{{"id", id},
                                         {"uuid", kRecordsUserId},
                                         {"platform_uuid", "p" + id},
                                         {"platform", platform},
                                         {"platform_username", "name" + id},
                                         {"platform_avatar", ""},
                                         {"cookie", "sealed"},
                                         {"ip_address", ""},
                                         {"created_at", "2025-01-01T00:00:00Z"},
                                         {"expire_at", nullptr},
                                         {"is_invalid", false},
                                         {"user_agent", "ua"},
                                         {"extra", "{}"}});
}

// Serializes default records of type R through their own toJson, with just the id set, so the
// reply has the shape fromJson expects. Starting from Json::array() makes an empty id list come
// out as [] and not as null, which the case "the platform without records now" relies on.
template <class R>
Json recordsJson(const std::vector<std::string>& ids)
{
    Json list = Json::array();
    for (const std::string& id : ids) {
        R record;
        record.id = QString::fromStdString(id);
        list.push_back(record.toJson());
    }
    return list;
}

// The view type matters here: it is what keeps Douyin out of the candidates in these tests,
// although the fixture has a Douyin account.
ViewEntity recordsArticle(const char* id)
{
    ViewEntity view;
    view.id = QString::fromLatin1(id);
    view.viewType = QStringLiteral("article");
    return view;
}

// Ids come in the order of boundAccountsOf, which is the order the stored index counts in. An
// index in openIndexPerPlatform can therefore be looked up directly in this list, as the delete
// test does.
QStringList recordIdsOf(const PublishIIState& state, const char* platform)
{
    QStringList ids;
    for (const PublishRecord& record : boundAccountsOf(state, QString::fromLatin1(platform)))
        ids.append(record.id());
    return ids;
}

// Members are initialized in the order they are declared, before the constructor body runs:
// errors_ and logs_ exist before bloc_, and the bloc exists before the sign-in. On destruction the
// subscription goes before the bloc it listens to, and the ApiEnv base goes last.
class PublishIIRecordsTest : public ::testing::Test, protected test::ApiEnv {
protected:
    PublishIIRecordsTest()
    {
        // The observer is set for the process and not for this bloc, so the destructor has to take
        // it away again.
        setBlocObserver(errors_);
        signIn(Json{{"uuid", kRecordsUserId}, {"token", "tok-1"}, {"username", "u"}});
        // Accounts on zhihu, toutiao, baijiahao and xiaohongshu, in that order,
        // and one on douyin that an article does not go to.
        PublishIIState start;
        // Order and ids both count. An article's candidates are accounts 1, 3, 4 and 5, that is
        // zhihu, toutiao, baijiahao, xiaohongshu, and "nearest platform" below means nearest in
        // this row.
        start.platforms = {recordsAccount("1", "zhihu"), recordsAccount("2", "douyin"), recordsAccount("3", "toutiao"),
                           recordsAccount("4", "baijiahao"), recordsAccount("5", "xiaohongshu")};
        // Emitted before a test can call watch(), so this state does not show up in states_.
        bloc_->emit(start);
    }
    ~PublishIIRecordsTest() override
    {
        // Closing comes before the observer is removed, so an error raised while closing still
        // reaches errors_.
        bloc_->close();
        setBlocObserver(nullptr);
    }

    // The listener receives states emitted after this call and not the current one. Tests
    // therefore emit their starting state first and call watch() after it, which keeps states_[0]
    // the first state made by the handler.
    void watch()
    {
        subscription_ = bloc_->listen([this](const PublishIIState& s) { states_.append(s); });
    }
    // The reply stays in place for later requests to the path until another one is set, so a test
    // that loops over cases sets it again in each round when the records differ.
    void replyViewData(const Json& data)
    {
        server_.replyJson("POST", PublishIIBloc::kViewDataPath, ok(data));
    }
    std::size_t viewDataRequests() const { return server_.requestsTo(PublishIIBloc::kViewDataPath).size(); }
    // Sends the event and waits until its view_data request was answered and
    // handled.
    void addAndSettle(const PublishIIEvent& event)
    {
        // Counted relative to now because the server keeps the requests of earlier events; a fixed
        // count would already be met in the second round of a loop.
        const std::size_t before = viewDataRequests();
        bloc_->add(event);
        // A failing ASSERT leaves this helper but not the test that called it, so the expectations
        // after the call still run and may report follow-on failures.
        ASSERT_TRUE(test::pumpUntil([&] { return viewDataRequests() > before; }));
        settle();
    }
    // Until every handler has ended: each keeps the bloc alive while it runs.
    void settle() { ASSERT_TRUE(test::pumpUntil([&] { return bloc_.use_count() == 1; })); }

    // Shared ownership lets the test read the list while the observer registration holds the same
    // object.
    std::shared_ptr<RecordsBlocErrors> errors_ = std::make_shared<RecordsBlocErrors>();
    test::UdpLogListener logs_;
    // A test must not keep a second copy of this pointer: settle() waits for a use count of
    // exactly 1 and would time out.
    std::shared_ptr<PublishIIBloc> bloc_ = initPublishIIBloc();
    QList<PublishIIState> states_;
    Subscription subscription_;
};

// Follows one selection through its four states, in order: the open platform and records cleared,
// the records in, the document set, the first platform with records opened. The order matters to a
// listener, since the document is not announced before its records are there.
TEST_F(PublishIIRecordsTest, SelectViewClearsLoadsSetsTheDocumentThenOpensTheFirstPlatformWithRecords)
{
    PublishIIState opened = bloc_->state();
    // Leftovers of an earlier document: zhihu open at index 3. Neither may survive the selection,
    // and zhihu gets no records in the reply, so a leftover would be visible in the final state.
    opened.openPlatform = QStringLiteral("zhihu");
    opened.openIndexPerPlatform.insert(QStringLiteral("zhihu"), 3);
    bloc_->emit(opened);
    // Douyin comes first in the reply but an article does not go there;
    // zhihu has no records, so toutiao opens.
    replyViewData(Json{{"douyin_views", recordsJson<ViewDouyinEntity>({"d1"})},
                       {"toutiao_views", recordsJson<ViewToutiaoEntity>({"t1", "t2"})},
                       {"bjh_views", recordsJson<ViewBjhEntity>({"b1"})}});
    watch();
    addAndSettle(PublishIIEventSelectView{recordsArticle("doc1")});

    // One selection costs one read, whose body holds nothing but the document id.
    const auto requests = server_.requestsTo(PublishIIBloc::kViewDataPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].json(), (Json{{"view_id", "doc1"}}));
    // An exact count, so an additional state in between fails the test just as a missing one does.
    ASSERT_EQ(states_.size(), 4);
    EXPECT_TRUE(states_[0].openPlatform.isEmpty());
    EXPECT_TRUE(states_[0].openIndexPerPlatform.isEmpty());
    EXPECT_TRUE(states_[0].toutiaoViews.isEmpty());
    EXPECT_EQ(recordIdsOf(states_[1], "toutiao"), (QStringList{u"t1"_qs, u"t2"_qs}));
    // Douyin records are stored although the platform is not a candidate for an article; being
    // listed in the state and being opened are decided separately.
    EXPECT_EQ(recordIdsOf(states_[1], "douyin"), QStringList{u"d1"_qs});
    EXPECT_EQ(recordIdsOf(states_[1], "baijiahao"), QStringList{u"b1"_qs});
    EXPECT_FALSE(states_[1].selectView);
    ASSERT_TRUE(states_[2].selectView);
    EXPECT_EQ(states_[2].selectView->id, u"doc1"_qs);
    EXPECT_TRUE(states_[2].openPlatform.isEmpty());
    EXPECT_EQ(states_[3].openPlatform, u"toutiao"_qs);
    // Compares the whole map: toutiao at 0 is the sole entry, which also proves that zhihu's index
    // 3 is gone.
    EXPECT_EQ(states_[3].openIndexPerPlatform, (OrderedMap<QString, std::int64_t>{{u"toutiao"_qs, 0}}));
    EXPECT_TRUE(errors_->errors.isEmpty()) << errors_->errors.join(u'\n').toStdString();
}

// Choosing the shown document again behaves like a reload. With toutiao open at 1, the reply {t1,
// t2} keeps index 1, {t1} falls back to 0, and an empty list moves on to zhihu, the first
// candidate with a record. For doc2 the open platform is forgotten, so zhihu opens even though
// toutiao has records too.
TEST_F(PublishIIRecordsTest, TheShownDocumentChosenAgainKeepsItsOpenPlatformAndIndexWhileTheyStillExist)
{
    struct Case {
        const char* name;
        const char* chosen; // doc1 is shown, Toutiao's second record open
        std::vector<std::string> toutiao;
        const char* opened;
        std::int64_t index;
    };
    const Case cases[] = {
        {"both still there", "doc1", {"t1", "t2"}, "toutiao", 1},
        {"the index past the records now", "doc1", {"t1"}, "toutiao", 0},
        {"the platform without records now", "doc1", {}, "zhihu", 0},
        {"another document starts from the first platform", "doc2", {"t1", "t2"}, "zhihu", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round overrides the state the round before has left, so the document, the open
        // platform and the index are put back explicitly.
        PublishIIState shown = bloc_->state();
        shown.selectView = recordsArticle("doc1");
        shown.openPlatform = u"toutiao"_qs;
        shown.openIndexPerPlatform = {{u"toutiao"_qs, 1}};
        bloc_->emit(shown);
        replyViewData(Json{{"zhihu_views", recordsJson<ViewZhihuEntity>({"z1"})},
                           {"toutiao_views", recordsJson<ViewToutiaoEntity>(c.toutiao)}});
        // The emit above still reached the listener of the round before. Cancelling, emptying the
        // list and then listening anew leaves just the states of this round's selection.
        subscription_.cancel();
        states_.clear();
        watch();
        // The panel made anew for a change of the shown document (a cover
        // chosen) chooses it again.
        addAndSettle(PublishIIEventSelectView{recordsArticle(c.chosen)});

        EXPECT_EQ(bloc_->state().selectView->id, QString::fromLatin1(c.chosen));
        EXPECT_EQ(bloc_->state().openPlatform, QString::fromLatin1(c.opened));
        // The default of -1 keeps a missing entry from passing as index 0.
        EXPECT_EQ(bloc_->state().openIndexPerPlatform.value(QString::fromLatin1(c.opened), -1), c.index);
        // Index 1 is expected in the first case alone. There the platform must stay toutiao in
        // each state on the way, so clearing it and opening it again at the end would fail here.
        if (c.index == 1) {
            for (const PublishIIState& s : states_)
                EXPECT_EQ(s.openPlatform, u"toutiao"_qs) << "no other tab on the way";
        }
    }
}

// When the read fails the document is chosen all the same, but records may stay only if they
// belong to it. From doc1 to doc2 the one Zhihu record goes and the open platform with it; from
// doc2 to doc2 both stay.
TEST_F(PublishIIRecordsTest, AFailingViewDataLogsSetsTheDocumentAndKeepsOnlyItsOwnRecords)
{
    struct Case {
        const char* name;
        const char* shown; // the document whose records the state holds
        const char* chosen;
        std::size_t kept;
    };
    const Case cases[] = {
        {"another document shows none of the records before", "doc1", "doc2", 0},
        {"the shown document chosen again keeps its records", "doc2", "doc2", 1},
    };
    // Set once, since the same refusal serves both rounds.
    server_.replyJson("POST", PublishIIBloc::kViewDataPath, refused("没有这个文档"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublishIIState before = bloc_->state();
        before.selectView = recordsArticle(c.shown);
        // Emptied before the insert so that the count is one in each round, whatever the round
        // before has left.
        before.zhihuViews = {};
        before.zhihuViews.insert(u"z0"_qs, ViewZhihuEntity{});
        before.openPlatform = QStringLiteral("zhihu");
        bloc_->emit(before);
        subscription_.cancel();
        states_.clear();
        logs_.clear();
        watch();
        addAndSettle(PublishIIEventSelectView{recordsArticle(c.chosen)});

        // The document and the removal of foreign records have to arrive together: with at most
        // one state, a listener cannot see doc2 beside doc1's records. When the shown document is
        // chosen again there may be no state at all.
        ASSERT_LE(states_.size(), 1);
        const PublishIIState& after = bloc_->state();
        ASSERT_TRUE(after.selectView);
        EXPECT_EQ(after.selectView->id, QString::fromLatin1(c.chosen));
        EXPECT_EQ(after.zhihuViews.size(), c.kept);
        EXPECT_EQ(after.openPlatform.isEmpty(), c.kept == 0) << "no platform of records that are not shown";
        const QStringList lines = logs_.lines(1);
        // Must stop the test on an empty list, because without a log line the next expectation
        // says nothing about the failure.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.join(u'\n').contains(u"刷新视图数据失败"_qs)) << lines.join(u'\n').toStdString();
    }
}

TEST_F(PublishIIRecordsTest, AnElementThatIsNoObjectAppliesNoRecords)
{
    // One good record followed by the number 5. The reply is taken as a whole or not at all, so
    // the good t1 must not show up either.
    replyViewData(Json{{"toutiao_views", Json::array({recordsJson<ViewToutiaoEntity>({"t1"})[0], 5})}});
    watch();
    addAndSettle(PublishIIEventSelectView{recordsArticle("doc3")});

    // Only the cleared open platform; no records, no document.
    for (const PublishIIState& s : states_) {
        // Checked on each state and not just on the last, so records that appear for a moment and
        // are withdrawn again are caught too.
        EXPECT_TRUE(s.toutiaoViews.isEmpty());
        EXPECT_FALSE(s.selectView);
    }
}

// The records of each document as the server keeps them: a Zhihu record
// named after it; the answer about `heldId` waits for the gate.
test::TestServer::Handler recordsByDocument(std::shared_ptr<test::ReplyGate> gate, std::string heldId)
{
    // The lambda is kept by the server and runs after this function has returned, so it holds the
    // gate and the id by value. While the held answer waits, the server still has to answer other
    // documents.
    return [gate, heldId](const test::RecordedRequest& request) {
        const std::string id = request.json()["view_id"].get<std::string>();
        if (id == heldId)
            gate->wait();
        // The record id is built from the requested document, doc2 giving "z-doc2". A test can
        // thus tell from the state whose answer was applied.
        const Json data{{"zhihu_views", recordsJson<ViewZhihuEntity>({"z-" + id})}};
        return test::Reply::json(Json{{"code", 0}, {"data", data}, {"msg", ""}});
    };
}

// An answer may be applied only while its document is still the one last chosen. doc1's read is
// held, doc2 is chosen and answered, and then doc1's answer is let through last; the state has to
// stay on doc2 and z-doc2.
TEST_F(PublishIIRecordsTest, OfDocumentsChosenQuicklyTheLastOneStaysWhicheverAnswerComesLast)
{
    struct Case {
        const char* name;
        // The read held back: the first document's selection, or a refresh
        // of it after a write, asked before the second document was chosen.
        bool heldIsRefresh;
    };
    for (const Case c : {Case{"an earlier selection", false}, Case{"a refresh of the document left", true}}) {
        SCOPED_TRACE(c.name);
        // The waits below count requests from zero, so those of the first round must be gone.
        server_.clearRequests();
        // A state with nothing but the accounts. Without it the second round would begin with
        // zhihu open from the first, and the wait for doc2 to open would be over at once.
        PublishIIState none;
        none.platforms = bloc_->state().platforms;
        bloc_->emit(none);
        auto gate = std::make_shared<test::ReplyGate>();
        server_.handle("POST", PublishIIBloc::kViewDataPath, recordsByDocument(gate, "doc1"));
        if (c.heldIsRefresh) {
            // doc1 chosen and shown; its records are read again after a write.
            PublishIIState chosen = bloc_->state();
            chosen.selectView = recordsArticle("doc1");
            bloc_->emit(chosen);
            // A refresh is tied to the document it names, so doc1 must be the chosen one at this
            // moment for the read to be sent.
            bloc_->add(PublishIIEventRefreshViewData{recordsArticle("doc1")});
        } else {
            bloc_->add(PublishIIEventSelectView{recordsArticle("doc1")});
        }
        // Makes certain that doc1's read has reached the server before doc2 is chosen; otherwise
        // the two could be asked in the other order.
        ASSERT_TRUE(test::pumpUntil([&] { return viewDataRequests() == 1; }));
        bloc_->add(PublishIIEventSelectView{recordsArticle("doc2")});
        // Opening the platform is the last step of a selection, so from here on doc2 is fully
        // shown while doc1's answer is still waiting.
        ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().openPlatform == u"zhihu"_qs; }));
        ASSERT_EQ(bloc_->state().selectView->id, u"doc2"_qs);
        // A refresh of the document left, written after the switch, is not sent.
        bloc_->add(PublishIIEventRefreshViewData{recordsArticle("doc1")});
        // doc1's answer comes now, after the state has settled on doc2.
        gate->open();
        settle();

        // The held read and doc2's selection make two. A third request would mean that the refresh
        // for the document already left was sent.
        EXPECT_EQ(viewDataRequests(), 2u);
        ASSERT_TRUE(bloc_->state().selectView);
        EXPECT_EQ(bloc_->state().selectView->id, u"doc2"_qs);
        EXPECT_EQ(recordIdsOf(bloc_->state(), "zhihu"), QStringList{u"z-doc2"_qs});
        EXPECT_EQ(bloc_->state().openPlatform, u"zhihu"_qs);
    }
}

// Between choosing a document and getting its records, an account change must go to the document
// just chosen. doc1 is shown, doc2's read is held, and both the document read and the creation
// have to name doc2.
TEST_F(PublishIIRecordsTest, AccountsChosenWhileTheChosenDocumentsRecordsAreOnTheirWayGoToIt)
{
    server_.replyJson("POST", PublishIIBloc::kDocumentPath,
                      ok(Json{{"id", "doc2"}, {"user_workspace_id", "ws-1"}, {"version", "1"}, {"name", "文档"},
                              {"created_at_format", "2024/05/06 10:00"}, {"view_type", "article"}, {"cover_type", 1},
                              {"status", "draft"}}));
    server_.replyJson("POST", "/api/v1/create-zhihu-view", ok(nullptr));
    // Starts from doc1 so that a write to the wrong document is visible in the request body.
    PublishIIState shown = bloc_->state();
    shown.selectView = recordsArticle("doc1");
    bloc_->emit(shown);
    auto gate = std::make_shared<test::ReplyGate>();
    server_.handle("POST", PublishIIBloc::kViewDataPath, recordsByDocument(gate, "doc2"));
    bloc_->add(PublishIIEventSelectView{recordsArticle("doc2")});
    ASSERT_TRUE(test::pumpUntil([&] { return viewDataRequests() == 1; }));

    // One account, id 1 on zhihu, where the state has no Zhihu record, so the change leads to a
    // create request.
    bloc_->add(PublishIIEventUpdateSelectedAccounts{{{u"zhihu"_qs, {u"1"_qs}}}});
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/create-zhihu-view", 1));
    EXPECT_EQ(server_.requestsTo(PublishIIBloc::kDocumentPath)[0].json(), (Json{{"view_id", "doc2"}}));
    // The expectation that matters most: a record created under doc1 here would belong to a
    // document the user has already left.
    EXPECT_EQ(server_.requestsTo("/api/v1/create-zhihu-view")[0].json()["view_id"], "doc2");
    // The refresh after the write stands for the selection still on its way.
    ASSERT_TRUE(test::pumpUntil([&] { return viewDataRequests() == 2; }));
    // The gate holds back reads about doc2, so the selection's read and the refresh after the
    // write both wait until now and are answered together.
    gate->open();
    settle();
    ASSERT_TRUE(bloc_->state().selectView);
    EXPECT_EQ(bloc_->state().selectView->id, u"doc2"_qs);
    EXPECT_EQ(recordIdsOf(bloc_->state(), "zhihu"), QStringList{u"z-doc2"_qs});
}

// The reply to an edit may update a record but must not bring one back. z-doc1's edit is held on
// the server while the record leaves the state, in one case by choosing doc2 and in the other by
// deleting it; once the reply comes, z-doc1 must not be listed.
TEST_F(PublishIIRecordsTest, AnEditsLateReplyLandsOnlyOnARecordTheShownDocumentStillLists)
{
    struct Case {
        const char* name;
        // What happens while the edit of z-doc1 is on its way: doc2 is
        // chosen (its title field sent the edit as it lost the focus), or
        // the edited record is deleted.
        bool chooseAnother;
        QStringList listed;
    };
    const Case cases[] = {
        {"another document chosen", true, {u"z-doc2"_qs}},
        {"the record deleted", false, {u"z-keep"_qs}},
    };
    const QString updatePath = QStringLiteral("/api/v1/update-zhihu-view");
    server_.replyJson("POST", "/api/v1/delete-zhihu-view", ok(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.clearRequests();
        ViewZhihuEntity edited;
        edited.id = QStringLiteral("z-doc1");
        ViewZhihuEntity kept;
        kept.id = QStringLiteral("z-keep");
        PublishIIState shown;
        shown.platforms = bloc_->state().platforms;
        shown.selectView = recordsArticle("doc1");
        // Two records, so that deleting one leaves z-keep as proof that the late reply disturbs
        // nothing else.
        shown.zhihuViews.insert(edited.id, edited);
        shown.zhihuViews.insert(kept.id, kept);
        shown.openPlatform = QStringLiteral("zhihu");
        bloc_->emit(shown);

        auto gate = std::make_shared<test::ReplyGate>();
        ViewZhihuEntity answered = edited;
        answered.name = QStringLiteral("改过的标题");
        const Json reply = ok(answered.toJson());
        // This replaces the handler of the round before. Gate and reply are captured by value
        // because the server calls the lambda after these lines have run.
        server_.handle("POST", updatePath.toStdString(), [gate, reply](const test::RecordedRequest&) {
            gate->wait();
            return test::Reply::json(reply);
        });
        bloc_->add(PublishIIEventUpdateViewGeneric{PublishRecord(edited), {{u"name"_qs, Json("改过的标题")}}});
        // The edit has to be on its way before the record disappears; otherwise the test would
        // cover an edit of a missing record instead of a late reply.
        ASSERT_TRUE(server_.waitForRequestsTo(updatePath.toStdString(), 1));
        if (c.chooseAnother) {
            replyViewData(Json{{"zhihu_views", recordsJson<ViewZhihuEntity>({"z-doc2"})}});
            bloc_->add(PublishIIEventSelectView{recordsArticle("doc2")});
            // Waits until the switch shows in the state, so the reply released below meets doc2's
            // records.
            ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().selectView->id == u"doc2"_qs; }));
        } else {
            bloc_->add(PublishIIEventDeleteAccount{u"zhihu"_qs, edited.id});
            // The delete must have taken effect first, or the reply would land on a record that
            // still exists.
            ASSERT_TRUE(test::pumpUntil([&] { return !bloc_->state().zhihuViews.contains(edited.id); }));
        }
        gate->open();
        // The edit's handler has read its reply once only the fixture keeps the bloc.
        settle();
        // Had the reply been inserted by id instead of matched to a listed record, z-doc1 would
        // appear here beside the expected one.
        EXPECT_EQ(recordIdsOf(bloc_->state(), "zhihu"), c.listed);
    }
}

// Toutiao has two records, so 0 and 1 are valid. A stored 1 is kept, while 5 and also 2, the first
// value past the end, fall back to 0.
TEST_F(PublishIIRecordsTest, OpenPlatformKeepsAStoredIndexOnlyWhileItPointsAtARecord)
{
    struct Case {
        std::int64_t stored;
        std::int64_t opened;
    };
    for (const Case c : {Case{5, 0}, Case{1, 1}, Case{2, 0}, Case{0, 0}}) {
        PublishIIState s = bloc_->state();
        s.openPlatform = u"zhihu"_qs;
        s.toutiaoViews = {{u"t1"_qs, ViewToutiaoEntity{}}, {u"t2"_qs, ViewToutiaoEntity{}}};
        s.openIndexPerPlatform = {{u"zhihu"_qs, 1}, {u"toutiao"_qs, c.stored}};
        bloc_->emit(s);
        bloc_->add(PublishIIEventOpenPlatform{u"toutiao"_qs});
        settle();
        EXPECT_EQ(bloc_->state().openPlatform, u"toutiao"_qs) << c.stored;
        // The index of zhihu, the platform being left, has to remain 1: opening a platform
        // rewrites its own entry and no other.
        EXPECT_EQ(bloc_->state().openIndexPerPlatform,
                  (OrderedMap<QString, std::int64_t>{{u"zhihu"_qs, 1}, {u"toutiao"_qs, c.opened}}))
            << c.stored;
    }
    // A platform without a stored index opens at 0.
    bloc_->add(PublishIIEventOpenPlatform{u"baijiahao"_qs});
    settle();
    // Baijiahao has neither an entry nor records here; opening it still creates the entry 0, which
    // the default of -1 tells apart from a missing one.
    EXPECT_EQ(bloc_->state().openIndexPerPlatform.value(u"baijiahao"_qs, -1), 0);
}

// Index 4 is stored as given although the state holds no Toutiao records, and zhihu stays the open
// platform. Bounds are applied when a platform is opened, as the test above shows.
TEST_F(PublishIIRecordsTest, SelectViewByIndexStoresTheIndexAndKeepsTheOpenPlatform)
{
    PublishIIState s = bloc_->state();
    s.openPlatform = u"zhihu"_qs;
    bloc_->emit(s);
    bloc_->add(PublishIIEventSelectViewByIndex{u"toutiao"_qs, 4});
    settle();
    EXPECT_EQ(bloc_->state().openPlatform, u"zhihu"_qs);
    EXPECT_EQ(bloc_->state().openIndexPerPlatform, (OrderedMap<QString, std::int64_t>{{u"toutiao"_qs, 4}}));
}

// A refresh follows the open record by id and not by position. Index 1 of {t1, t2, t3} is t2: in
// {t2, t3} it is found at 0, in {t0, t1, t3, t2} at 3, and in {t1, t3} it is gone, which gives 0.
TEST_F(PublishIIRecordsTest, RefreshKeepsTheOpenRecordByIdOrOpensTheFirstWhenItIsGone)
{
    struct Case {
        const char* name;
        std::vector<std::string> after;
        std::int64_t opened;
    };
    const Case cases[] = {
        {"the one before it gone", {"t2", "t3"}, 0},
        {"moved back", {"t0", "t1", "t3", "t2"}, 3},
        {"gone", {"t1", "t3"}, 0},
    };
    for (const Case& c : cases) {
        PublishIIState s = bloc_->state();
        s.selectView = recordsArticle("doc1");
        // The refresh of the round before has left its own records, and index 1 would then no
        // longer mean t2.
        s.toutiaoViews.clear();
        for (const char* id : {"t1", "t2", "t3"}) {
            ViewToutiaoEntity record;
            record.id = QString::fromLatin1(id);
            s.toutiaoViews.insert(record.id, record);
        }
        s.openPlatform = u"toutiao"_qs;
        s.openIndexPerPlatform = {{u"toutiao"_qs, 1}};
        bloc_->emit(s);
        replyViewData(Json{{"toutiao_views", recordsJson<ViewToutiaoEntity>(c.after)}});
        addAndSettle(PublishIIEventRefreshViewData{recordsArticle("doc1")});
        EXPECT_EQ(bloc_->state().openPlatform, u"toutiao"_qs) << c.name;
        EXPECT_EQ(bloc_->state().openIndexPerPlatform.value(u"toutiao"_qs, -1), c.opened) << c.name;
        // Ties the index to the new list: it must come from the refreshed records, not from the
        // three set above.
        EXPECT_EQ(recordIdsOf(bloc_->state(), "toutiao").size(), qsizetype(c.after.size())) << c.name;
    }
}

// Going backwards from baijiahao comes before going forwards: toutiao is empty, so zhihu opens,
// although xiaohongshu is nearer in the other direction.
TEST_F(PublishIIRecordsTest, RefreshWithoutRecordsOfTheOpenPlatformOpensTheNearestOne)
{
    PublishIIState s = bloc_->state();
    s.selectView = recordsArticle("doc1");
    s.openPlatform = u"baijiahao"_qs;
    s.openIndexPerPlatform = {{u"baijiahao"_qs, 0}};
    bloc_->emit(s);
    // Candidates: zhihu, toutiao, baijiahao, xiaohongshu. The nearest before
    // baijiahao with records is zhihu (toutiao has none).
    replyViewData(Json{{"zhihu_views", recordsJson<ViewZhihuEntity>({"z1"})},
                       {"xhs_views", recordsJson<ViewXhsEntity>({"x1"})}});
    addAndSettle(PublishIIEventRefreshViewData{recordsArticle("doc1")});
    EXPECT_EQ(bloc_->state().openPlatform, u"zhihu"_qs);
    EXPECT_EQ(bloc_->state().openIndexPerPlatform.value(u"zhihu"_qs, -1), 0);

    // Failing: nothing changes.
    const PublishIIState kept = bloc_->state();
    server_.replyJson("POST", PublishIIBloc::kViewDataPath, refused("no"));
    addAndSettle(PublishIIEventRefreshViewData{recordsArticle("doc1")});
    EXPECT_EQ(bloc_->state(), kept);
}

// Toutiao t0..t(n-1), the document set and toutiao open at `open`.
PublishIIState recordsWithToutiao(PublishIIState s, int count, std::int64_t open)
{
    // Works on the caller's copy and returns it; the bloc changes only when the result is emitted.
    // With count 3 and open 2 the records are t0, t1, t2 and t2 is the open one.
    s.selectView = recordsArticle("doc1");
    s.toutiaoViews.clear();
    for (int i = 0; i < count; ++i) {
        ViewToutiaoEntity record;
        record.id = u"t"_qs + QString::number(i);
        s.toutiaoViews.insert(record.id, record);
    }
    s.openPlatform = u"toutiao"_qs;
    s.openIndexPerPlatform = {{u"toutiao"_qs, open}};
    return s;
}

// Deleting shifts the positions, so the index has to move with the open record. With t2 open at 2,
// deleting t0 gives index 1, still t2. Deleting the open t2 itself leaves no record at 2, so the
// index steps back to t1.
TEST_F(PublishIIRecordsTest, DeleteAccountKeepsTheOpenRecordOpen)
{
    struct Case {
        const char* name;
        std::int64_t open;
        const char* deleted;
        std::int64_t opened;
        const char* openId;
    };
    const Case cases[] = {
        {"the open one, last of three", 2, "t2", 1, "t1"},
        {"the first while the first is open", 0, "t0", 0, "t1"},
        {"after the open one", 1, "t2", 1, "t1"},
        {"before the open one", 2, "t0", 1, "t2"},
        {"one that is not there", 1, "t9", 1, "t1"},
    };
    server_.replyJson("POST", "/api/v1/delete-toutiao-view", ok(nullptr));
    for (const Case& c : cases) {
        bloc_->emit(recordsWithToutiao(bloc_->state(), 3, c.open));
        const std::size_t before = server_.requestsTo("/api/v1/delete-toutiao-view").size();
        bloc_->add(PublishIIEventDeleteAccount{u"toutiao"_qs, QString::fromLatin1(c.deleted)});
        ASSERT_TRUE(test::pumpUntil([&] { return server_.requestsTo("/api/v1/delete-toutiao-view").size() > before; }));
        settle();
        // The request goes out for "t9" as well: whether a record exists is the server's answer to
        // give, not a check in the state.
        EXPECT_EQ(server_.requestsTo("/api/v1/delete-toutiao-view").back().json(), (Json{{"view_id", c.deleted}}))
            << c.name;
        const PublishIIState& s = bloc_->state();
        EXPECT_FALSE(recordIdsOf(s, "toutiao").contains(QString::fromLatin1(c.deleted))) << c.name;
        EXPECT_EQ(s.openPlatform, u"toutiao"_qs) << c.name;
        const std::int64_t opened = s.openIndexPerPlatform.value(u"toutiao"_qs, -1);
        EXPECT_EQ(opened, c.opened) << c.name;
        // Checks index and list together. QList::value gives an empty string past the end, so a
        // wrong index fails the comparison instead of reading out of bounds.
        EXPECT_EQ(recordIdsOf(s, "toutiao").value(qsizetype(opened)), QString::fromLatin1(c.openId)) << c.name;
    }
}

// When the open platform loses its last record, the search goes back through the candidates before
// it goes forward. With zhihu and xiaohongshu filled zhihu opens, with xiaohongshu alone that one
// does, and with neither the now empty baijiahao stays open.
TEST_F(PublishIIRecordsTest, DeletingTheLastRecordOpensTheNearestPlatformWithRecords)
{
    // Candidates: zhihu, toutiao, baijiahao, xiaohongshu.
    struct Case {
        const char* name;
        bool zhihu;
        bool xhs;
        const char* opened;
    };
    const Case cases[] = {
        {"preceding first", true, true, "zhihu"},
        {"else following", false, true, "xiaohongshu"},
        {"none left", false, false, "baijiahao"},
    };
    server_.replyJson("POST", "/api/v1/delete-bjh-view", ok(nullptr));
    for (const Case& c : cases) {
        PublishIIState s = bloc_->state();
        s.selectView = recordsArticle("doc1");
        // Records of the round before would change which platform is nearest. Toutiao stays empty
        // in all three cases, so the search has to pass over it.
        s.zhihuViews.clear();
        s.xhsViews.clear();
        s.toutiaoViews.clear();
        if (c.zhihu)
            s.zhihuViews.insert(u"z1"_qs, ViewZhihuEntity{});
        if (c.xhs)
            s.xhsViews.insert(u"x1"_qs, ViewXhsEntity{});
        ViewBjhEntity record;
        record.id = u"b1"_qs;
        s.bjhViews = {{u"b1"_qs, record}};
        s.openPlatform = u"baijiahao"_qs;
        // Zhihu's 3 and xiaohongshu's 2 are past the single record each may have. Opening either
        // must bring its index to 0.
        s.openIndexPerPlatform = {{u"baijiahao"_qs, 0}, {u"zhihu"_qs, 3}, {u"xiaohongshu"_qs, 2}};
        bloc_->emit(s);
        const std::size_t before = server_.requestsTo("/api/v1/delete-bjh-view").size();
        bloc_->add(PublishIIEventDeleteAccount{u"baijiahao"_qs, u"b1"_qs});
        ASSERT_TRUE(test::pumpUntil([&] { return server_.requestsTo("/api/v1/delete-bjh-view").size() > before; }));
        settle();
        EXPECT_TRUE(bloc_->state().bjhViews.isEmpty()) << c.name;
        EXPECT_EQ(bloc_->state().openPlatform, QString::fromLatin1(c.opened)) << c.name;
        EXPECT_EQ(bloc_->state().openIndexPerPlatform.value(QString::fromLatin1(c.opened), -1), 0) << c.name;
    }
}

// The record is removed on the server's word and not in advance: after a refusal the open t2 is
// still there at index 2.
TEST_F(PublishIIRecordsTest, ARefusedDeleteChangesNothing)
{
    bloc_->emit(recordsWithToutiao(bloc_->state(), 3, 2));
    const PublishIIState kept = bloc_->state();
    server_.replyJson("POST", "/api/v1/delete-toutiao-view", refused("不能删除"));
    watch();
    bloc_->add(PublishIIEventDeleteAccount{u"toutiao"_qs, u"t2"_qs});
    ASSERT_TRUE(test::pumpUntil([&] { return !server_.requestsTo("/api/v1/delete-toutiao-view").empty(); }));
    settle();
    // Stronger than comparing the end state: a record removed and put back would leave an equal
    // state but two entries here.
    EXPECT_TRUE(states_.isEmpty());
    EXPECT_EQ(bloc_->state(), kept);
}

} // namespace
} // namespace mofan
