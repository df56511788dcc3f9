// The detail page: which addresses it shows, the web view's start and end,
// saving the item and handing it off from the bar.
#include "topics/views/hot_detail_page.h"

#include "topics/views/hand_off_menu_button.h"
#include "topics/views/hot_page_bar.h"

#include "kit/menu/tooltip_icon_button.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/text/selectable_text.h"
#include "support/console_capture.h"
#include "topics/views/topics_view_env.h"

#include <QAbstractButton>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Opens the detail page of a hot item in two ways: most tests push its route with the item packed
// into the extra map, while the spinner test builds the page itself so that it decides when the
// page is destroyed. The fixture's webViews_ supplies the web views and webs_ keeps the fakes
// handed out, so a test can read what a view loaded and how often it was released. Pushed pages
// stay on the shared RouteHistory, so a test that opens several goes back and settles between
// them.
HotItem itemAt(const QString& url, const QString& title = QStringLiteral("热点标题"))
{
    HotItem item;
    item.id = QStringLiteral("z-1");
    item.title = title;
    item.url = url;
    item.hotValue = 42;
    item.cover = QStringLiteral("https://img.example.com/z-1.png");
    item.source = QStringLiteral("zhihu");
    return item;
}

class HotDetailPageTest : public TopicsViewEnv {
protected:
    void SetUp() override
    {
        TopicsViewEnv::SetUp();
        makeRoot();
    }

    // Accepts a HotItem as well as a saved HotCollectionItem, since both convert to HotDetailItem.
    // Going through the route also covers packing the item into a variant and reading it back. The
    // result is null when no detail page is showing, so callers check it before use.
    HotDetailPage* open(const HotDetailItem& item)
    {
        QVariantMap extra;
        extra.insert(QStringLiteral("item"), hotDetailItemToVariant(item));
        push(routes::myHotDetail, extra);
        return shown<HotDetailPage>();
    }
};

} // namespace

TEST_F(HotDetailPageTest, OnlyWebAddressesAreShownAnythingElseIsAnInvalidLink)
{
    // Blank input, schemes other than http and https, a host without a scheme and a scheme without
    // a host must all end in the same invalid-address text.
    const char* invalid[] = {"", "   ", "ftp://files.example.com/a", "javascript:alert(1)", "file:///etc/passwd",
                             "news.example.com/a", "http://"};
    for (const char* url : invalid) {
        SCOPED_TRACE(url);
        auto* page = open(itemAt(QString::fromUtf8(url)));
        ASSERT_TRUE(page);
        auto* text = page->findChild<QWidget*>(QStringLiteral("invalidAddress"));
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->isVisible());
        EXPECT_EQ(page->findChild<SelectableText*>(QStringLiteral("pageTitle"))->fullText(), QStringLiteral("热点标题"));
        // Only the back button in the bar.
        EXPECT_TRUE(page->findChild<HotPageBar*>()->backButton()->isVisible());
        EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("collectButton")), nullptr);
        EXPECT_EQ(page->findChild<HandOffMenuButton*>(), nullptr);
        // Leaves the page before the next address is opened, so that a round never finds the page
        // of the round before it.
        RouteHistory::instance().goBack();
        settle();
    }
    // Checked after all seven rounds: an invalid address must not even ask for a web view, because
    // one handed out would be listed here.
    EXPECT_TRUE(webs_.isEmpty());

    const char* valid[] = {"http://news.example.com/a?id=1", "https://news.example.com/b#top"};
    for (const char* url : valid) {
        SCOPED_TRACE(url);
        auto* page = open(itemAt(QString::fromUtf8(url)));
        ASSERT_TRUE(page);
        ASSERT_FALSE(webs_.isEmpty());
        // Exactly one load with the whole address: the query of the first and the fragment of the
        // second must survive the trip through the variant.
        EXPECT_EQ(webs_.back()->loads, QList<QUrl>({QUrl(QString::fromUtf8(url))}));
        ASSERT_TRUE(page->webWidget());
        EXPECT_TRUE(page->webWidget()->isVisible());
        EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("collectButton")));
        EXPECT_TRUE(page->findChild<HandOffMenuButton*>());
        RouteHistory::instance().goBack();
        settle();
    }
}

TEST_F(HotDetailPageTest, TheSpinnerShowsUntilTheWebViewIsReadyAndAReadyViewIsReleasedWithThePage)
{
    // Swaps in views whose start is held back until releaseInit, which lets the test look at the
    // page between asking for a view and getting a ready one.
    webViews_ = [this] {
        webs_.append(std::make_shared<FakeWebView>());
        webs_.back()->holdInit = true;
        return webs_.back();
    };
    // Owned by the test and not by a route, so reset destroys the page at a known point. webs_
    // shares ownership of the fake, so its counters can still be read after the page is gone.
    auto page = std::make_unique<HotDetailPage>(itemAt(QStringLiteral("https://news.example.com/a")), webViews_);
    page->resize(800, 600);
    page->show();
    processPendingEvents();
    ASSERT_EQ(webs_.size(), 1);
    EXPECT_TRUE(page->showsSpinner());
    EXPECT_EQ(page->webWidget(), nullptr);

    webs_[0]->releaseInit();
    ASSERT_TRUE(pumpUntil([&] { return page->webWidget() != nullptr; }));
    EXPECT_FALSE(page->showsSpinner());
    EXPECT_EQ(webs_[0]->loads.size(), 1);
    page.reset();
    processPendingEvents();
    EXPECT_EQ(webs_[0]->releases, 1);

    // Left while the view still starts: it loads nothing and is released
    // once it is ready.
    page = std::make_unique<HotDetailPage>(itemAt(QStringLiteral("https://news.example.com/b")), webViews_);
    page->show();
    processPendingEvents();
    ASSERT_EQ(webs_.size(), 2);
    page.reset();
    processPendingEvents();
    EXPECT_EQ(webs_[1]->releases, 0);
    webs_[1]->releaseInit();
    processPendingEvents();
    EXPECT_TRUE(webs_[1]->loads.isEmpty());
    EXPECT_EQ(webs_[1]->releases, 1);
}

TEST_F(HotDetailPageTest, AViewThatCannotStartLeavesTheSpinnerAndAConsoleLine)
{
    // Set up before the page opens, because the failure is written to the console by the time open
    // returns.
    ConsoleCapture console;
    // Throws before any view exists, so there is nothing to wait for or release. The exception's
    // text has to turn up after the colon in the console line checked below.
    webViews_ = []() -> std::shared_ptr<WebView> { throw std::runtime_error("no engine"); };
    auto* page = open(itemAt(QStringLiteral("https://news.example.com/a")));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->showsSpinner());
    QStringList lines;
    for (const auto& line : console.lines())
        lines << line.text;
    EXPECT_TRUE(lines.contains(QStringLiteral("Error initializing Windows WebView: no engine"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(toastTexts().isEmpty());

    // The page must still be left normally although its web view never came.
    page->findChild<HotPageBar*>()->backButton()->findChild<QAbstractButton*>()->click();
    settle();
    EXPECT_EQ(shown<HotDetailPage>(), nullptr);
}

TEST_F(HotDetailPageTest, EveryPressOfCollectSavesASavedEntryUnderAnUnknownSource)
{
    server_.replyJson("POST", kCreateCollectionPath, ok(nullptr));
    replyCollections(collectionPage({}, 0));
    // The entry has a platform, weibo, yet the request must name "unknown". The cover is left
    // unset and has to arrive as an empty string, not as a missing field.
    HotCollectionItem saved;
    saved.id = QStringLiteral("c-7");
    saved.platform = QStringLiteral("weibo");
    saved.title = QStringLiteral("收藏的热点");
    saved.url = QStringLiteral("https://news.example.com/c/7");
    saved.hotValue = 5;
    auto* page = open(saved);
    ASSERT_TRUE(page);
    auto* collect = page->findChild<QAbstractButton*>(QStringLiteral("collectButton"));
    ASSERT_TRUE(collect);
    // Two presses in a row must not be merged or blocked by a save still under way: two requests
    // with the same body and two success toasts are expected.
    collect->click();
    collect->click();
    ASSERT_TRUE(pumpUntil([this] { return toasts_->successes.size() == 2; }));
    settle();
    const auto saves = server_.requestsTo(kCreateCollectionPath);
    ASSERT_EQ(saves.size(), 2u);
    for (const RecordedRequest& r : saves)
        EXPECT_EQ(r.json(), (Json{{"platform", "unknown"}, {"hot_item_id", "c-7"}, {"title", "收藏的热点"},
                                  {"cover", ""}, {"url", "https://news.example.com/c/7"}, {"hot_value", 5}}));
    EXPECT_TRUE(collect->isEnabled());
}

TEST_F(HotDetailPageTest, TheBarsMenuHandsTheTitleOffAndADismissedMenuGoesNowhere)
{
    auto* page = open(itemAt(QStringLiteral("https://news.example.com/a"), QStringLiteral("AI")));
    ASSERT_TRUE(page);
    auto* button = page->findChild<HandOffMenuButton*>();
    ASSERT_TRUE(button);

    // Escape, then a press beside the menu.
    for (int dismissal = 0; dismissal < 2; ++dismissal) {
        button->click();
        processPendingEvents();
        AnchoredPanelEntry* menu = button->menu();
        ASSERT_TRUE(menu);
        // The menu entry reaches beyond its visible panel, so a point 2 pixels inside its bottom
        // right corner is a press beside the panel and not on an entry.
        if (dismissal == 0)
            QTest::keyClick(menu, Qt::Key_Escape);
        else
            QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(menu->width() - 2, menu->height() - 2));
        processPendingEvents();
        // A closed menu shows as a null menu(). The button has to open a new one on its next
        // click, which the second round and the hand-off below rely on.
        EXPECT_EQ(button->menu(), nullptr);
    }
    EXPECT_TRUE(opened_.isEmpty());

    button->click();
    processPendingEvents();
    ASSERT_TRUE(button->menu());
    QStringList labels;
    // The entries carry their label as object name, so the names give both the wording and the
    // order, and one entry can be looked up by its label.
    for (auto* entry : button->menu()->findChildren<QAbstractButton*>())
        labels << entry->objectName();
    EXPECT_EQ(labels, QStringList({"交给工作室创作该话题", "交给即时创作该话题", "交给计划创作该话题"}));
    button->menu()->findChild<QAbstractButton*>(QStringLiteral("交给工作室创作该话题"))->click();
    settle();
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_[0].path, routes::aiStudio);
    // The title is passed on as it is and the description is the title with 的话题 added, so "AI"
    // gives "AI的话题".
    EXPECT_EQ(opened_[0].extra, (QVariantMap{{"activeSegment", QStringLiteral("tasks")},
                                             {"quickTaskTitle", QStringLiteral("AI")},
                                             {"quickTaskDescription", QStringLiteral("AI的话题")}}));
}
