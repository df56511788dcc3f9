// The list page of one source against the loopback server: the pager and
// its bounds, a failed page, the rows of each source and their taps, saving
// a row and handing it off.
#include "topics/views/hot_source_list_page.h"

#include "topics/views/hand_off_menu_button.h"
#include "topics/views/hot_item_row.h"
#include "topics/views/hot_page_bar.h"

#include "kit/menu/tooltip_icon_button.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/text/general_text.h"
#include "topics/views/topics_view_env.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <atomic>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs the list page of one source against a handler that serves any page of any source, so paging
// can be followed in the requests sent as well as in the rows shown. The handler writes the source
// key and page number into the titles, so a row's text tells which page it came from. Page numbers
// start at 0 in requests and at 1 on screen. maxPage_ and refuse_ change the answers, before the
// page opens or while it is open; after an action a test settles before it looks at the rows, the
// history or the clipboard.
void press(TooltipIconButton* button)
{
    ASSERT_TRUE(button);
    static_cast<QAbstractButton*>(button->button())->click();
}

class HotSourceListPageTest : public TopicsViewEnv {
protected:
    void SetUp() override
    {
        TopicsViewEnv::SetUp();
        // Any page of the source asked for, as the server pages it.
        server_.handle("GET", kHotDataPath, [this](const RecordedRequest& request) {
            // Read anew for each request, so a test can open the page with good data and let only
            // the next request fail.
            if (refuse_)
                return Reply::json(refused("busy"));
            const std::string key = request.param("platform");
            const std::int64_t page = std::stoll(request.param("page"));
            // Three items whose titles count the page from 1: a request for weibo with page 0
            // gives "weibo 第1页 1" up to "weibo 第1页 3", page 4 gives "weibo 第5页 1" and so on.
            auto items = hotItems(key, 3, key + " 第" + std::to_string(page + 1) + "页");
            // The reply is an object with the requested key as its one member. The last argument
            // is the highest page index, not the number of pages.
            return Reply::json(ok(Json{{key, hotSourceJson(key, std::move(items), page, maxPage_.load())}}));
        });
        makeRoot();
    }

    HotSourceListPage* open(const QString& key)
    {
        // Only the name and title are filled in: the name is the key the page requests and the
        // title becomes its heading. The rows have to come from the server.
        HotSourceSummary summary;
        summary.name = key;
        summary.title = key + QStringLiteral(" 热榜");
        QVariantMap extra;
        extra.insert(QStringLiteral("hotData"), QVariant::fromValue(summary));
        push(routes::myPaginatedList, extra);
        return shown<HotSourceListPage>();
    }

    // Turns each recorded request into platform:page:size, such as "weibo:0:50", in the order
    // recorded, so that back() is the latest one.
    std::vector<std::string> requestedPages() const
    {
        std::vector<std::string> pages;
        for (const RecordedRequest& r : server_.requestsTo(kHotDataPath))
            pages.push_back(r.param("platform") + ":" + r.param("page") + ":" + r.param("size"));
        return pages;
    }

    // Both values are atomic because the test sets them while the server may be answering. The 4
    // is the highest page index, which the pager shows as five pages.
    std::atomic<std::int64_t> maxPage_ {4};
    std::atomic<bool> refuse_ {false};
};

} // namespace

TEST_F(HotSourceListPageTest, ThePagerReadsThePageOfAllAndKeepsWithinThem)
{
    auto* page = open(QStringLiteral("weibo"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->findChild<GeneralText*>(QStringLiteral("pageTitle"))->text(), QStringLiteral("weibo 热榜"));
    // However many requests opening takes, each must ask for the first page with a size of 50.
    for (const std::string& asked : requestedPages())
        EXPECT_EQ(asked, "weibo:0:50");
    ASSERT_EQ(page->rows().size(), 3);
    EXPECT_EQ(page->rows().first()->titleText(), QStringLiteral("weibo 第1页 1"));

    struct Step {
        const char* pager;
        bool back;
        bool forward;
    };
    // 1 / 5 forward to the last page, then one back.
    const Step steps[] = {{"1 / 5", false, true}, {"2 / 5", true, true}, {"3 / 5", true, true},
                          {"4 / 5", true, true},  {"5 / 5", true, false}};
    // A step first checks the pager as it stands and then moves on. The fifth has no forward, so
    // the walk ends on the last page without pressing a disabled arrow.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pager);
        ASSERT_TRUE(page->pagerText());
        EXPECT_EQ(page->pagerText()->text(), QString::fromUtf8(step.pager));
        EXPECT_EQ(page->previousButton()->isEnabled(), step.back);
        EXPECT_EQ(page->nextButton()->isEnabled(), step.forward);
        if (step.forward) {
            press(page->nextButton());
            EXPECT_TRUE(page->showsSpinner()); // neither list nor pager while the page loads
            settle();
        }
    }
    // "5 / 5" on screen is page 4 in the request; one step back shows "4 / 5" and asks for page 3.
    EXPECT_EQ(requestedPages().back(), "weibo:4:50");
    press(page->previousButton());
    settle();
    EXPECT_EQ(page->pagerText()->text(), QStringLiteral("4 / 5"));
    EXPECT_EQ(requestedPages().back(), "weibo:3:50");
    // Every page ranks from 1 again.
    EXPECT_EQ(page->rows().first()->titleText(), QStringLiteral("weibo 第4页 1"));
}

TEST_F(HotSourceListPageTest, ASourceOfOnePageHasBothArrowsDisabled)
{
    // Set before the page opens, because the page learns its bounds from the reply. The highest
    // index 0 means one page, so neither direction is left.
    maxPage_ = 0;
    auto* page = open(QStringLiteral("zhihu"));
    ASSERT_TRUE(page && page->pagerText());
    EXPECT_EQ(page->pagerText()->text(), QStringLiteral("1 / 1"));
    EXPECT_FALSE(page->previousButton()->isEnabled());
    EXPECT_FALSE(page->nextButton()->isEnabled());
}

TEST_F(HotSourceListPageTest, AFailedPageShowsTheErrorInPlaceOfTheListAndPager)
{
    auto* page = open(QStringLiteral("toutiao"));
    ASSERT_TRUE(page);
    // Makes sure the first page did load, so the empty rows checked below come from the failed
    // request.
    ASSERT_EQ(page->rows().size(), 3);

    // The next page fails: the error, not the earlier page.
    refuse_ = true;
    press(page->nextButton());
    settle();
    ASSERT_TRUE(page->errorText());
    EXPECT_EQ(page->errorText()->text(), QStringLiteral("数据加载失败，请重试"));
    EXPECT_TRUE(page->errorText()->isVisible());
    EXPECT_TRUE(page->rows().isEmpty());
    // The pager text still exists but is hidden, so its visibility is checked, whereas the rows
    // are gone from the list.
    EXPECT_FALSE(page->pagerText()->isVisible());
    EXPECT_FALSE(page->showsSpinner());
}

TEST_F(HotSourceListPageTest, RowsAreLaidOutAndTappedByTheirSource)
{
    // What depends on the source: the line under the title and what a tap does. For a value of
    // 999, 36kr words it as reads and netease leaves the line empty. A tap on baidu or weibo
    // copies the title, while the other seven open the detail page.
    struct Case {
        const char* source;
        const char* secondLine;
        bool opensDetail;
    };
    const Case cases[] = {
        {"toutiao", "🔥999", true}, {"thepaper", "🔥999", true}, {"tencent", "🔥999", true},
        {"zhihu", "🔥999", true},   {"36kr", "阅读：999", true},  {"netease", "", true},
        {"sspai", "🔥999", true},   {"baidu", "🔥999", false},    {"weibo", "🔥999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const QString key = QString::fromUtf8(c.source);
        auto* page = open(key);
        ASSERT_TRUE(page);
        ASSERT_FALSE(page->rows().isEmpty());
        HotItemRow* row = page->rows().first();
        EXPECT_TRUE(row->isKnownSource());
        EXPECT_EQ(row->secondLineText(), QString::fromUtf8(c.secondLine));

        // Emptied in each round, so the text read below can only come from this tap.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(8, row->height() / 2));
        settle();
        // The newest history entry tells the two kinds of tap apart: the detail route if the tap
        // opened a page, still the list's route if it copied the title.
        const RouteHistoryEntry& last = RouteHistory::instance().backEntries().back();
        if (c.opensDetail) {
            EXPECT_EQ(last.path, routes::myHotDetail);
            const auto item = hotDetailItemFromExtra(last.extra);
            ASSERT_TRUE(item.has_value());
            EXPECT_EQ(hotDetailTitle(*item), key + QStringLiteral(" 第1页 1"));
            EXPECT_EQ(hotItemSourceKey(*item), key);
            // Only the detail page is left again. The round's list page is not, so the next source
            // is pushed from there.
            RouteHistory::instance().goBack();
            settle();
        } else {
            EXPECT_EQ(last.path, routes::myPaginatedList);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), key + QStringLiteral(" 第1页 1"));
            EXPECT_TRUE(toastTexts().contains(QStringLiteral("当前标题已复制")));
        }
    }
}

TEST_F(HotSourceListPageTest, AnItemOfNoKnownSourceShowsOnlyItsType)
{
    HotItem item;
    // Given so that the check below proves the title is replaced by 未知类型 and not merely missing.
    item.title = QStringLiteral("看不见的标题");
    item.source = QStringLiteral("mystery");
    HotItemRow row(item, 1, {});
    EXPECT_FALSE(row.isKnownSource());
    EXPECT_EQ(row.titleText(), QStringLiteral("未知类型"));
    EXPECT_EQ(row.secondLineText(), QString());
    EXPECT_EQ(row.findChild<HandOffMenuButton*>(), nullptr);
    EXPECT_EQ(row.findChild<QWidget*>(QStringLiteral("collectButton")), nullptr);
}

TEST_F(HotSourceListPageTest, ARowIsSavedUnderItsSourceAndHandedOff)
{
    server_.replyJson("POST", kCreateCollectionPath, ok(nullptr));
    replyCollections(collectionPage({}, 0));
    auto* page = open(QStringLiteral("weibo"));
    ASSERT_TRUE(page);
    // The second row, so that "weibo-2" and 998 in the request prove the pressed row's own item is
    // saved; the first row has 999.
    HotItemRow* row = page->rows().at(1);

    static_cast<QAbstractButton*>(row->findChild<QWidget*>(QStringLiteral("collectButton")))->click();
    // The success toast follows the server's answer, so once it is there the request has been
    // recorded and can be counted.
    ASSERT_TRUE(pumpUntil([this] { return !toasts_->successes.isEmpty(); }));
    settle();
    ASSERT_EQ(server_.requestCount(kCreateCollectionPath), 1u);
    EXPECT_EQ(server_.requestsTo(kCreateCollectionPath).front().json(),
              (Json{{"platform", "weibo"}, {"hot_item_id", "weibo-2"}, {"title", "weibo 第1页 2"},
                    {"cover", ""}, {"url", "https://news.example.com/weibo-2"}, {"hot_value", 998}}));
    EXPECT_EQ(toasts_->successes, QStringList({"收藏成功"}));

    auto* handOff = row->findChild<HandOffMenuButton*>();
    ASSERT_TRUE(handOff);
    handOff->click();
    processPendingEvents();
    ASSERT_TRUE(handOff->menu());
    auto* agent = handOff->menu()->findChild<QAbstractButton*>(QStringLiteral("交给即时创作该话题"));
    ASSERT_TRUE(agent);
    agent->click();
    settle();
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_.front().path, routes::aiAgent);
    // This target gets the title alone, with no description or segment as the studio gets from the
    // same menu.
    EXPECT_EQ(opened_.front().extra, (QVariantMap{{"title", QStringLiteral("weibo 第1页 2")}}));
}
