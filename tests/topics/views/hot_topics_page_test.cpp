// The page of "/my" filled from the loopback server: the overview's parts,
// the age texts, the way to a source's list, a pull to reload, the
// collections' hand-off; and screenshots of the hot-topic pages, light and
// dark (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working
// folder), for a person to look at.
#include "topics/views/hot_topics_page.h"

#include "topics/views/hot_carousel.h"
#include "topics/views/hand_off_menu_button.h"
#include "topics/views/hot_collection_card.h"
#include "topics/views/hot_collections_panel.h"
#include "topics/views/hot_cover_image.h"
#include "topics/views/hot_item_row.h"
#include "topics/views/hot_overview.h"
#include "topics/views/hot_source_list_page.h"
#include "topics/views/hot_source_logo.h"
#include "topics/views/hot_topic_card.h"

#include "kit/menu/tooltip_icon_button.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "support/images.h"
#include "topics/views/topics_view_env.h"

#include <QAbstractButton>
#include <QDir>
#include <QTest>

#include <atomic>

using namespace mofan;
using namespace mofan::test;

namespace {

// Opens the "/my" page on a loopback server that has nine sources, three collections and generated
// covers, then checks what the page shows, how it reloads and where it leads. SetUp fills hotData_
// before the page is pushed, and the handler looks at refuse_ on each request, so a test can make
// a later reload fail. Ages depend on the test clock, not on real time. The screenshot fixture
// builds on the same set-up: it brings the page into the state a Shot names, waits for the covers
// and saves a picture.
const char* const kTitles[] = {"国产大模型发布新版本，写作能力大幅提升", "多地出台新政支持个体创业", "暑期档电影票房创新高",
                               "新能源汽车出口量同比增长", "高校毕业生就业季：这些岗位最抢手", "一图看懂本周科技要闻",
                               "城市夜经济持续升温", "马拉松赛事报名火爆"};

// Fills for the generated covers. The handler takes the array's size, so colours can be added or
// removed without another change, as long as one remains.
const QColor kCoverColors[] = {QColor(0x3F, 0x6E, 0xB5), QColor(0xC0, 0x6A, 0x3C), QColor(0x4E, 0x8F, 0x5A),
                               QColor(0x8A, 0x5C, 0xA8), QColor(0x2F, 0x8C, 0x9C), QColor(0xB5, 0x4A, 0x5E)};

class HotTopicsPageTest : public TopicsViewEnv {
protected:
    void SetUp() override
    {
        TopicsViewEnv::SetUp();
        // The clock counts milliseconds while batch times are in seconds.
        const std::int64_t now = clock_->nowMs() / 1000;
        // The seconds taken off now decide the age texts checked later: 30 is under a minute and
        // reads 刚刚更新, 7200 is two hours, 90000 is 25 hours and reads 1天前更新, and a batch of 0 gives
        // an empty text. The order here is not the display order, which the page has to bring
        // about itself.
        const std::pair<const char*, std::int64_t> sources[] = {
            {"toutiao", now - 30},   {"thepaper", now - 120},  {"tencent", now - 3600}, {"netease", now - 600},
            {"weibo", now - 90000},  {"36kr", now - 7200},     {"baidu", now - 60},     {"zhihu", now - 1800},
            {"sspai", 0}};
        for (const auto& [key, batch] : sources) {
            std::vector<Json> items;
            // Eight items because kTitles has eight entries; a higher bound would read past its
            // end. The ids count from 1, as in "zhihu-1".
            for (int i = 0; i < 8; ++i) {
                const std::string id = std::string(key) + "-" + std::to_string(i + 1);
                // The values fall by 73100 an item, from 980000 to 468300 for the eighth, so they
                // stay positive and in descending order. The cover address points back at this
                // server, so the pictures need no outside network.
                items.push_back(hotItemJson(id, kTitles[i], 980000 - i * 73100,
                                            server_.url(QString::fromStdString("/covers/" + id + ".png"))
                                                .toString()
                                                .toStdString()));
            }
            hotData_[key] = hotSourceJson(key, std::move(items), 0, 4, batch);
            hotData_[key]["title"] = std::string(key) + " 热榜";
        }
        // Ignores the request's parameters and sends all nine sources, which serves the overview
        // and also a source's list page, as that finds its own key among them.
        server_.handle("GET", kHotDataPath, [this](const RecordedRequest&) {
            return Reply::json(refuse_ ? refused("busy") : ok(hotData_));
        });
        server_.handle("GET", "/covers/*", [](const RecordedRequest& request) {
            // std::hash gives equal results for equal paths within one run, so a cover asked for
            // twice keeps its colour. The remainder keeps the index within the array.
            const auto n = std::hash<std::string>{}(request.path) % std::size(kCoverColors);
            const QByteArray png = pngOf(kCoverColors[n], QSize(64, 40));
            return Reply{200, png.toStdString(), "image/png", {}};
        });
        replyCollections(collectionPage({collectionJson("c-1", "国产大模型发布新版本，写作能力大幅提升"),
                                         collectionJson("c-2", "暑期档电影票房创新高", "zhihu"),
                                         collectionJson("c-3", "城市夜经济持续升温", "toutiao")},
                                        0));
        makeRoot();
        // Added before the route is pushed. The event and the page together may ask for the
        // collections just once, which the first test counts.
        bloc()->add(IndexEventInit{});
        push(routes::my);
        page_ = shown<HotTopicsPage>();
        // A failed assertion in SetUp keeps the test body from running, so the tests use page_
        // without checking it again.
        ASSERT_TRUE(page_);
    }

    HotOverview* overview() const { return page_->overview(); }
    // Only presses the button; a caller that wants the list page has to settle before looking for
    // it.
    static void pressMore(HotTopicCard* card)
    {
        auto* more = card->findChild<TooltipIconButton*>(QStringLiteral("moreButton"));
        static_cast<QAbstractButton*>(more->button())->click();
    }
    // Counts the toasts showing now with exactly this text, so one that has run out is no longer
    // counted.
    int toastsSaying(const QString& text) const { return int(toastTexts().count(text)); }

    // Every cover shown has its picture.
    bool coversArrived() const
    {
        // Searches from root_ and not from page_, so pages pushed on top are covered too. Hidden
        // covers and those without an address are passed over, as waiting for them might never
        // end.
        for (HotCoverImage* cover : root_->findChildren<HotCoverImage*>())
            if (cover->isVisible() && !cover->url().isEmpty() && !cover->hasPicture())
                return false;
        // The carousel is asked by slide index. Its visibility is part of the loop's condition, so
        // a hidden carousel is skipped without looking at a slide.
        for (HotCarousel* carousel : root_->findChildren<HotCarousel*>())
            for (int i = 0; carousel->isVisible() && i < carousel->slides().size(); ++i)
                if (!carousel->hasCover(i))
                    return false;
        return true;
    }

    // One member per source key. It is filled before the first request and left alone afterwards;
    // tests change the answer through refuse_ instead.
    Json hotData_ = Json::object();
    std::atomic<bool> refuse_ {false};
    HotTopicsPage* page_ = nullptr;
};

} // namespace

TEST_F(HotTopicsPageTest, ShowsTheCarouselTheCollectionsAndOneCardPerSourceInDisplayOrder)
{
    ASSERT_EQ(overview()->content(), HotOverview::Content::shown);
    QStringList names;
    for (HotTopicCard* card : overview()->cards())
        names << card->summary().name;
    // Later tests pick cards by their place in this order: index 0 is toutiao and index 4 is
    // zhihu.
    EXPECT_EQ(names, QStringList({"toutiao", "tencent", "thepaper", "netease", "zhihu", "baidu", "weibo", "sspai",
                                  "36kr"}));
    for (HotTopicCard* card : overview()->cards()) {
        const auto* logo = card->findChild<HotSourceLogo*>();
        ASSERT_TRUE(logo);
        EXPECT_TRUE(logo->hasPicture()) << logo->sourceKey().toStdString();
        EXPECT_EQ(hotSourceLogoPicture(logo->sourceKey()).size(), QSize(96, 96)) << logo->sourceKey().toStdString();
    }
    EXPECT_EQ(overview()->cards().first()->itemTitles().size(), 8);
    ASSERT_TRUE(overview()->carousel());
    // Nine sources with eight items each would make 72 slides, so 30 shows that the carousel takes
    // only part of them.
    EXPECT_EQ(overview()->carousel()->slides().size(), 30);
    EXPECT_EQ(overview()->carousel()->height(), 300);
    EXPECT_EQ(overview()->collectionsPanel()->cards().size(), 3);
    // Covers come from the same server while the test runs, so look the
    // collections' request up by path rather than as the last one.
    EXPECT_EQ(server_.requestsTo(kCollectionsPath).size(), 1u);
}

TEST_F(HotTopicsPageTest, TheGridHasTilesOfAThirdOfItsWidthBetween250And300)
{
    // A third of the width is held between 250 and 300, and the columns are how many such tiles
    // fit. 700 gives 233, raised to 250, so 2 fit; 1200 gives 400, cut to 300, so 4 fit; 800 gives
    // 267 and 3 columns. At 200 not even one tile fits, yet there is still 1 column.
    const std::pair<double, int> widths[] = {{700, 2}, {1200, 4}, {800, 3}, {200, 1}};
    for (const auto& [width, columns] : widths)
        EXPECT_EQ(HotOverview::gridColumns(width), columns) << width;
    // 297 is 33 percent of 900, while the same share of 1280 would be 422. The wider page gets
    // 380, so the width does not keep growing in step.
    EXPECT_EQ(HotOverview::collectionsWidth(1280), 380);
    EXPECT_EQ(HotOverview::collectionsWidth(900), 297);
}

TEST_F(HotTopicsPageTest, AgeTextsAreRenewedEveryMinute)
{
    // Reads the texts from the cards on each call, so the call after the clock has moved sees what
    // is shown then.
    const auto ages = [this] {
        QStringList texts;
        for (HotTopicCard* card : overview()->cards())
            texts << card->ageText();
        return texts;
    };
    // toutiao, tencent, thepaper, netease, zhihu, baidu, weibo, sspai, 36kr
    EXPECT_EQ(ages(), QStringList({"刚刚更新", "1小时前更新", "2分钟前更新", "10分钟前更新", "30分钟前更新",
                                   "1分钟前更新", "1天前更新", "", "2小时前更新"}));
    // The batch of toutiao was 30 seconds old. One refresh interval later it is past a minute, and
    // the text must follow without a new load.
    clock_->advance(HotOverview::kAgeRefreshMs);
    EXPECT_EQ(ages().first(), QStringLiteral("1分钟前更新"));
}

TEST_F(HotTopicsPageTest, ASourceCardOpensTheSourcesListOnItsFirstPage)
{
    HotTopicCard* zhihu = overview()->cards()[4];
    pressMore(zhihu);
    settle();
    auto* list = shown<HotSourceListPage>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->hotData().name, QStringLiteral("zhihu"));
    // Looked up by path, since requests for covers may have been recorded after it.
    const RecordedRequest last = server_.requestsTo(kHotDataPath).back();
    EXPECT_EQ(last.param("platform"), "zhihu");
    EXPECT_EQ(last.param("page"), "0");
    EXPECT_EQ(last.param("size"), "50");
    ASSERT_FALSE(list->rows().isEmpty());
}

TEST_F(HotTopicsPageTest, APullReloadsEverythingAndTellsWhetherItWorked)
{
    page_->refresh();
    // The content changes within the refresh call itself, while the toast has to wait for the
    // answer.
    EXPECT_EQ(overview()->content(), HotOverview::Content::loading);
    EXPECT_EQ(toastsSaying(QStringLiteral("数据更新完成")), 0);
    settle();
    EXPECT_EQ(overview()->content(), HotOverview::Content::shown);
    EXPECT_EQ(toastsSaying(QStringLiteral("数据更新完成")), 1);
    // Lets the first toast run out, so that the count of 0 below speaks for the second reload
    // alone.
    clock_->advance(5000);
    processPendingEvents();

    // Only the hot data is refused. The collections are still answered, yet the overview as a
    // whole has to show its error.
    refuse_ = true;
    page_->refresh();
    settle();
    EXPECT_EQ(overview()->content(), HotOverview::Content::failed);
    EXPECT_TRUE(overview()->findChild<QWidget*>(QStringLiteral("overviewError"))->isVisible());
    EXPECT_EQ(toastsSaying(QStringLiteral("数据更新完成")), 0);
    EXPECT_EQ(toastsSaying(QStringLiteral("数据加载失败，请刷新页面重试")), 1);
}

TEST_F(HotTopicsPageTest, AFailedLoadOfCollectionsLeavesThePanelAsItWas)
{
    HotCollectionsPanel* panel = overview()->collectionsPanel();
    // Keeps the card pointers, so the comparison at the end demands the very same widgets; a panel
    // rebuilt with equal entries would not pass.
    const QList<HotCollectionCard*> before = panel->cards();
    server_.replyJson("GET", kCollectionsPath, refused("busy"));
    // Sent to the bloc directly, so that the collections are loaded again without reloading the
    // hot data.
    bloc()->add(IndexEventLoadCollections{false});
    settle();
    EXPECT_TRUE(bloc()->state().hasErrorCollections);
    EXPECT_EQ(panel->content(), HotCollectionsPanel::Content::list);
    EXPECT_EQ(panel->cards(), before);
}

TEST_F(HotTopicsPageTest, ASavedEntryIsHandedOffFromTheMenuOverItsCard)
{
    HotCollectionCard* card = overview()->collectionsPanel()->cards()[1];
    pointerEnters(card);
    card->findChild<QAbstractButton*>(QStringLiteral("handOffButton"))->click();
    processPendingEvents();
    ASSERT_TRUE(card->handOffMenu());
    // Opened at the card's top-left corner.
    const QPoint cardCorner = card->findChild<QWidget*>(QStringLiteral("collectionActions"))->mapTo(root_.get(), QPoint());
    // The panel and the card's actions sit in different widgets, so both corners are mapped to
    // root_ before they are compared.
    EXPECT_EQ(card->handOffMenu()->panel()->mapTo(root_.get(), QPoint()), cardCorner);
    card->handOffMenu()->findChild<QAbstractButton*>(QStringLiteral("交给计划创作该话题"))->click();
    settle();
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_[0].path, routes::plannedCreation);
    EXPECT_EQ(opened_[0].extra.value("initTitle"), QVariant(QStringLiteral("暑期档电影票房创新高")));
    EXPECT_EQ(opened_[0].extra.value("autoOpenTaskEditor"), QVariant(true));
    // The timestamp lies 1000 ms before what the test clock reads here, so moving the clock
    // between the click and this line would break the comparison.
    EXPECT_EQ(opened_[0].extra.value("timestamp").toLongLong(), clock_->nowMs() - 1000);
}

namespace {

// One picture to take. The page field names the state to bring up; "my" matches no branch of the
// test and leaves the page as SetUp made it, and a misspelt name would do the same without an
// error.
struct Shot {
    const char* file;
    const char* page;
    bool dark;
    QSize size = QSize(1280, 800);
};

// Takes over the page's whole set-up, so each Shot starts from a newly loaded page and none
// depends on the one before.
class HotTopicsScreenshots : public HotTopicsPageTest, public ::testing::WithParamInterface<Shot> {};

} // namespace

TEST_P(HotTopicsScreenshots, Page)
{
    const Shot& shot = GetParam();
    // Resized before the state is brought up, so that pages and menus open at the final size.
    root_->resize(shot.size);
    const QString which = QString::fromLatin1(shot.page);
    if (which == QLatin1String("list")) {
        pressMore(overview()->cards()[0]);
        settle();
    } else if (which == QLatin1String("detail")) {
        QVariantMap extra;
        HotItem item;
        item.title = QStringLiteral("国产大模型发布新版本，写作能力大幅提升");
        item.url = QStringLiteral("https://news.example.com/a");
        item.source = QStringLiteral("toutiao");
        extra.insert(QStringLiteral("item"), hotDetailItemToVariant(item));
        push(routes::myHotDetail, extra);
    } else if (which == QLatin1String("hover")) {
        pointerEnters(overview()->collectionsPanel()->cards()[0]);
    } else if (which == QLatin1String("list-menu")) {
        pressMore(overview()->cards()[0]);
        settle();
        // The list has to be settled first, because its rows exist only once the page's data has
        // arrived.
        shown<HotSourceListPage>()->rows().at(1)->findChild<HandOffMenuButton*>()->click();
    } else if (which == QLatin1String("card-menu")) {
        HotCollectionCard* card = overview()->collectionsPanel()->cards()[0];
        pointerEnters(card);
        card->findChild<QAbstractButton*>(QStringLiteral("handOffButton"))->click();
    }
    // Switched last, with pages and menus already open, so the picture also shows whether they
    // take on the new colours while visible.
    setDark(shot.dark);
    // Covers arrive one by one from the server, and a picture taken earlier would have gaps. If
    // the wait runs out the test fails but still saves its picture, which helps to see what is
    // absent.
    EXPECT_TRUE(pumpUntil([this] { return coversArrived(); }));
    processPendingEvents();
    const QImage image = root_->grab().toImage();
    // The grabbed image is measured in device pixels, so this holds only at a device pixel ratio
    // of 1.
    EXPECT_EQ(image.size(), shot.size);
    for (HotCarousel* carousel : root_->findChildren<HotCarousel*>()) {
        // Every dot on the centre slide, whatever the strip's width.
        const QRectF slide = carousel->slideRect(carousel->currentIndex());
        // slideRect is in the carousel's coordinates, so a dot's corner is mapped there before the
        // whole dot is tested against the slide.
        for (QWidget* dot : carousel->dots())
            EXPECT_TRUE(slide.contains(QRectF(QRect(dot->mapTo(carousel, QPoint()), dot->size()))));
    }
    // save returns false when the file cannot be written, so an unusable folder fails the test
    // instead of passing without a picture.
    EXPECT_TRUE(image.save(QDir(test::screenshotDir()).filePath(QLatin1String(shot.file))));
}

// The file names must differ, or a later Shot would overwrite an earlier one. The two at 960 by
// 640 show the page at its smallest, where the layout is tightest.
INSTANTIATE_TEST_SUITE_P(Pages, HotTopicsScreenshots,
                         ::testing::Values(Shot{"hot-my-light.png", "my", false}, Shot{"hot-my-dark.png", "my", true},
                                           Shot{"hot-my-smallest-light.png", "my", false, QSize(960, 640)},
                                           Shot{"hot-my-smallest-dark.png", "my", true, QSize(960, 640)},
                                           Shot{"hot-my-hover-dark.png", "hover", true},
                                           Shot{"hot-list-light.png", "list", false},
                                           Shot{"hot-list-dark.png", "list", true},
                                           Shot{"hot-detail-light.png", "detail", false},
                                           Shot{"hot-detail-dark.png", "detail", true},
                                           Shot{"hot-list-menu-light.png", "list-menu", false},
                                           Shot{"hot-card-menu-light.png", "card-menu", false},
                                           Shot{"hot-card-menu-dark.png", "card-menu", true}));
