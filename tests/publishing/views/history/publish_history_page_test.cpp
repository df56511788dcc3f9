// The publish history page against the loopback server: the query of each
// load, the filters, paging, the empty state, failed and overlapping loads,
// the detail panel, "重新编辑" and the line's actions in a narrow window.
#include "core/logging/log.h"
#include "kit/buttons/general_button.h"
#include "kit/dropdown/general_input_dropdown.h"
#include "kit/hover/tap_area.h"
#include "kit/inputs/app_text_field.h"
#include "kit/text/general_text.h"
#include "kit/pagination/page_number_bar.h"
#include "publishing/views/history/date_range_field.h"
#include "publishing/views/history/publish_history_cover.h"
#include "publishing/views/history/publish_history_page.h"
#include "publishing/views/history/publish_job_detail_panel.h"
#include "records/json_read.h"
#include "shell/router/route_history.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/layout_checks.h"
#include "support/reply_gate.h"
#include "support/signed_in_storage.h"
#include "support/strip_ansi.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"
#include "workspace/state/view_list_bloc.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace mofan;

namespace {

// Shared by the routes and the request counts, so both always mean the same endpoint.
const std::string kHistoryJobsPath = "/api/v1/get-publish-jobs";

// The reply's data: a paged list of the jobs.
Json historyPageReply(Json items, int totalPages)
{
    // Counted first, because the items are moved into the reply below.
    const auto count = items.size();
    // Code 0 marks success. The total is the number of jobs in this reply, not over all pages;
    // total_pages is the figure the tests vary to get a longer page bar.
    return Json{{"code", 0},
                {"data",
                 {{"items", std::move(items)},
                  {"total", count},
                  {"page", 0},
                  {"size", 10},
                  {"total_pages", totalPages},
                  {"max_page", totalPages},
                  {"last", false},
                  {"first", true},
                  {"visible", count}}},
                {"msg", ""}};
}

Json historyJob(const std::string& title, const std::string& viewId = "v1")
{
    // The empty cover keeps the line on its placeholder, and with no platform ids it has no logos.
    return Json{{"id", "j-" + viewId}, {"status", "completed"}, {"title", title}, {"view_id", viewId},
                {"cover", ""},         {"completed_at", "2024-05-13 09:30:00"}};
}

// Each request is answered with one job titled by the request's query, so a
// line tells which load it came from.
Json historyJobsNamedByQuery(const test::RecordedRequest& request, int count = 1)
{
    Json items = Json::array();
    // Takes what follows the "?". If there were none, find() would give npos, adding 1 would wrap
    // to 0, and the whole target would become the title.
    const std::string query = request.target.substr(request.target.find('?') + 1);
    // View ids count from 0, so the first job is "v0"; the re-edit test relies on that.
    for (int i = 0; i < count; ++i)
        items.push_back(historyJob(query, "v" + std::to_string(i)));
    return items;
}

// Fixture for a signed-in page against a loopback server. The default route titles each job with
// the query that asked for it, so a test can read from the shown line which load it came from. A
// test that needs another reply sets its route before open(), or before the action that triggers
// the next load.
class PublishHistoryPageTest : public ::testing::Test {
protected:
    PublishHistoryPageTest()
    {
        // Five pages are claimed whatever page is asked for, so the page bar has numbers to press.
        server.handle("GET", kHistoryJobsPath, [](const test::RecordedRequest& request) {
            return test::Reply::json(historyPageReply(historyJobsNamedByQuery(request), 5));
        });
    }
    // The page goes first, while the server, the storage and the log listener it works with still
    // exist.
    ~PublishHistoryPageTest() override { page.reset(); }

    // Opens the page and waits for its first load to show.
    void open(PublishHistoryServices services = {})
    {
        // The page starts its first load without further prompting, so the routes must be in place
        // by now.
        page = std::make_unique<PublishHistoryPage>(std::move(services));
        page->resize(1200, 760);
        test::showActive(page.get());
        ASSERT_TRUE(server.waitForRequestsTo(kHistoryJobsPath, 1));
        // A request seen by the server does not yet mean its reply is shown, so the display is
        // waited for separately. Either outcome ends the wait, which lets tests with an empty
        // first page use open() too.
        ASSERT_TRUE(test::pumpUntil([&] { return !page->entries().isEmpty() || page->emptyFirstPage(); }));
    }

    // The query text of each load so far, in the order the server received them. Its size also
    // serves as the number of loads.
    std::vector<std::string> queries() const
    {
        std::vector<std::string> out;
        for (const auto& request : server.requestsTo(kHistoryJobsPath))
            out.push_back(request.target.substr(request.target.find('?') + 1));
        return out;
    }

    // Waits for the n-th load and for the page to show what it gave.
    std::string nextShownQuery(std::size_t n)
    {
        EXPECT_TRUE(server.waitForRequestsTo(kHistoryJobsPath, n));
        // The loads count from 1, so the opening load is 1 and the first reload is 2. at() throws
        // if that load never arrived, instead of reading past the end.
        const std::string query = queries().at(n - 1);
        // This works only with replies titled by their query. A test with fixed or empty replies
        // has to wait for something else, such as a serial or an empty list.
        EXPECT_TRUE(test::pumpUntil([&] {
            return !page->entries().isEmpty() && page->entries().first().title == QString::fromStdString(query);
        }));
        return query;
    }

    QStringList logLines()
    {
        // The marker is logged last and waited for, so the lines before it can be checked without
        // guessing at a delay.
        logDebug(QStringLiteral("history page test mark"));
        QStringList lines;
        (void)test::pumpUntil([&] {
            lines = test::stripAnsi(logs.lines());
            return lines.contains(QStringLiteral("history page test mark"));
        });
        return lines;
    }

    void pressPage(int number)
    {
        PageNumberBar* bar = page->pageBar();
        ASSERT_TRUE(bar);
        // Buttons are told apart by their label. One without a text child, or with other text, is
        // passed over.
        for (GeneralButton* button : bar->pageButtons()) {
            auto* label = button->findChild<GeneralText*>();
            if (label && label->text() == QString::number(number)) {
                QTest::mouseClick(button, Qt::LeftButton);
                // Returning here leaves FAIL() below to be reached only when no button carries the
                // number.
                return;
            }
        }
        FAIL() << "no button for page " << number;
    }

    // The server comes before the storage, which is built from it.
    test::TestServer server;
    test::SignedInStorage storage{server};
    test::UdpLogListener logs;
    // A pointer, so that the page is built when a test has its routes ready and not along with the
    // fixture.
    std::unique_ptr<PublishHistoryPage> page;
};

} // namespace

TEST_F(PublishHistoryPageTest, OpeningAsksForTheFirstTenMostRecentlyCompleted)
{
    open();
    EXPECT_EQ(queries(), std::vector<std::string>{"page=0&size=10&sort=-completed_at&keyword&type&start&end"});
    // The header is the bare token, with no scheme word before it.
    EXPECT_EQ(server.requestsTo(kHistoryJobsPath).front().header("Authorization"), "tok-1");
    EXPECT_EQ(page->currentPage(), 1);
    EXPECT_EQ(page->totalPages(), 5);
    ASSERT_EQ(page->lines().size(), 1);
    EXPECT_EQ(page->lines().first()->serialText(), "1");
    QStringList heads;
    for (const QString& head : PublishHistoryPage::columnHeads())
        heads << head;
    EXPECT_EQ(heads, (QStringList{"序号", "封面", "标题", "类型", "发布时间", "发布平台", "进度"}));
    ASSERT_TRUE(page->pageBar());
    EXPECT_EQ(page->pageBar()->currentPage(), 1);
}

TEST_F(PublishHistoryPageTest, TypingOnlyLogsAndSearchAsksForTheCurrentPageOfTheFilteredList)
{
    open();
    // Moving to page 2 first makes the later checks meaningful: a search that jumped back to the
    // first page would send page=0 and not page=1.
    pressPage(2);
    EXPECT_EQ(nextShownQuery(2), "page=1&size=10&sort=-completed_at&keyword&type&start&end");
    logs.clear();

    // The keys are sent one at a time and each change is logged, so both the first letter and the
    // full word must appear.
    QTest::keyClicks(page->keywordInput()->editorWidget(), QStringLiteral("news"));
    test::processPendingEvents();
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("搜索关键字: n"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("搜索关键字: news")));
    // The two loads are the opening one and the change to page 2.
    EXPECT_EQ(queries().size(), 2u) << "typing loads nothing";
    ASSERT_TRUE(page->keywordClearButton());

    QTest::mouseClick(page->searchButton(), Qt::LeftButton);
    EXPECT_EQ(nextShownQuery(3), "page=1&size=10&sort=-completed_at&keyword=news&type&start&end")
        << "the search stays on page 2";
    // Shown pages count from 1, so page=1 in the query is page 2 here.
    EXPECT_EQ(page->currentPage(), 2);

    // Clearing the keyword loads again without it.
    QTest::mouseClick(page->keywordClearButton(), Qt::LeftButton);
    EXPECT_EQ(nextShownQuery(4), "page=1&size=10&sort=-completed_at&keyword&type&start&end");
    // The clear button exists only while there is a keyword to clear.
    EXPECT_FALSE(page->keywordClearButton());
}

TEST_F(PublishHistoryPageTest, ATypeChoiceIsLoggedAndReloads)
{
    open();
    logs.clear();
    page->typeChoice()->openList();
    // The second of the two choices is the video one.
    ASSERT_EQ(page->typeChoice()->listItems().size(), 2);
    QTest::mouseClick(page->typeChoice()->listItems().at(1), Qt::LeftButton);
    EXPECT_EQ(nextShownQuery(2), "page=0&size=10&sort=-completed_at&keyword&type=video&start&end");
    // The log holds the value that is sent, "video", while the field shows its label.
    EXPECT_TRUE(logLines().contains(QStringLiteral("选择的类型: video")));
    EXPECT_EQ(page->typeChoice()->fieldText(), "视频");
}

TEST_F(PublishHistoryPageTest, AConfirmedRangeIsSentAsDaysAndClearingDropsIt)
{
    // The calendar refuses days after today, so today is set to 13 May before the page opens; 2
    // and 10 May can then be picked whatever the real date is.
    storage.clock->setNow(QDateTime(QDate(2024, 5, 13), QTime(10, 0)));
    open();
    QTest::mouseClick(page->dateRangeField()->box(), Qt::LeftButton, {}, QPoint(10, 10));
    DateRangeDialog* dialog = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (dialog = page->findChild<DateRangeDialog*>()) != nullptr; }));
    dialog->calendar()->pick(QDate(2024, 5, 2));
    dialog->calendar()->pick(QDate(2024, 5, 10));
    // The one load is still the opening one; the filter changes on confirming.
    EXPECT_EQ(queries().size(), 1u) << "picking reports nothing yet";
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(nextShownQuery(2), "page=0&size=10&sort=-completed_at&keyword&type&start=2024-05-02&end=2024-05-10");
    // The filters keep the day as the same text that goes into the query.
    EXPECT_EQ(page->filters().start, std::optional<QString>("2024-05-02"));

    ASSERT_TRUE(page->dateRangeField()->clearButton());
    QTest::mouseClick(page->dateRangeField()->clearButton(), Qt::LeftButton);
    EXPECT_EQ(nextShownQuery(3), "page=0&size=10&sort=-completed_at&keyword&type&start&end");
}

TEST_F(PublishHistoryPageTest, LinesShowTheJobsOfTheirPage)
{
    // This reply is the same for each page. The first job has an empty title, so the document's
    // name is shown, and its "0" for zhihu leaves one logo out of two ids.
    server.replyJson("GET", kHistoryJobsPath,
                     historyPageReply(Json::array({
                                          Json{{"title", ""},
                                               {"zhihu_view_id", "0"},
                                               {"xhs_view_id", "x"},
                                               {"view_id", "v1"},
                                               {"completed_at", "2024-05-13 09:30:00"},
                                               {"workspace_view", {{"name", "文档的名字"}, {"view_type", "video"}}}},
                                          Json{{"title", "第二篇"}, {"view_id", "v2"}},
                                      }),
                                      4));
    open();
    ASSERT_EQ(page->lines().size(), 2);
    const PublishHistoryLine* first = page->lines().at(0);
    EXPECT_EQ(first->serialText(), "1");
    EXPECT_EQ(first->titleText(), "文档的名字");
    EXPECT_EQ(first->typeText(), "视频");
    EXPECT_EQ(first->timeText(), "2024-05-13 09:30:00");
    ASSERT_EQ(first->logos().size(), 1);
    EXPECT_EQ(first->logos().first()->property("asset").toString(), "assets/images/platform_logos/xiaohongshu.png");
    EXPECT_EQ(page->lines().at(1)->typeText(), "图文");
    EXPECT_EQ(page->lines().at(1)->timeText(), "");
    // The line hands out its cover as a general widget; the cast gives access to the loading
    // phase.
    const auto* cover = qobject_cast<PublishHistoryCover*>(first->cover());
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->phase(), PublishHistoryCover::Phase::placeholder) << "an empty cover shows the placeholder at once";

    pressPage(3);
    ASSERT_TRUE(server.waitForRequestsTo(kHistoryJobsPath, 2));
    // Both pages hold the same titles, so the serial is what tells them apart: page 3 starts at 2
    // * 10 + 1 = 21.
    ASSERT_TRUE(test::pumpUntil([&] { return page->currentPage() == 3 && page->lines().size() == 2
                                             && page->lines().first()->serialText() == "21"; }));
    EXPECT_EQ(page->lines().at(1)->serialText(), "22");
}

TEST_F(PublishHistoryPageTest, BothActionsShowWholeFromTheLeastWindowUp)
{
    open();
    ASSERT_FALSE(page->lines().isEmpty());
    const PublishHistoryLine* line = page->lines().first();
    // 750: the page beside the sidebar in the least window (960 wide).
    for (const int width : {1200, 750}) {
        SCOPED_TRACE(width);
        page->resize(width, 640);
        // Runs the pending layout work, so the geometry measured below is that of the new width.
        QApplication::processEvents();
        // The check names each button that is cut off, so an empty text means both show whole.
        EXPECT_EQ(test::clippedIn(page.get(), {{"查看", line->viewButton()}, {"重新编辑", line->reeditButton()}})
                      .join(u"; ")
                      .toStdString(),
                  "");
        // In the narrow width the buttons need only be whole and apart; they may stand one above
        // the other. Standing side by side is asked of the wide page alone, below.
        EXPECT_EQ(test::overlapsIn(line, {{"查看", line->viewButton()}, {"重新编辑", line->reeditButton()}}),
                  QStringList());
    }
    // With room for both they stand side by side.
    page->resize(1200, 640);
    QApplication::processEvents();
    // Both positions are taken in the line's coordinates, because the buttons' own y values would
    // depend on their parents.
    EXPECT_EQ(line->viewButton()->mapTo(line, QPoint()).y(), line->reeditButton()->mapTo(line, QPoint()).y());
}

TEST_F(PublishHistoryPageTest, AnEmptyFirstPageShowsTheEmptyStateWithoutPageBar)
{
    // Set before open(), so the very first load comes back empty.
    server.replyJson("GET", kHistoryJobsPath, historyPageReply(Json::array(), 0));
    open();
    EXPECT_TRUE(page->emptyFirstPage());
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_FALSE(page->pageBar());
    // The picture has no accessor and is found by its object name.
    auto* picture = page->emptyState()->findChild<QWidget*>(QStringLiteral("publishHistoryEmptyPicture"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(240, 240));
    bool textShown = false;
    for (auto* text : page->emptyState()->findChildren<GeneralText*>())
        textShown = textShown || (text->text() == "你还没有发布过任何内容" && text->isVisible());
    EXPECT_TRUE(textShown);
}

TEST_F(PublishHistoryPageTest, AnEmptyLaterPageKeepsTheBarToGoBack)
{
    open();
    // The route changes after the first page has loaded, so only the later page is empty.
    server.replyJson("GET", kHistoryJobsPath, historyPageReply(Json::array(), 5));
    pressPage(2);
    ASSERT_TRUE(server.waitForRequestsTo(kHistoryJobsPath, 2));
    // There is no entry whose title could be awaited, so the emptied list is the sign that the
    // reply was taken in.
    ASSERT_TRUE(test::pumpUntil([&] { return page->entries().isEmpty(); }));
    // The empty picture is shown for any page without jobs, but this flag holds for the first page
    // alone. The bar depends on it: without the bar there would be no way back from page 2.
    EXPECT_FALSE(page->emptyFirstPage());
    EXPECT_TRUE(page->emptyState()->isVisible());
    ASSERT_TRUE(page->pageBar());
    EXPECT_EQ(page->pageBar()->currentPage(), 2);
}

TEST_F(PublishHistoryPageTest, AFailedLoadKeepsTheLinesAndOnlyLogs)
{
    open();
    const QString shown = page->entries().first().title;
    struct Case {
        const char* name;
        test::Reply reply;
    };
    // Three ways to fail: an HTTP error, a refusal by code in a good HTTP reply, and a success
    // code whose data lacks a needed field.
    const Case cases[] = {
        {"server error", test::Reply::text("busy", 500)},
        {"refused without a page", test::Reply::json(Json{{"code", 1}, {"data", nullptr}, {"msg", "不行"}})},
        {"a page without total_pages", test::Reply::json(Json{{"code", 0}, {"data", {{"items", Json::array()}}}, {"msg", ""}})},
    };
    // Starts at 1 for the opening load; each case adds one, so the waits are for loads 2, 3 and 4.
    std::size_t loads = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("GET", kHistoryJobsPath, c.reply);
        // Cleared before the click, so the first line received is this failure's.
        logs.clear();
        QTest::mouseClick(page->searchButton(), Qt::LeftButton);
        ASSERT_TRUE(server.waitForRequestsTo(kHistoryJobsPath, ++loads));
        QStringList lines;
        // A failed load changes nothing on the page that could be waited for, so the log line is
        // what shows that it has been handled.
        ASSERT_TRUE(test::pumpUntil([&] {
            lines = test::stripAnsi(logs.lines());
            return !lines.isEmpty();
        }));
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("获取发布历史数据失败: "))) << lines.first().toStdString();
        ASSERT_EQ(page->lines().size(), 1);
        EXPECT_EQ(page->entries().first().title, shown);
    }
    // Checked in two places, the errors recorded by the test storage and the toasts visible on the
    // page.
    EXPECT_TRUE(storage.toasts->errors.isEmpty());
    EXPECT_TRUE(test::visibleToasts(page.get()).isEmpty());
}

TEST_F(PublishHistoryPageTest, OfTwoOverlappingLoadsTheOneAskedLastIsShownWhicheverFinishesLast)
{
    // The handler keeps its own share of the gate, so the gate lives as long as a held request may
    // need it.
    auto gate = std::make_shared<test::ReplyGate>();
    server.handle("GET", kHistoryJobsPath, [gate](const test::RecordedRequest& request) {
        // The second page answers at once; the first waits to be let go.
        if (request.param("page") == "0")
            gate->wait();
        return test::Reply::json(historyPageReply(historyJobsNamedByQuery(request, 3), 5));
    });
    // open() is not used here: it waits for the first load to show, and that load is being held
    // back.
    page = std::make_unique<PublishHistoryPage>();
    page->resize(1200, 760);
    test::showActive(page.get());
    ASSERT_TRUE(server.waitForRequestsTo(kHistoryJobsPath, 1));
    // Called directly, since no reply has yet told the page how many pages there are.
    page->choosePage(2);
    const std::string second = "page=1&size=10&sort=-completed_at&keyword&type&start&end";
    EXPECT_EQ(nextShownQuery(2), second);
    // The first line of page 2 has serial 10 + 1 = 11; a line from the first page would show 1.
    EXPECT_EQ(page->lines().first()->serialText(), "11");

    // Loading lasts until the older request has been answered too, not just the latest one.
    EXPECT_TRUE(page->isLoading()) << "the first page is still on its way";
    gate->open();
    // Waiting for the end of loading makes sure the late reply has come in; checking sooner would
    // prove nothing about it.
    ASSERT_TRUE(test::pumpUntil([&] { return !page->isLoading(); }));
    EXPECT_EQ(page->entries().first().title, QString::fromStdString(second)) << "the first page's late answer is dropped";
    EXPECT_EQ(page->lines().first()->serialText(), "11");
    EXPECT_EQ(page->pageBar()->currentPage(), 2) << "and the bar marks the page asked last";
}

TEST_F(PublishHistoryPageTest, ViewOpensTheDetailPanelFromTheEndSideAndClosingKeepsTheSelection)
{
    open();
    EXPECT_FALSE(page->detailPanel());
    // Nothing is selected until a line's view button is pressed.
    EXPECT_FALSE(page->selectedEntry());
    QTest::mouseClick(page->lines().first()->viewButton(), Qt::LeftButton);
    PublishJobDetailPanel* panel = page->detailPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->entry(), std::optional<PublishHistoryEntry>(page->entries().first()));
    // Mapped into the page's coordinates, as the panel may sit inside other widgets. At 1200 wide
    // it starts at x = 850 and takes the full height of 760.
    const QRect placed(panel->mapTo(page.get(), QPoint(0, 0)), panel->size());
    EXPECT_EQ(placed, QRect(1200 - 350, 0, 350, 760));
    ASSERT_EQ(page->selectedEntry(), std::optional<PublishHistoryEntry>(page->entries().first()));

    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    // The panel is gone as soon as the click returns, so there is no wait here.
    EXPECT_FALSE(page->detailPanel());
    EXPECT_EQ(page->selectedEntry(), std::optional<PublishHistoryEntry>(page->entries().first()))
        << "closing keeps the job selected";

    // A press beside the panel closes it too.
    QTest::mouseClick(page->lines().first()->viewButton(), Qt::LeftButton);
    ASSERT_TRUE(page->detailPanel());
    QWidget* drawer = page->findChild<QWidget*>(QStringLiteral("publishHistoryDrawer"));
    ASSERT_TRUE(drawer);
    // The point (20, 20) lies far left of the panel's edge at 850, so the press lands on the
    // drawer beside it.
    QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(page->detailPanel());
    EXPECT_TRUE(page->selectedEntry());
}

TEST_F(PublishHistoryPageTest, ReeditGoesToThePublishPageAndAsksForACopyEvenWhenTheCopyFails)
{
    // The copy is refused by code, so the test shows what happens before and regardless of the
    // answer.
    server.replyJson("POST", "/api/v1/copy-workspace-view", Json{{"code", 1}, {"data", nullptr}, {"msg", "复制失败"}});
    // The test holds its own share of the view list, so it can look at the state after the page
    // has used it.
    auto views = std::make_shared<ViewListBloc>(UserWorkspace{"1", "默认", "w-1", {}, {}, {}}, nullptr);
    PublishHistoryServices services;
    services.viewList = [views] { return views; };
    open(std::move(services));

    QTest::mouseClick(page->lines().first()->reeditButton(), Qt::LeftButton);
    // The route is checked before the copy request is awaited: going to the publish page does not
    // depend on the answer.
    ASSERT_FALSE(RouteHistory::instance().backEntries().empty());
    EXPECT_EQ(RouteHistory::instance().backEntries().back().path, "/creationII");
    EXPECT_FALSE(RouteHistory::instance().backEntries().back().extra.isValid()) << "no extra value";
    ASSERT_TRUE(server.waitForRequestsTo("/api/v1/copy-workspace-view", 1));
    // "v0" is the view id of the first job from the default route.
    EXPECT_EQ(server.requestsTo("/api/v1/copy-workspace-view").front().json(), (Json{{"view_id", "v0"}}));
    test::processPendingEvents();
    EXPECT_TRUE(views->state().views.isEmpty()) << "a refused copy adds nothing";
    views->close();
}
