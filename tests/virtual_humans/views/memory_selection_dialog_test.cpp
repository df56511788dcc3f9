// Choosing memory segments against the loopback server, as a user does it:
// documents on the left, segments on the right, the working copy of the
// selection, and what "确定" hands back.
#include "virtual_humans/views/memory_selection_dialog.h"

#include "virtual_humans/state/memory_documents_bloc.h"
#include "virtual_humans/virtual_humans_test_env.h"

#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/theme/themed_frame.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/text/general_text.h"
#include "support/kit_test_util.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <future>
#include <mutex>

using namespace mofan;
using namespace mofan::test;

namespace {

// Opens the selection dialog on a live documents bloc and works it by clicks, checking the working
// copy of the selection, the badges and what the caller gets back. loadDocuments() fills the bloc,
// giveSegments() scripts what the server has for a document, and fetchSegments() puts it into the
// bloc ahead of time; open() then starts the dialog as a coroutine. The order matters, because
// settle() works only until the dialog is open. Waits inside the dialog run on clock_, which a
// test advances by hand, so early and late answers can be told apart.
Json documentsPage(int from, int count, bool hasMore)
{
    Json docs = Json::array();
    for (int i = from; i < from + count; ++i) {
        Json doc{{"id", "d" + std::to_string(i)}, {"name", "笔记" + std::to_string(i) + ".txt"}, {"word_count", 100 + i}};
        if (i == 2)
            doc["resource"] = Json::parse(R"({"id":"r2","uuid":"u-1","file_name":"旅行日记.pdf","file_size":1,
                "file_type":"pdf","oss_key":"k","is_deleted":false,"created_at":"","updated_at":""})");
        docs.push_back(doc);
    }
    return Json{{"code", 0}, {"data", {{"data", docs}, {"has_more", hasMore}}}, {"msg", ""}};
}

class MemorySelectionDialogTest : public VirtualHumansTestEnv {
protected:
    void SetUp() override
    {
        VirtualHumansTestEnv::SetUp();
        // The script is shared with the server's thread, which may still answer once the test has gone.
        server_.handle("GET", kMemorySegmentsPath,
                       [script = script_](const RecordedRequest& r) { return segmentsFor(*script, r.param("document_id")); });
        host_ = std::make_unique<ThemedFrame>();
        host_->resize(1000, 800);
        showActive(host_.get());
    }
    void TearDown() override
    {
        // The dialog goes with its host before the bloc is closed. The check for null covers a
        // test that ends before it has made a bloc.
        host_.reset();
        if (bloc_)
            bloc_->close();
        processPendingEvents();
    }

    // Segments of a document: s<doc>-1 ... s<doc>-n with contents "内容 ...".
    void giveSegments(const std::string& document, int count)
    {
        // The server's thread reads the same maps while it answers, so the test's thread has to
        // take the lock to write them.
        std::lock_guard lock(script_->mutex);
        script_->counts[document] = count;
    }
    // Makes the next request for this document wait until the returned function is called. Call
    // that function once at most, as a second set_value throws. If it is dropped without a call,
    // the broken promise ends the wait too.
    std::function<void()> holdSegments(const std::string& document)
    {
        auto gate = std::make_shared<std::promise<void>>();
        std::lock_guard lock(script_->mutex);
        script_->gates[document] = gate->get_future().share();
        return [gate] { gate->set_value(); };
    }
    // Shared between the test's thread and the server's; counts and gates are touched under the
    // mutex.
    struct SegmentScript {
        std::mutex mutex;
        std::map<std::string, int> counts;
        std::map<std::string, std::shared_future<void>> gates;
    };
    // Reads the script under the lock but waits for the gate outside it. Waiting with the lock
    // held would block giveSegments(), holdSegments() and the answers for other documents.
    static Reply segmentsFor(SegmentScript& script, const std::string& document)
    {
        std::shared_future<void> gate;
        int count = 0;
        {
            std::lock_guard lock(script.mutex);
            // A document without a scripted count gets 0 here and so an empty list, not an error.
            count = script.counts[document];
            if (auto it = script.gates.find(document); it != script.gates.end()) {
                gate = it->second;
                // A gate holds one request. Once it has been taken out, later requests for the
                // same document are answered at once.
                script.gates.erase(it);
            }
        }
        // Without a gate the future has no shared state, and waiting on such a future is not
        // allowed.
        if (gate.valid())
            gate.wait();
        Json segments = Json::array();
        for (int i = 1; i <= count; ++i)
            segments.push_back({{"id", "s" + document + "-" + std::to_string(i)},
                                {"content", "内容 " + document + "-" + std::to_string(i)}});
        return Reply::json({{"code", 0}, {"data", {{"data", segments}}}, {"msg", ""}});
    }

    // The bloc as instant creation keeps it, its first page loaded.
    void loadDocuments(Json firstPage)
    {
        server_.replyJson("GET", kMemoryDocumentsPath, firstPage);
        bloc_ = std::make_shared<MemoryDocumentsBloc>("vh-1");
        bloc_->add(MemoryEventInitialLoad{"vh-1"});
        settle();
    }
    // Counts on bloc_ being the sole owner. Once open() has run, the dialog's coroutine holds the
    // bloc too, so tests with an open dialog wait on the bloc's state with pumpUntil instead.
    void settle() { ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; })); }
    // The bloc holds the document's segments.
    void fetchSegments(const QString& document)
    {
        bloc_->add(MemoryEventFetchSegments{document});
        settle();
    }

    void open(MemorySelection selection = {})
    {
        // Cleared on each opening, because a test may open the dialog several times and must not
        // read the result of the time before.
        closed_ = false;
        confirmed_.reset();
        task_ = run(bloc_, std::move(selection), host_.get(), this);
        processPendingEvents();
        auto dialogs = host_->window()->findChildren<MemorySelectionDialog*>();
        // Exactly one: a dialog left over from an earlier opening would fail here, before the test
        // could work on the wrong one.
        ASSERT_EQ(dialogs.size(), 1);
        dialog_ = dialogs.front();
    }
    // A static coroutine that takes what it needs as parameters, so the bloc and the selection
    // live in its frame while the dialog is open. closed_ is set however the dialog ends,
    // confirmed_ only through onConfirm; closed_ without confirmed_ means the user left without
    // confirming.
    static QCoro::Task<> run(std::shared_ptr<MemoryDocumentsBloc> bloc, MemorySelection selection, QWidget* host,
                             MemorySelectionDialogTest* test)
    {
        auto onConfirm = [test](const MemorySelection& s) { test->confirmed_ = s; };
        co_await showMemorySelectionDialog(std::move(bloc), std::move(selection), onConfirm, host);
        test->closed_ = true;
    }

    // After a click: the rows are built anew.
    void flush()
    {
        processPendingEvents();
        processPendingEvents();
    }
    void clickDocument(const QString& id)
    {
        // Looked up on each click, since a click has the rows built anew and a row kept from
        // before would be stale.
        QWidget* row = dialog_->documentRow(id);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 4, row->height() / 2));
        flush();
    }
    void tickDocument(const QString& id)
    {
        ASSERT_NE(dialog_->documentCheckBox(id), nullptr);
        dialog_->documentCheckBox(id)->click();
        flush();
    }
    void tickSegment(const QString& id)
    {
        ASSERT_NE(dialog_->segmentCheckBox(id), nullptr);
        dialog_->segmentCheckBox(id)->click();
        flush();
    }
    // Tells three cases apart: the badge's text, an empty string for a row without a badge, and
    // "<no row>". An expected "" therefore can't be met by a missing row.
    QString badge(const QString& document) const
    {
        auto* row = dialog_->documentRow(document);
        if (!row)
            return "<no row>";
        auto* badge = row->findChild<QLabel*>(QStringLiteral("badge:") + document);
        return badge ? badge->text() : QString();
    }
    // The dialog's working copy as text, in the order in which documents and segments were chosen,
    // not sorted.
    QString selection() const { return toString(dialog_->selectedSegments()); }
    bool shows(const char* name) const
    {
        // A widget that does not exist and one that is hidden both give false, so a false result
        // does not tell them apart.
        auto* widget = dialog_->findChild<QWidget*>(name);
        return widget && widget->isVisibleTo(dialog_);
    }

    std::shared_ptr<MemoryDocumentsBloc> bloc_;
    std::unique_ptr<ThemedFrame> host_;
    MemorySelectionDialog* dialog_ = nullptr;
    QCoro::Task<> task_;
    bool closed_ = false;
    std::optional<MemorySelection> confirmed_;
    std::shared_ptr<SegmentScript> script_ = std::make_shared<SegmentScript>();
};

} // namespace

TEST_F(MemorySelectionDialogTest, TickingADocumentWhoseSegmentsAreHeldSelectsThemAll)
{
    loadDocuments(documentsPage(1, 3, false));
    giveSegments("d2", 3);
    fetchSegments("d2");
    open();
    EXPECT_TRUE(shows("segmentHint"));
    EXPECT_EQ(dialog_->findChild<GeneralText*>("documentCount")->text(), "3个文档");

    // The segments are already in the bloc, so the selection is complete after the click and the
    // clock needs no advance.
    tickDocument("d2");
    EXPECT_EQ(selection(), "{d2: {sd2-1, sd2-2, sd2-3}}");
    EXPECT_EQ(dialog_->shownDocumentId(), std::optional<QString>("d2"));
    EXPECT_TRUE(dialog_->documentCheckBox("d2")->isChecked());
    EXPECT_EQ(badge("d2"), "3段");
    EXPECT_EQ(dialog_->findChild<GeneralText*>("shownTitle")->text(), "旅行日记.pdf") << "the resource's file name";
    // The one request was made by fetchSegments() before the dialog opened.
    EXPECT_EQ(server_.requestCount(kMemorySegmentsPath), 1u) << "held segments are not fetched again";
}

TEST_F(MemorySelectionDialogTest, UntickingTheLastSegmentRemovesTheDocument)
{
    loadDocuments(documentsPage(1, 3, false));
    giveSegments("d1", 2);
    fetchSegments("d1");
    open();
    clickDocument("d1");
    tickSegment("sd1-2");
    EXPECT_EQ(selection(), "{d1: {sd1-2}}");
    EXPECT_EQ(badge("d1"), "1段");
    // One segment of two is enough to tick the document; its box does not mean that the whole
    // document is selected.
    EXPECT_TRUE(dialog_->documentCheckBox("d1")->isChecked());

    tickSegment("sd1-2");
    // The document's entry goes with its last segment. An empty set left behind would print as
    // "d1: {}".
    EXPECT_EQ(selection(), "{}");
    EXPECT_EQ(badge("d1"), "") << "no badge";
    EXPECT_FALSE(dialog_->documentCheckBox("d1")->isChecked());
}

TEST_F(MemorySelectionDialogTest, SelectAllTogglesTheShownDocument)
{
    loadDocuments(documentsPage(1, 1, false));
    giveSegments("d1", 3);
    fetchSegments("d1");
    open();
    clickDocument("d1");
    // Finds the label again on each call, because the part that holds it may have been rebuilt
    // after a click.
    auto icon = [this] { return dialog_->findChild<QLabel*>("selectAllIcon")->text(); };
    EXPECT_EQ(icon(), "☐");
    // Starts from one segment of three, so the next click has to complete the selection and not
    // clear it.
    tickSegment("sd1-1");

    QTest::mouseClick(dialog_->selectAllButton(), Qt::LeftButton);
    flush();
    EXPECT_EQ(selection(), "{d1: {sd1-1, sd1-2, sd1-3}}") << "some selected: all";
    EXPECT_EQ(icon(), "☑");
    QTest::mouseClick(dialog_->selectAllButton(), Qt::LeftButton);
    flush();
    EXPECT_EQ(selection(), "{}") << "all selected: none";
    EXPECT_EQ(icon(), "☐");
}

TEST_F(MemorySelectionDialogTest, ConfirmHandsBackContentsInMapThenSetOrder)
{
    loadDocuments(documentsPage(1, 3, false));
    giveSegments("d3", 3);
    giveSegments("d1", 2);
    fetchSegments("d3");
    fetchSegments("d1");
    open();
    clickDocument("d3");
    // Chosen against the sorted order on both levels: d3 before d1, and segment 3 before segment
    // 1. A container that sorts would give another result below.
    tickSegment("sd3-3");
    tickSegment("sd3-1");
    clickDocument("d1");
    tickSegment("sd1-2");

    QTest::mouseClick(dialog_->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return closed_; }));
    ASSERT_TRUE(confirmed_.has_value());
    EXPECT_EQ(toString(confirmed_->selectedSegments), "{d3: {sd3-3, sd3-1}, d1: {sd1-2}}");
    // The contents form one flat list that follows the selection document by document, so each
    // entry matches the id at the same place.
    EXPECT_EQ(confirmed_->contents, QStringList({"内容 d3-3", "内容 d3-1", "内容 d1-2"}));
    EXPECT_EQ(confirmed_->segmentCount(), 3);
}

TEST_F(MemorySelectionDialogTest, LeavingWithoutConfirmChangesNothing)
{
    loadDocuments(documentsPage(1, 2, false));
    giveSegments("d1", 2);
    fetchSegments("d1");
    MemorySelection given;
    given.selectedSegments.insert("d1", OrderedSet<QString>{"sd1-1"});
    given.contents = {"内容 d1-1"};

    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    // The actions read dialog_ when they run, so one table serves the new dialog that each case
    // opens.
    const std::vector<Case> cases = {
        {"cancel", [this] { QTest::mouseClick(dialog_->cancelButton(), Qt::LeftButton); }},
        {"close", [this] { QTest::mouseClick(dialog_->closeButton(), Qt::LeftButton); }},
        {"beside the dialog",
         [this] {
             // The barrier lies under the dialog and spans the host; a click at (2, 2) hits its
             // corner, well away from the dialog.
             QWidget* barrier = OverlayLayer::of(host_.get())->entries().front();
             QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(2, 2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(given);
        // Changes the working copy before leaving. Without a change, an untouched selection would
        // prove nothing.
        tickSegment("sd1-2");
        tickDocument("d2");
        c.leave();
        ASSERT_TRUE(pumpUntil([&] { return closed_; }));
        EXPECT_FALSE(confirmed_.has_value());
        EXPECT_EQ(toString(given.selectedSegments), "{d1: {sd1-1}}") << "the caller's selection is untouched";
    }
}

TEST_F(MemorySelectionDialogTest, ReopeningShowsTheFirstChosenDocumentAtOnce)
{
    loadDocuments(documentsPage(1, 3, false));
    giveSegments("d2", 2);
    MemorySelection earlier;
    // d2 goes in before d1, so the first chosen document differs from the first one in the list.
    earlier.selectedSegments.insert("d2", OrderedSet<QString>{"sd2-1"});
    earlier.selectedSegments.insert("d1", OrderedSet<QString>{"sd1-1"});

    open(earlier);
    EXPECT_EQ(dialog_->shownDocumentId(), std::optional<QString>("d2"));
    EXPECT_TRUE(shows("noSegments")) << "not held yet, and not fetched on opening";
    EXPECT_EQ(server_.requestCount(kMemorySegmentsPath), 0u);
    // The badges count the ids in the selection handed in, so they are right although no segments
    // have been fetched.
    EXPECT_EQ(badge("d2"), "1段");
    EXPECT_EQ(badge("d1"), "1段");

    clickDocument("d2");
    EXPECT_TRUE(dialog_->isLoadingSegments());
    ASSERT_TRUE(pumpUntil([&] { return bloc_->state().docSegments.contains("d2"); }));
    // Segments that have arrived are shown only when the wait is over. They must be in the bloc
    // first: with the clock advanced before that, the wait would end with nothing held.
    clock_->advance(MemorySelectionDialog::kSegmentWaitMs);
    flush();
    EXPECT_FALSE(dialog_->isLoadingSegments());
    ASSERT_NE(dialog_->segmentCheckBox("sd2-1"), nullptr);
    EXPECT_TRUE(dialog_->segmentCheckBox("sd2-1")->isChecked());
    EXPECT_FALSE(dialog_->segmentCheckBox("sd2-2")->isChecked());
    const auto* content = dialog_->findChild<GeneralText*>("segmentContent");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->params().maxLines, std::optional<int>(3));
    EXPECT_EQ(content->parentWidget()->toolTip(), "内容 d2-1") << "the whole content as a tooltip";
}

TEST_F(MemorySelectionDialogTest, SegmentsThatComeAfterTheWaitSelectNothing)
{
    loadDocuments(documentsPage(1, 2, false));
    giveSegments("d1", 2);
    giveSegments("d2", 2);
    open();

    tickDocument("d1");
    // Both steps in this order make an answer within the wait: first the segments are held, then
    // the wait runs out and they are selected.
    ASSERT_TRUE(pumpUntil([&] { return bloc_->state().docSegments.contains("d1"); }));
    clock_->advance(MemorySelectionDialog::kSegmentWaitMs);
    flush();
    EXPECT_EQ(selection(), "{d1: {sd1-1, sd1-2}}") << "arrived within the wait";

    // Set up before the tick, as the gate is taken by the request that the tick sends.
    const auto release = holdSegments("d2");
    tickDocument("d2");
    // The first request was for d1. Once the second is in, d2's answer is surely held while the
    // clock moves past the wait.
    ASSERT_TRUE(server_.waitForRequestsTo(kMemorySegmentsPath, 2));
    clock_->advance(MemorySelectionDialog::kSegmentWaitMs);
    flush();
    EXPECT_EQ(selection(), "{d1: {sd1-1, sd1-2}}") << "nothing held at the end of the wait";
    EXPECT_FALSE(dialog_->documentCheckBox("d2")->isChecked());
    release();
    // The late segments do reach the bloc. The check after it shows that they no longer change the
    // selection.
    ASSERT_TRUE(pumpUntil([&] { return bloc_->state().docSegments.contains("d2"); }));
    flush();
    EXPECT_EQ(selection(), "{d1: {sd1-1, sd1-2}}");
}

TEST_F(MemorySelectionDialogTest, ScrollingNearTheEndAsksForMoreOnlyWhileThereIsMore)
{
    loadDocuments(documentsPage(1, 20, true));
    open();
    QScrollBar* bar = dialog_->documentList()->verticalScrollBar();
    // The positions below lie 150 and 90 before the end, so the range has to be clearly longer
    // than that.
    ASSERT_GT(bar->maximum(), 200) << "the list scrolls";
    server_.replyJson("GET", kMemoryDocumentsPath, documentsPage(21, 5, false));
    // 150 pixels before the end asks for nothing and 90 does, so the distance that sets off a load
    // lies between the two.
    bar->setValue(bar->maximum() - 150);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kMemoryDocumentsPath), 1u) << "not near the end yet";

    bar->setValue(bar->maximum() - 90);
    // Read before any events are pumped, so the answer can't have been handled yet and the loading
    // state is certain to be seen.
    EXPECT_TRUE(bloc_->state().isLoadingMore);
    EXPECT_TRUE(dialog_->showsLoadingMore());
    ASSERT_TRUE(pumpUntil([&] { return !bloc_->state().isLoadingMore; }));
    flush();
    EXPECT_EQ(server_.requestCount(kMemoryDocumentsPath), 2u);
    // The first page's 20 documents and the 5 new ones; the further page is appended and does not
    // replace the list.
    EXPECT_EQ(bloc_->state().documents.size(), 25);
    EXPECT_EQ(dialog_->findChild<GeneralText*>("documentCount")->text(), "25个文档");
    EXPECT_FALSE(dialog_->showsLoadingMore());

    bar = dialog_->documentList()->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_FALSE(bloc_->state().isLoadingMore) << "no more pages, nothing asked";
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kMemoryDocumentsPath), 2u);
}

TEST_F(MemorySelectionDialogTest, WithoutDocumentsOnlyAWaitOrAMessageShows)
{
    // The outer lambda is called on the spot: it installs the held reply, and release is the
    // function it returns. This has to come before the bloc asks for its documents.
    const auto release = [this] {
        auto gate = std::make_shared<std::promise<void>>();
        std::shared_future<void> held = gate->get_future().share();
        server_.handle("GET", kMemoryDocumentsPath, [held](const RecordedRequest&) {
            held.wait();
            return Reply::json({{"code", 0}, {"data", {{"data", Json::array()}}}, {"msg", ""}});
        });
        return [gate] { gate->set_value(); };
    }();
    bloc_ = std::make_shared<MemoryDocumentsBloc>("vh-1");
    // Sent without settle(), which would wait for the held reply. The dialog opens while the first
    // page is still loading.
    bloc_->add(MemoryEventInitialLoad{"vh-1"});
    open();
    EXPECT_EQ(dialog_->confirmButton()->isVisibleTo(dialog_), false) << "no header and no buttons while waiting";
    EXPECT_EQ(dialog_->findChildren<LoadingSpinner*>().isEmpty(), false);
    release();
    ASSERT_TRUE(pumpUntil([&] { return !bloc_->state().isLoading; }));
    // The finished but empty load still brings no buttons, just the message in place of the
    // spinner.
    EXPECT_FALSE(dialog_->confirmButton()->isVisibleTo(dialog_));
    ASSERT_TRUE(shows("emptyDocuments"));
}

TEST_F(MemorySelectionDialogTest, ScreenshotsInBothModes)
{
    loadDocuments(documentsPage(1, 6, true));
    giveSegments("d2", 4);
    fetchSegments("d2");
    open();
    tickDocument("d2");
    // Ticking the document took its four segments; this one is taken out again, so the pictures
    // show ticked and unticked rows together.
    tickSegment("sd2-3");
    const QString dir = mofan::test::screenshotDir();
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        host_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        clock_->advance(400); // the barrier's fade
        flush();
        const auto* title = dialog_->findChild<GeneralText*>("shownTitle");
        ASSERT_NE(title, nullptr);
        // Asks for the lines at the title's real width, so a title that is cut short or wrapped in
        // either mode fails before the picture is saved.
        EXPECT_EQ(title->visibleLines(title->width()), QStringList("旅行日记.pdf"));
        const QString name = brightness == Brightness::dark ? "memory-selection-dark.png" : "memory-selection-light.png";
        EXPECT_TRUE(host_->grab().save(QDir(dir).filePath(name)));
    }
}
