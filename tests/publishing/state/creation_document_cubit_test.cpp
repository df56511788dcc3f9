// The document area's holder without widgets, over the real view list,
// document service, loopback server and SQLCipher file: which view it opens,
// that each change is stored, what shuts the open document, and views chosen
// faster than their documents open.
#include "publishing/state/creation_document_cubit.h"

#include "core/clock/fake_clock.h"
#include "core/database/sqlite_connection.h"
#include "platform/editor/state/editor_state.h"
#include "publishing/state/document_saver.h"
#include "workspace/services/article_sync.h"
#include "workspace/services/document_service.h"
#include "workspace/state/view_list_bloc.h"
#include "support/reply_gate.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"
#include "workspace/workspace_test_env.h"

using namespace mofan;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;
using mofan::test::HeldDatabase;
using mofan::test::runTask;

namespace {

using CreationTexts = std::vector<std::string>;

// Drives the holder of the open document through the view list and the editor, then checks both
// its state and the rows in the user's database. start() lists the views and creates the holder,
// which begins opening a view by itself; waitForDocument() runs the event loop until the editor is
// there, type() edits it and stored() reads back what was written. Save delays and retries run on
// the fake clock and pass only when a test advances it. Server replies and database writes are
// truly asynchronous, so their results are waited for with pumpUntil.
class CreationDocumentCubitTest : public mofan::test::WorkspaceTestEnv {
protected:
    void SetUp() override
    {
        // The base goes first, because the document service is built on the manager_ that it
        // provides.
        WorkspaceTestEnv::SetUp();
        documents_ = std::make_shared<DocumentService>(manager_);
        // The usual replies for opening a view; a test that needs others replaces the handler
        // before it calls start().
        replyServerCopiesOfViews();
    }

    void start(std::vector<Json> views)
    {
        bloc_ = listViews(std::move(views));
        // The holder works with the fixture's own clock, so advancing clock_ is what fires its
        // saves and retries.
        cubit_ = CreationDocumentCubit::create(bloc_, documents_, clock_);
    }
    void waitForDocument(const QString& id)
    {
        // Both parts are needed: viewId tells whose document is open, and the editor is null while
        // none is.
        ASSERT_TRUE(pumpUntil([&] { return cubit_->state().viewId == id && cubit_->state().editor; }))
            << id.toStdString();
    }
    void select(const QString& id)
    {
        for (const ViewEntity& view : QList(bloc_->state().views)) // add() replaces the state
            if (view.id == id)
                bloc_->add(selectViewEvent(view));
    }
    // Typed at the start of the first paragraph.
    void type(const QString& text)
    {
        EditorState& editor = *cubit_->state().editor;
        const Node& first = *editor.document().root().children().front();
        Transaction change = editor.transaction();
        // Always at offset 0, so later text stands before earlier text: 新 and then 写 turn 服务器1
        // into 写新服务器1.
        change.insertText(first, 0, text);
        editor.apply(std::move(change));
    }
    // Plain text as the editor holds it; stored() returns the written blocks with their type in
    // front, such as "paragraph:服务器1".
    CreationTexts shown() const
    {
        CreationTexts texts;
        for (const auto& child : cubit_->state().editor->document().root().children())
            texts.push_back(child->plainText().toStdString());
        return texts;
    }
    CreationTexts stored(const QString& id)
    {
        const auto r = row(id);
        // The marker keeps a missing row apart from a row whose document has no blocks.
        return r ? blockTexts(r->doc) : CreationTexts{"<no row>"};
    }

    // Declared first and therefore destroyed last, after the holder that uses it.
    FakeClock clock_;
    std::shared_ptr<ViewListBloc> bloc_;
    std::shared_ptr<DocumentService> documents_;
    std::shared_ptr<CreationDocumentCubit> cubit_;
};

} // namespace

TEST_F(CreationDocumentCubitTest, OpensTheNewestViewWhenNoneIsSelectedAndStoresEachChange)
{
    start({viewJson("1"), viewJson("2")});
    waitForDocument("1");
    EXPECT_EQ(cubit_->state().openingId, "") << "it is there";
    EXPECT_TRUE(bloc_->state().views.first().isSelected.valueOr(false)) << "the newest view was selected";
    EXPECT_EQ(shown(), CreationTexts{"服务器1"});
    ASSERT_TRUE(cubit_->state().editor->selection());
    EXPECT_EQ(*cubit_->state().editor->selection(), Selection::collapsed(Position{{0}, 0}));

    type("新");
    EXPECT_EQ(stored("1"), CreationTexts{"paragraph:服务器1"}) << "not before the delay";
    // This starts the save, but the write itself runs on the database's thread, so the row has to
    // be waited for.
    clock_.advance(DocumentSaver::kSaveDelayMs);
    ASSERT_TRUE(pumpUntil([&] { return stored("1") == CreationTexts{"paragraph:新服务器1"}; }));
    // 1 marks the row as changed locally and still to be uploaded.
    EXPECT_EQ(row("1")->syncRemote, 1);

    // Switching shuts the first with its last change and opens the second.
    type("写");
    // The clock is not advanced after this edit, so the text can reach the table only if switching
    // views saves it.
    select("2");
    waitForDocument("2");
    EXPECT_EQ(shown(), CreationTexts{"服务器2"});
    ASSERT_TRUE(pumpUntil([&] { return stored("1") == CreationTexts{"paragraph:写新服务器1"}; }));

    // Closing the holder saves at once.
    type("二");
    // Again without advancing the clock: closing must not leave the last edit to a delay that will
    // not end.
    cubit_->close();
    ASSERT_TRUE(pumpUntil([&] { return stored("2") == CreationTexts{"paragraph:二服务器2"}; }));
    EXPECT_FALSE(cubit_->hasSaver());
}

TEST_F(CreationDocumentCubitTest, OfViewsChosenQuicklyTheLastOneStaysOpenWhicheverOpensLast)
{
    // Listening from before the views open, so that the log line of the late document is not
    // missed.
    mofan::test::UdpLogListener logs;
    // The first view's document comes from the server only after the second's.
    auto gate = std::make_shared<mofan::test::ReplyGate>();
    // Installed before start(), which asks for view 1 right away. The gate is captured as a shared
    // pointer because the handler belongs to the server and can outlive this test's body.
    server_.handle("POST", kView, [gate](const mofan::test::RecordedRequest& request) {
        const std::string id = request.json()["view_id"].get<std::string>();
        if (id == "1")
            gate->wait();
        return mofan::test::Reply::json(ok(viewJson(id, "1", documentJson("服务器" + id))));
    });
    start({viewJson("1"), viewJson("2")});
    // View 1 must really be on its way before view 2 is chosen; otherwise no late reply would come
    // and the test would prove nothing.
    ASSERT_TRUE(server_.waitForRequestsTo(kView, 1));
    select("2");
    waitForDocument("2");
    const std::shared_ptr<EditorState> shownEditor = cubit_->state().editor;
    gate->open();
    // The late document is cached just before its opening ends.
    ASSERT_TRUE(pumpUntil([&] {
        const QStringList lines = mofan::test::stripAnsi(logs.lines());
        return std::any_of(lines.begin(), lines.end(), [](const QString& line) {
            return line.contains(QStringLiteral("【远端数据缓存成功】")) && line.contains(QStringLiteral("id: 1"));
        });
    })) << mofan::test::stripAnsi(logs.lines()).join(u'\n').toStdString();
    // Lets the late opening run to its end. Checked right after the log line, the state could
    // still look right although the late document was about to replace it.
    processPendingEvents();
    EXPECT_EQ(cubit_->state().viewId, "2");
    EXPECT_EQ(cubit_->state().editor, shownEditor);
    EXPECT_EQ(shown(), CreationTexts{"服务器2"});
}

TEST_F(CreationDocumentCubitTest, AViewThatCannotOpenKeepsTheOpenOneAndADeletedOneShuts)
{
    start({viewJson("1"), viewJson("x2"), viewJson("3")});
    waitForDocument("1");
    const std::shared_ptr<EditorState> first = cubit_->state().editor;
    select("x2");
    // The second request shows that opening x2 was tried, so an empty openingId afterwards means
    // that the attempt ended and not that it has yet to begin.
    ASSERT_TRUE(server_.waitForRequestsTo(kView, 2));
    ASSERT_TRUE(pumpUntil([&] { return cubit_->state().openingId.isEmpty(); })) << "still on its way";
    EXPECT_EQ(cubit_->state().viewId, "1");
    // The same editor object, so the document was not closed and opened again, which would lose
    // its undo history.
    EXPECT_EQ(cubit_->state().editor, first);

    server_.replyJson("POST", "/api/v1/delete-workspace-view", ok(nullptr));
    // The first view is "1", the open one.
    bloc_->add(ViewsEventDeleteView{bloc_->state().views.first()});
    ASSERT_TRUE(pumpUntil([&] { return !cubit_->state().editor; }));
    EXPECT_EQ(cubit_->state().viewId, "");
}

namespace {

// The user's database refuses every write from now on, as a file made
// read-only or a full disk does, until it is turned back.
void refuseWrites(AppDatabase& database, bool refuse)
{
    // query_only is a setting of the connection, so it is made on the one the saves use. Reads go
    // on working, which lets the tests look at rows meanwhile, and waiting for the call makes sure
    // that the next save meets the new setting.
    database.runAndWait(
        [refuse](SqliteConnection& c) { c.execute(refuse ? "PRAGMA query_only = ON" : "PRAGMA query_only = OFF"); });
}

} // namespace

TEST_F(CreationDocumentCubitTest, AFailingSaveIsShownKeptAndTriedAgainUntilItWorks)
{
    start({viewJson("1")});
    waitForDocument("1");
    refuseWrites(*database_, true);

    type("一");
    clock_.advance(DocumentSaver::kSaveDelayMs);
    ASSERT_TRUE(pumpUntil([&] { return !cubit_->state().saveFailure.isEmpty(); }));
    EXPECT_EQ(documents_->unsavedText("1").has_value(), true) << "the text waits outside the table";
    // Keys typed meanwhile wait for the retry instead of failing one by one.
    type("二");
    clock_.advance(DocumentSaver::kSaveDelayMs);
    // Gives a save that had wrongly started the chance to run and show itself.
    processPendingEvents();

    refuseWrites(*database_, false);
    // The retry writes the text as it is now, not the one that failed: both 一 and 二 arrive in a
    // single save, and the copy kept outside the table is then dropped.
    clock_.advance(DocumentSaver::kFirstRetryMs);
    ASSERT_TRUE(pumpUntil([&] { return cubit_->state().saveFailure.isEmpty(); }));
    EXPECT_EQ(stored("1"), CreationTexts{"paragraph:二一服务器1"});
    EXPECT_FALSE(documents_->unsavedText("1").has_value());
}

TEST_F(CreationDocumentCubitTest, TheRetryWaitsLongerAfterEachFailureUpToThirtySeconds)
{
    start({viewJson("1")});
    waitForDocument("1");
    refuseWrites(*database_, true);
    type("一");
    clock_.advance(DocumentSaver::kSaveDelayMs);
    // The next wait counts from the end of the refused try, so the test goes on only when no save
    // is under way.
    ASSERT_TRUE(pumpUntil([&] { return !cubit_->state().saveFailure.isEmpty() && !cubit_->isSaving(); }));
    // A try starts as its wait ends; the next wait begins once the database
    // has refused it. The database is held meanwhile, so a try that starts
    // is still under way when it is looked at.
    const auto expectRetryAfter = [&](qint64 wait) {
        HeldDatabase slow(*database_);
        // Stopping one millisecond short and then adding it pins the wait exactly: for 1000,
        // nothing may start at 999.
        clock_.advance(wait - 1);
        EXPECT_FALSE(cubit_->isSaving()) << "not tried before " << wait << " ms";
        clock_.advance(1);
        EXPECT_TRUE(cubit_->isSaving()) << "tried at " << wait << " ms";
        // Lets the held try reach the database, where it is refused and begins the next wait.
        slow.open();
        ASSERT_TRUE(pumpUntil([&] { return !cubit_->isSaving(); }));
        EXPECT_FALSE(cubit_->state().saveFailure.isEmpty());
    };
    // Each wait doubles from 1000 to 16000; the next would be 32000 and is cut to 30000. The
    // repeats show that it stays there.
    for (const qint64 wait : {1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}) {
        SCOPED_TRACE(wait);
        expectRetryAfter(wait);
    }

    refuseWrites(*database_, false);
    clock_.advance(DocumentSaver::kLastRetryMs);
    ASSERT_TRUE(pumpUntil([&] { return cubit_->state().saveFailure.isEmpty(); }));
    EXPECT_EQ(stored("1"), CreationTexts{"paragraph:一服务器1"});

    // A save that worked starts the waits over.
    refuseWrites(*database_, true);
    type("二");
    clock_.advance(DocumentSaver::kSaveDelayMs);
    ASSERT_TRUE(pumpUntil([&] { return !cubit_->state().saveFailure.isEmpty() && !cubit_->isSaving(); }));
    expectRetryAfter(DocumentSaver::kFirstRetryMs);
    refuseWrites(*database_, false);
}

TEST_F(CreationDocumentCubitTest, DeletingTheOpenViewWhileItsSaveIsWrittenLeavesItDeleted)
{
    start({viewJson("1"), viewJson("2")});
    waitForDocument("1");
    server_.replyJson("POST", "/api/v1/delete-workspace-view", ok(nullptr));
    // Holding the database keeps the first save unfinished, so the deletion arrives between a save
    // under way and a further edit that waits for it.
    HeldDatabase slow(*database_);
    type("一");
    clock_.advance(DocumentSaver::kSaveDelayMs);
    ASSERT_TRUE(cubit_->isSaving());
    type("二"); // waits for the save under way

    bloc_->add(ViewsEventDeleteView{bloc_->state().views.first()});
    // Reached while the database is still held: neither the list nor the holder waits for the save
    // before letting go of the view.
    ASSERT_TRUE(pumpUntil([&] { return bloc_->state().views.size() == 1 && cubit_->state().viewId != "1"; }));
    slow.open();
    // The neighbour opens after the table has answered every save of the
    // deleted view that was asked for.
    waitForDocument("2");
    EXPECT_FALSE(row("1")) << "the removed view's row does not come back";
    EXPECT_FALSE(documents_->unsavedText("1").has_value());

    server_.replyJson("POST", kUpdate, ok(nullptr));
    // Uploads the local changes that are still pending; a row brought back by the late save would
    // show up among the requests.
    runTask(syncLocalDocuments(manager_));
    for (const auto& request : server_.requestsTo(kUpdate))
        EXPECT_NE(request.json()["view_id"], "1") << "nothing of it is uploaded";
}

TEST_F(CreationDocumentCubitTest, AViewWhoseVersionIsNoNumberShowsTheFailure)
{
    // The version "abc" does not keep the document from opening, but a save needs a number. The
    // database accepts writes here, so the failure comes from the version alone, and the text is
    // kept as after a refused write.
    storeRow(ViewEntity::fromJson(viewJson("1", "abc")).documentRow(QString::fromStdString(documentJson("本地")), 0));
    start({viewJson("1", "abc")});
    waitForDocument("1");
    type("新");
    clock_.advance(DocumentSaver::kSaveDelayMs);
    ASSERT_TRUE(pumpUntil([&] { return !cubit_->state().saveFailure.isEmpty(); }));
    EXPECT_TRUE(documents_->unsavedText("1").has_value());
}

TEST_F(CreationDocumentCubitTest, ATextUnsavedAtCloseIsOfferedBackAtTheNextOpening)
{
    start({viewJson("1")});
    waitForDocument("1");
    refuseWrites(*database_, true);
    type("留住");
    cubit_->close();
    // close() tried to save at once and was refused; the text must be kept aside before writes are
    // allowed again, or the save could succeed and leave nothing to offer.
    ASSERT_TRUE(pumpUntil([&] { return documents_->unsavedText("1").has_value(); }));
    refuseWrites(*database_, false);
    EXPECT_EQ(stored("1"), CreationTexts{"paragraph:服务器1"});

    // The next start: a new holder over the same files.
    cubit_ = CreationDocumentCubit::create(bloc_, documents_, clock_);
    waitForDocument("1");
    // The kept text is offered and not applied: the editor shows the stored document until
    // restoreUnsavedText() is called.
    EXPECT_TRUE(cubit_->state().unsavedTextOffered);
    EXPECT_EQ(shown(), CreationTexts{"服务器1"});
    cubit_->restoreUnsavedText();
    EXPECT_FALSE(cubit_->state().unsavedTextOffered);
    EXPECT_EQ(shown(), CreationTexts{"留住服务器1"});
    // Restored text counts as an ordinary edit, so it is saved after the usual delay, and the kept
    // copy goes once it is in the table.
    clock_.advance(DocumentSaver::kSaveDelayMs);
    ASSERT_TRUE(pumpUntil([&] { return stored("1") == CreationTexts{"paragraph:留住服务器1"}; }));
    EXPECT_FALSE(documents_->unsavedText("1").has_value());
    // One undo brings the opened text back.
    cubit_->state().editor->undo();
    EXPECT_EQ(shown(), CreationTexts{"服务器1"});
}

TEST_F(CreationDocumentCubitTest, AnOfferedTextCanBeThrownAway)
{
    // Kept before the view opens, since the offer is made on opening.
    documents_->keepUnsavedText("1", QString::fromStdString(documentJson("旧的")));
    start({viewJson("1")});
    waitForDocument("1");
    ASSERT_TRUE(cubit_->state().unsavedTextOffered);
    // Throws away the kept copy and leaves the editor's text as it was opened.
    cubit_->discardUnsavedText();
    EXPECT_FALSE(cubit_->state().unsavedTextOffered);
    EXPECT_FALSE(documents_->unsavedText("1").has_value());
    EXPECT_EQ(shown(), CreationTexts{"服务器1"});
}
