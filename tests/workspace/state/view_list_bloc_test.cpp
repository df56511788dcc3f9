// The view list against the loopback server and a real SQLCipher file:
// paging, creating, copying, deleting, selecting, renaming and refreshing
// views, with the local document rows kept in step.
#include "workspace/state/view_list_bloc.h"

#include "support/reply_gate.h"
#include "workspace/workspace_test_env.h"

#include <QStringList>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// Canned replies, held streams and request counts are all keyed by these paths, so each must match
// the path the bloc really posts to.
const std::string kPaginate = "/api/v1/user-workspace-views-paginate";
const std::string kCreate = "/api/v1/create-workspace-view";
const std::string kCopy = "/api/v1/copy-workspace-view";
const std::string kDelete = "/api/v1/delete-workspace-view";
const std::string kView = "/api/v1/user-workspace-view";
const std::string kUpdate = "/api/v1/update-workspace-view";

// A test calls start() to get a bloc with one page listed, then add() for each event, then
// compares listing() and the recorded requests. Tests about overlapping requests call bloc_->add()
// directly, because add() here returns only after the event's handler has ended.
class ViewListBlocTest : public mofan::test::WorkspaceTestEnv {
protected:
    // The id "ws-1" comes back as user_workspace_id in the request bodies the tests compare.
    static UserWorkspace workspace() { return UserWorkspace{"ws-1", "我的空间", "ws-uuid", {}, {}, true}; }

    // The list and has_more both sit inside the reply's own "data" object, so the views are found
    // at data.data, which is where the broken-view case below reaches in.
    static Json page(std::vector<Json> views, bool hasMore)
    {
        return ok(Json{{"data", Json(std::move(views))}, {"has_more", hasMore}});
    }

    // A bloc that has listed the views of its first page.
    void start(const std::vector<std::string>& ids, bool hasMore = true,
               std::shared_ptr<DatabaseManager> manager = nullptr)
    {
        std::vector<Json> views;
        for (const auto& id : ids)
            views.push_back(viewJson(id));
        // The reply has to be in place before the bloc is made, since creating it already requests
        // the first page.
        server_.replyJson("POST", kPaginate, page(views, hasMore));
        bloc_ = ViewListBloc::create(workspace(), manager ? manager : manager_);
        sub_ = bloc_->listen([this](const ViewsState&) { ++emitted_; });
        settle();
        // The count starts again after the first page has been listed, so a test sees just the
        // emissions its own events cause. The requests are cleared for the same reason.
        emitted_ = 0;
        server_.clearRequests();
    }

    // A running handler keeps the bloc alive: back to our one owner, every
    // handler has finished and emitted all it will.
    void settle() { ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; })); }

    // Waits for the handler after the one event, so the state, the local rows and the requests can
    // be read straight away. With a reply held open it would wait for a handler that cannot end.
    void add(ViewsEvent event)
    {
        bloc_->add(std::move(event));
        settle();
    }

    // The listed ids in order, the selected one marked "*".
    QString listing() const
    {
        QStringList ids;
        // A flag that was never set counts as not selected. Views 1, 2, 3 with 2 selected read "1
        // 2* 3", so one comparison covers order, membership and selection.
        for (const ViewEntity& view : bloc_->state().views)
            ids << view.id + (view.isSelected.valueOr(false) ? QStringLiteral("*") : QString());
        return ids.join(' ');
    }

    // The reference points into the list the bloc holds now. Copy the view before adding an event
    // if the old values are needed afterwards, as the refresh test does.
    const ViewEntity& listed(const QString& id) const
    {
        for (const ViewEntity& view : bloc_->state().views)
            if (view.id == id)
                return view;
        // There is no view to refer to, and GoogleTest reports the exception as a failure of the
        // running test.
        throw std::runtime_error("not listed: " + id.toStdString());
    }

    // settle() waits for the use count to fall to 1, so this must stay the one lasting owner. A
    // second shared_ptr kept by a test would make every settle() fail.
    std::shared_ptr<ViewListBloc> bloc_;
    Subscription sub_;
    int emitted_ = 0;
};

} // namespace

TEST_F(ViewListBlocTest, PagesAreAppendedAndTheCursorFollowsTheLastIdOfEachPage)
{
    start({"41", "40"});
    EXPECT_EQ(listing(), "41 40");
    EXPECT_TRUE(bloc_->state().hasMore);
    EXPECT_EQ(bloc_->beforeId(), 40);

    // An empty page has no last id to take the cursor from, so it stays at 40. As has_more is
    // still true, the next load goes out, again with before_id 40.
    server_.replyJson("POST", kPaginate, page({}, true));
    add(ViewsEventLoadViews{});
    EXPECT_EQ(server_.lastRequest().body, R"({"user_workspace_id":"ws-1","before_id":40,"limit":20})");
    EXPECT_EQ(listing(), "41 40") << "an empty page adds nothing";
    EXPECT_EQ(bloc_->beforeId(), 40);

    // The page ends with 7, so the cursor goes from 40 to 7, and has_more false is taken over into
    // the state.
    server_.replyJson("POST", kPaginate, page({viewJson("39"), viewJson("7")}, false));
    add(ViewsEventLoadViews{});
    EXPECT_EQ(server_.lastRequest().body, R"({"user_workspace_id":"ws-1","before_id":40,"limit":20})");
    EXPECT_EQ(listing(), "41 40 39 7");
    EXPECT_FALSE(bloc_->state().hasMore);
    EXPECT_EQ(bloc_->beforeId(), 7);
}

TEST_F(ViewListBlocTest, TheFirstRequestStartsAtZeroAndNewViewsDoNotMoveTheCursor)
{
    // The bloc is made by hand because start() clears the requests, and the very first one is what
    // is checked here.
    server_.replyJson("POST", kPaginate, page({viewJson("30")}, true));
    bloc_ = ViewListBloc::create(workspace(), manager_);
    settle();
    ASSERT_EQ(server_.requestCount(kPaginate), 1u);
    EXPECT_EQ(server_.lastRequest().body, R"({"user_workspace_id":"ws-1","before_id":0,"limit":20})");

    // The created view 99 goes to the top of the list, but it came from no page. The next request
    // therefore still carries before_id 30, the last id of the first page, and 29 is appended
    // below 30.
    server_.replyJson("POST", kCreate, ok(viewJson("99")));
    add(ViewsEventCreateView{});
    server_.replyJson("POST", kPaginate, page({viewJson("29")}, true));
    add(ViewsEventLoadViews{});
    EXPECT_EQ(server_.lastRequest().body, R"({"user_workspace_id":"ws-1","before_id":30,"limit":20})");
    EXPECT_EQ(listing(), "99* 30 29");
}

TEST_F(ViewListBlocTest, ANewViewIsListedOnceWhicheverReplyComesFirst)
{
    // "新建文章" pressed while the page opens: its first page and the new
    // view's reply race, and the server's first page already holds the view.
    for (const bool pageFirst : {true, false}) {
        SCOPED_TRACE(pageFirst ? "the first page's reply first" : "the new view's reply first");
        const Json firstPage = page({viewJson("70"), viewJson("50")}, false);
        const Json created = ok(viewJson("70"));
        // One of the two replies is held open while the other is answered at once, which fixes the
        // order in which they arrive. View 70 is in both.
        auto held = server_.openStream("POST", pageFirst ? kCreate : kPaginate, "application/json");
        server_.replyJson("POST", pageFirst ? kPaginate : kCreate, pageFirst ? firstPage : created);
        bloc_ = ViewListBloc::create(workspace(), manager_);
        bloc_->add(ViewsEventCreateView{"article", {}, {}});
        // A listed view shows that the unheld reply has been handled. settle() cannot be used yet,
        // because the handler waiting for the held reply still keeps the bloc alive.
        ASSERT_TRUE(pumpUntil([&] { return !bloc_->state().views.isEmpty(); }));
        ASSERT_TRUE(server_.waitForRequestsTo(pageFirst ? kCreate : kPaginate, 1));
        held->push((pageFirst ? created : firstPage).dump());
        held->close();
        settle();
        // Both orders must end alike. With the page first, 70 is already listed and only has to be
        // selected; with the new view first, the page may add 50 alone and must leave 70 selected.
        EXPECT_EQ(listing(), "70* 50");
        // The next round waits for one request to the held path, so those of this round must not
        // be counted.
        server_.clearRequests();
    }
}

TEST_F(ViewListBlocTest, APageThatCannotBeListedEndsPagingAndKeepsTheList)
{
    // The last id of a page becomes the cursor, so "a13" spoils the whole page: view 12 before it
    // is well formed, yet it is not listed either.
    Json lettersId = page({viewJson("12"), viewJson("a13")}, true);
    Json noHasMore = ok(Json{{"data", Json::array()}});
    Json brokenView = page({viewJson("12")}, true);
    // Removes one field from the page's single view, leaving the envelope and has_more intact.
    brokenView["data"]["data"][0].erase("status");
    struct Case {
        const char* name;
        Json reply;
    };
    const std::vector<Case> cases = {
        {"refused", refused("忙")},
        {"last id not a decimal integer", lettersId},
        {"no has_more", noHasMore},
        {"data not a list", ok(Json{{"data", "x"}, {"has_more", true}})},
        {"a view without status", brokenView},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with has_more true and cursor 40, so the false found afterwards comes
        // from the failed page.
        start({"41", "40"});
        server_.replyJson("POST", kPaginate, c.reply);
        add(ViewsEventLoadViews{});
        EXPECT_EQ(listing(), "41 40");
        EXPECT_FALSE(bloc_->state().hasMore);
        EXPECT_EQ(bloc_->beforeId(), 40);
    }
}

TEST_F(ViewListBlocTest, AMoreRequestWhileAPageIsOnItsWayIsNotSentTwice)
{
    start({"41", "40"});
    // The stream keeps the first page's reply open, so the second load event arrives while the
    // first is still waiting.
    auto stream = server_.openStream("POST", kPaginate, "application/json");
    bloc_->add(ViewsEventLoadViews{});
    ASSERT_TRUE(server_.waitForRequestsTo(kPaginate, 1));
    bloc_->add(ViewsEventLoadViews{});
    stream->push(page({viewJson("39")}, true).dump());
    stream->close();
    settle();
    // The second event is dropped, not queued: once the page has been listed, no further request
    // follows.
    EXPECT_EQ(server_.requestCount(kPaginate), 1u);
    EXPECT_EQ(listing(), "41 40 39") << "the page is listed once";
}

TEST_F(ViewListBlocTest, DeletingMovesTheSelectionToTheNeighbourAndDropsTheLocalCopy)
{
    // In each case start() lists the ids, one of them may be selected, and one view is removed.
    // The last two fields are the listing expected afterwards and whether the local row is gone.
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        const char* selected; // nullptr: none selected
        const char* removed;
        bool published;       // clearAfterPublished instead of deleteView
        bool refused;
        const char* after;
        bool rowDeleted;
    };
    // The selection moves to the view before the removed one, or to the new first view if the
    // first was removed. From 1 2 3, removing a selected 3 selects 2, a selected 2 gives way to 1,
    // and a selected 1 to 2. Removing an unselected view leaves the selection where it is.
    const std::vector<Case> cases = {
        {"selected first", {"1", "2", "3"}, "1", "1", false, false, "2* 3", true},
        {"selected third", {"1", "2", "3"}, "3", "3", false, false, "1 2*", true},
        {"selected middle", {"1", "2", "3"}, "2", "2", false, false, "1* 3", true},
        {"unselected", {"1", "2", "3"}, "3", "1", false, false, "2 3*", true},
        {"none selected", {"1", "2", "3"}, nullptr, "2", false, false, "1 3", true},
        {"the only view", {"1"}, "1", "1", false, false, "", true},
        {"not listed", {"1", "2", "3"}, "2", "9", false, false, "1 2* 3", false},
        {"refused by the server", {"1", "2", "3"}, "2", "2", false, true, "1 2* 3", false},
        {"published selected first", {"1", "2", "3"}, "1", "1", true, false, "2* 3", true},
        {"published, not listed", {"1", "2"}, "1", "9", true, false, "1* 2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.ids);
        if (c.selected)
            add(ViewsEventUpdateView{listed(c.selected), {{"isSelected", true}}});
        // Built from JSON and not taken from the list, so that a view that is not listed, such as
        // 9, can be removed too.
        const ViewEntity removed = ViewEntity::fromJson(viewJson(c.removed));
        // The row is stored even for the unlisted view, so its survival there shows that the local
        // copy is dropped only along with a listed view.
        storeRow(removed.documentRow(QString::fromStdString(documentJson("x")), 0));
        server_.clearRequests();
        // Selecting the view above has already emitted a state, which must not count against the
        // removal.
        emitted_ = 0;
        server_.replyJson("POST", kDelete, c.refused ? refused("不能删除") : ok(nullptr));

        if (c.published)
            add(ViewsEventClearAfterPublished{removed});
        else
            add(ViewsEventDeleteView{removed});

        EXPECT_EQ(listing(), c.after);
        EXPECT_EQ(row(removed.id).has_value(), !c.rowDeleted);
        // Clearing after publishing changes the list and the local row without asking the server
        // to delete anything.
        EXPECT_EQ(server_.requestCount(kDelete), c.published ? 0u : 1u);
        if (!c.published) {
            EXPECT_EQ(server_.lastRequest().body, "{\"view_id\":\"" + std::string(c.removed) + "\"}");
        }
        // In the cases that keep the row the list is unchanged as well, so no new state may be
        // emitted.
        if (!c.rowDeleted) {
            EXPECT_EQ(emitted_, 0) << "nothing changes";
        }
    }
}

TEST_F(ViewListBlocTest, SelectingNeverAsksTheServerAndIgnoresTheFlagsValue)
{
    start({"1", "2", "3"});
    // The key's presence selects the view, not its value: with isSelected false, view 3 still
    // becomes the selected one.
    add(ViewsEventUpdateView{listed("3"), {{"isSelected", false}}});
    EXPECT_EQ(listing(), "1 2 3*");
    // A name sent along with isSelected is ignored. It is neither applied to the view nor sent as
    // a rename.
    add(ViewsEventUpdateView{listed("1"), {{"isSelected", true}, {"name", "不会改名"}}});
    EXPECT_EQ(listing(), "1* 2 3");
    EXPECT_EQ(listed("1").name, "文档 1");
    // An event without changes leaves the selection alone.
    add(ViewsEventUpdateView{listed("2"), {}});
    EXPECT_EQ(listing(), "1* 2 3");
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(ViewListBlocTest, RenamingAsksTheServerAndASavedRowBringsItsVersionAndText)
{
    const QString saved = QString::fromStdString(documentJson("已保存"));
    struct Case {
        const char* name;
        bool renameRefused;
        const char* viewId;
        const char* nameAfter;
        const char* versionAfter;
    };
    // The row carries the new title in every case, yet after a refused rename view 2 is still
    // called "文档 2". The name thus follows the server's answer to the rename, while version 8 and
    // the text come from the row whatever that answer was.
    const std::vector<Case> cases = {
        {"renamed, then the row applied", false, "2", "新标题", "8"},
        {"a refused rename still applies the row", true, "2", "文档 2", "8"},
        {"a view that is not listed", false, "9", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start({"1", "2"});
        server_.replyJson("POST", kUpdate, c.renameRefused ? refused("名称重复") : ok(nullptr));
        const ViewEntity view = ViewEntity::fromJson(viewJson(c.viewId));
        const DocumentEntity row{view.id, "8", saved, "新标题", 1};
        // One event carries both changes. The name goes to the server, and the row is applied to
        // the listed view without a request of its own.
        add(ViewsEventUpdateView{view, {{"name", "新标题"}, {"document", row}}});

        ASSERT_EQ(server_.requestCount(kUpdate), 1u);
        EXPECT_EQ(server_.lastRequest().body,
                  "{\"view_id\":\"" + std::string(c.viewId) + "\",\"name\":\"新标题\"}");
        // The rename of an unlisted view is still sent, but there is nothing in the list to
        // change, so no state is emitted.
        if (!c.nameAfter) {
            EXPECT_EQ(listing(), "1 2");
            EXPECT_EQ(emitted_, 0);
            continue;
        }
        const ViewEntity& after = listed(c.viewId);
        EXPECT_EQ(after.name, c.nameAfter);
        EXPECT_EQ(after.version, c.versionAfter);
        EXPECT_EQ(after.content, Nullable<QString>(saved));
        EXPECT_EQ(listed("1"), ViewEntity::fromJson(viewJson("1"))) << "the other view is untouched";
    }
}

TEST_F(ViewListBlocTest, ANewViewIsCachedListedFirstAndSelected)
{
    // The expected `cached` texts also decide which outcome is checked: when there are none, the
    // old row and the old listing must still stand.
    struct Case {
        const char* name;
        ViewsEvent event;
        std::string path;
        std::string body;
        Json reply;
        std::vector<std::string> cached; // empty: neither cached nor listed
        const char* exactDoc = nullptr;
    };
    // The document as text. Wrapped in Json(...).dump() it gains the quotes and escapes it has as
    // a string value inside a request body.
    const std::string generated = documentJson("生成的文章");
    // The first reply carries generated text, yet a blank page is cached, since the event itself
    // brought no content. With content in the event, and for a copy, the reply's text is cached,
    // and a reply without it adds nothing. Fields the event leaves out are sent as null.
    const std::vector<Case> cases = {
        {"new article without content caches a blank page", ViewsEventCreateView{"article", {}, {}}, kCreate,
         R"({"user_workspace_id":"ws-1","view_type":"article","content":null,"title":null})",
         ok(viewJson("50", "1", generated)), {"paragraph:"},
         R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}}]}})"},
        {"created from content caches the server's content",
         ViewsEventCreateView{{}, QString::fromStdString(generated), "标题"}, kCreate,
         R"({"user_workspace_id":"ws-1","view_type":null,"content":)" + Json(generated).dump()
             + R"(,"title":"标题"})",
         ok(viewJson("50", "1", generated)), {"paragraph:生成的文章"}},
        {"created from content, reply without content", ViewsEventCreateView{{}, QString::fromStdString(generated), "t"},
         kCreate, R"({"user_workspace_id":"ws-1","view_type":null,"content":)" + Json(generated).dump()
             + R"(,"title":"t"})",
         ok(viewJson("50", "1")), {}},
        {"refused", ViewsEventCreateView{"video", {}, {}}, kCreate,
         R"({"user_workspace_id":"ws-1","view_type":"video","content":null,"title":null})", refused("额度不足"), {}},
        {"copy", ViewsEventCopyView{"41"}, kCopy, R"({"view_id":"41"})", ok(viewJson("50", "1", generated)),
         {"paragraph:生成的文章"}},
        {"copy without content", ViewsEventCopyView{"41"}, kCopy, R"({"view_id":"41"})", ok(viewJson("50")), {}},
        {"copy whose reply is no view", ViewsEventCopyView{"41"}, kCopy, R"({"view_id":"41"})", ok(nullptr), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start({"41", "40"});
        // With 40 selected beforehand, a success must take its mark away ("50* 41 40") and a
        // failure must leave it ("41 40*").
        add(ViewsEventUpdateView{listed("40"), {{"isSelected", true}}});
        // A stale row of the same id is replaced.
        storeRow(DocumentEntity{"50", "0", "{}", "旧", 1});
        server_.replyJson("POST", c.path, c.reply);

        add(c.event);
        EXPECT_EQ(server_.lastRequest().body, c.body);
        // The stale row stored above has version 0 and the replies that add a view have version 1,
        // so the version tells which of the two the database holds.
        const auto cached = row(QStringLiteral("50"));
        ASSERT_TRUE(cached);
        if (c.cached.empty()) {
            EXPECT_EQ(listing(), "41 40*");
            EXPECT_EQ(cached->version, "0") << "the old row stays";
            continue;
        }
        EXPECT_EQ(listing(), "50* 41 40");
        EXPECT_TRUE(bloc_->state().hasMore);
        // View 50 is now first in the list, but the cursor still stands at the last id of the
        // first page.
        EXPECT_EQ(bloc_->beforeId(), 40);
        EXPECT_EQ(cached->version, "1");
        EXPECT_EQ(cached->name, "文档 50");
        // The text came from the server, so the row is not marked as an edit waiting to be
        // uploaded.
        EXPECT_EQ(cached->syncRemote, 0);
        EXPECT_EQ(blockTexts(cached->doc), c.cached);
        if (c.exactDoc) {
            EXPECT_EQ(cached->doc, c.exactDoc);
        }
        runTask(dao().deleteDocumentRow(*cached));
    }
}

TEST_F(ViewListBlocTest, RefreshingUploadsPendingEditsFirstAndKeepsTheEventsSelection)
{
    start({"41", "40"});
    add(ViewsEventUpdateView{listed("40"), {{"isSelected", true}}});
    // The final 1 marks the row as changed locally and not yet uploaded. The refresh has to send
    // it before it reads the view.
    storeRow(DocumentEntity{"41", "6", QString::fromStdString(documentJson("本地修改")), "文档 41", 1});
    server_.replyJson("POST", kUpdate, ok(nullptr));
    Json fresh = viewJson("41", "6");
    fresh["name"] = "服务器上的新名";
    fresh["isSelected"] = false;
    server_.replyJson("POST", kView, ok(fresh));

    // A copy, so setting its flag below does not touch the list. The event, the listed view and
    // the server's reply now disagree about the selection.
    ViewEntity event = listed("41");
    event.isSelected = true; // the sender's copy differs from the listed one
    add(ViewsEventRefreshView{event});

    const auto requests = server_.requests();
    // The order matters: a view read before the upload would come back without the pending edit.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, kUpdate) << "the pending edit goes first";
    EXPECT_EQ(requests[1].path, kView);
    EXPECT_EQ(requests[1].body, R"({"view_id":"41"})");
    EXPECT_EQ(listed("41").name, "服务器上的新名");
    // Two marks show where the flag comes from. View 41 takes the event's true over the server's
    // false, and refreshing does not clear the mark on 40.
    EXPECT_EQ(listing(), "41* 40*") << "the refreshed view keeps the event's flag";
    EXPECT_EQ(row(QStringLiteral("41"))->syncRemote, 0);

    // A view that is no longer listed is fetched but not added.
    server_.replyJson("POST", kView, ok(viewJson("77")));
    emitted_ = 0;
    add(ViewsEventRefreshView{ViewEntity::fromJson(viewJson("77"))});
    EXPECT_EQ(listing(), "41* 40*");
    EXPECT_EQ(emitted_, 0);
}

TEST_F(ViewListBlocTest, AFailedSyncKeepsRefreshFromFetching)
{
    // A signed-in user whose database cannot be opened: the sync fails.
    auto broken = DatabaseManager::create({dir_.path(), QByteArray("not a key"),
                                           []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("u-1"); }});
    // The first page needs no local database, so the list still fills with the broken manager.
    start({"41"}, true, broken);
    server_.replyJson("POST", kView, ok(viewJson("41")));
    add(ViewsEventRefreshView{listed("41")});
    // Counts requests to all paths: after the failed sync neither the upload nor the read is sent.
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_EQ(emitted_, 0);
}

TEST_F(ViewListBlocTest, ChangesMadeWhileAReplyIsOnItsWayAreKept)
{
    start({"41", "40"});
    add(ViewsEventUpdateView{listed("41"), {{"isSelected", true}}});
    // The delete of 40 stays unanswered while another view is created and listed.
    auto stream = server_.openStream("POST", kDelete, "application/json");
    bloc_->add(ViewsEventDeleteView{listed("40")});
    ASSERT_TRUE(server_.waitForRequestsTo(kDelete, 1));

    server_.replyJson("POST", kCreate, ok(viewJson("60")));
    bloc_->add(ViewsEventCreateView{});
    // Waits for the listing and not with settle(), because the delete's handler is still running
    // and holds the bloc.
    ASSERT_TRUE(pumpUntil([&] { return listing() == "60* 41 40"; }));

    stream->push(ok(nullptr).dump());
    stream->close();
    settle();
    // The removal is applied to the list as it is when the reply arrives. Working from the list as
    // it was when the delete was sent would lose view 60 and its selection.
    EXPECT_EQ(listing(), "60* 41");
}

TEST_F(ViewListBlocTest, OfTwoReadsOrTwoRenamesOfAViewOnTheirWayTheLatestOneNamesIt)
{
    struct Case {
        const char* name;
        std::string path;
        // The event of the request that is held, then of the one answered at once.
        std::function<ViewsEvent(const ViewEntity&)> first;
        std::function<ViewsEvent(const ViewEntity&)> second;
    };
    const auto refresh = [](const ViewEntity& view) -> ViewsEvent { return ViewsEventRefreshView{view}; };
    const auto rename = [](const char* name) {
        return [name](const ViewEntity& view) -> ViewsEvent {
            return ViewsEventUpdateView{view, {{QStringLiteral("name"), QString::fromUtf8(name)}}};
        };
    };
    const Case cases[] = {
        {"two reads after changes of its media", kView, refresh, refresh},
        {"two renames", kUpdate, rename("第一个名字"), rename("第二个名字")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({"1", "2"});
        // The first request waits in the server's handler while this test sends the second and
        // then opens the gate, so handlers run beside the test and beside each other. Hence the
        // atomic counter, and the shared ownership of both by the handler.
        auto gate = std::make_shared<mofan::test::ReplyGate>();
        auto calls = std::make_shared<std::atomic<int>>(0);
        server_.handle("POST", c.path, [gate, calls](const mofan::test::RecordedRequest&) {
            // Read back, the view carries the name of the read it answers.
            Json view = viewJson("1");
            // The first call stops at the gate and will answer with the first name; the second is
            // answered at once. The replies thus arrive in the reverse order of the requests.
            if (++*calls == 1) {
                gate->wait();
                view["name"] = "第一个名字";
            } else {
                view["name"] = "第二个名字";
            }
            return mofan::test::Reply::json(ok(view));
        });
        bloc_->add(c.first(listed("1")));
        // The first request must have reached the server before the second event is added,
        // otherwise it would not be clear which of them is held.
        ASSERT_TRUE(server_.waitForRequestsTo(c.path, 1));
        bloc_->add(c.second(listed("1")));
        ASSERT_TRUE(pumpUntil([&] { return listed("1").name == "第二个名字"; }));
        // The older reply is let through only after the newer name is listed. A bloc that applied
        // replies in order of arrival would now go back to the first name.
        gate->open();
        settle();
        EXPECT_EQ(listed("1").name, "第二个名字");
        EXPECT_EQ(listing(), "1 2");
    }
}
