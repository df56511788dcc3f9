// The panel "我的收藏": what it shows for each combination of entries and
// flags, its cards, loading further pages and deleting.
#include "topics/views/hot_collections_panel.h"

#include "topics/views/hot_collection_card.h"

#include "kit/text/general_text.h"
#include "kit/text/selectable_text.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/scoped_time_zone.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace mofan;
using namespace mofan::test;

namespace {

// The creation time is passed as text so that a test can hand in something that is no date, and an
// empty remark stands for having none.
Ref<HotCollectionItem> entry(int n, QString createdAt = QStringLiteral("2024-05-01T08:30:00Z"), QString remark = {})
{
    HotCollectionItem item;
    item.id = QStringLiteral("c-%1").arg(n);
    item.platform = QStringLiteral("weibo");
    item.title = QStringLiteral("收藏 %1").arg(n);
    item.url = QStringLiteral("https://news.example.com/c/%1").arg(n);
    item.createdAt = std::move(createdAt);
    item.remark = std::move(remark);
    return makeRef<HotCollectionItem>(std::move(item));
}

QList<Ref<HotCollectionItem>> entries(int count)
{
    QList<Ref<HotCollectionItem>> list;
    for (int i = 1; i <= count; ++i)
        list << entry(i);
    return list;
}

// Shows one panel and records its callbacks: load requests as a count, deletions as the ids in the
// order they came. The 360 by 300 size matters, because two cards fit into it while thirty have to
// scroll.
class HotCollectionsPanelTest : public WithFakeClock {
protected:
    HotCollectionsPanelTest()
    {
        panel_ = std::make_unique<HotCollectionsPanel>(HotCollectionsPanel::Params{
            .onLoadMore = [this] { ++loadMores_; },
            .onDelete = [this](const QString& id) { deleted_ << id; },
        });
        panel_->resize(360, 300);
        showActive(panel_.get());
    }

    QString shownText(const char* name) const
    {
        auto* text = panel_->findChild<GeneralText*>(QLatin1String(name));
        // A missing label and a hidden one both give an empty string. A widget counts as visible
        // only when its ancestors are shown too, so the panel has to be shown before this is
        // asked.
        return text && text->isVisible() ? text->text() : QString();
    }

    std::unique_ptr<HotCollectionsPanel> panel_;
    int loadMores_ = 0;
    QStringList deleted_;
};

} // namespace

TEST_F(HotCollectionsPanelTest, ShowsLoadingFirstThenAnErrorThenEmptinessThenTheEntries)
{
    using C = HotCollectionsPanel::Content;
    struct Case {
        int count;
        bool isLoading;
        bool hasError;
        C content;
        bool moreSpinner;
    };
    // The table fixes an order of precedence. Entries give the list whatever the flags say;
    // without entries, loading wins over an error, and emptiness needs both flags off. An error
    // with three entries shows no message, and loading with three entries adds the spinner.
    const Case cases[] = {
        {0, true, false, C::loading, false}, {0, true, true, C::loading, false}, {0, false, true, C::failed, false},
        {0, false, false, C::empty, false},  {3, true, false, C::list, true},    {3, false, true, C::list, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " entries, loading " << c.isLoading << ", error " << c.hasError);
        panel_->setData(entries(c.count), c.isLoading, c.hasError, true);
        processPendingEvents();
        EXPECT_EQ(panel_->content(), c.content);
        EXPECT_EQ(panel_->showsMoreSpinner(), c.moreSpinner);
        EXPECT_EQ(shownText("collectionsError"),
                  c.content == C::failed ? QStringLiteral("数据加载失败，请刷新页面重试") : QString());
        EXPECT_EQ(shownText("collectionsEmpty"),
                  c.content == C::empty ? QStringLiteral("暂无收藏，快去收藏热点新闻吧！") : QString());
        EXPECT_EQ(panel_->cards().size(), c.count);
    }
}

TEST_F(HotCollectionsPanelTest, ACardShowsItsTimeInLocalTimeAndItsRemarkOnlyWhenThereIsOne)
{
    // Pins local time to UTC+8, so 08:30 UTC has to appear as 16:30 whatever zone the machine is
    // in.
    ScopedTimeZone zone("Asia/Shanghai");
    panel_->setData({entry(1, QStringLiteral("2024-05-01T08:30:00Z"), QStringLiteral("值得一写")),
                     entry(2, QStringLiteral("yesterday"))},
                    false, false, false);
    processPendingEvents();
    ASSERT_EQ(panel_->cards().size(), 2);
    HotCollectionCard* first = panel_->cards()[0];
    HotCollectionCard* second = panel_->cards()[1];
    EXPECT_EQ(first->findChild<SelectableText*>(QStringLiteral("collectionTitle"))->fullText(), QStringLiteral("收藏 1"));
    EXPECT_EQ(first->findChild<GeneralText*>(QStringLiteral("collectionTime"))->text(), QStringLiteral("2024-05-01 16:30"));
    EXPECT_EQ(first->findChild<GeneralText*>(QStringLiteral("collectionRemark"))->text(), QStringLiteral("值得一写"));
    // A creation time that cannot be read leaves its label in place with no text, while an empty
    // remark means that no label is created at all.
    EXPECT_EQ(second->findChild<GeneralText*>(QStringLiteral("collectionTime"))->text(), QString());
    EXPECT_EQ(second->findChild<GeneralText*>(QStringLiteral("collectionRemark")), nullptr);
}

TEST_F(HotCollectionsPanelTest, ScrollingNearTheEndAsksForMoreOnlyWhileMoreExistsAndNoneLoads)
{
    // Two cards fit: no scrolling, no request.
    panel_->setData(entries(2), false, false, true);
    processPendingEvents();
    // A maximum of 0 means there is nothing to scroll. Although more entries exist, the panel must
    // not ask for them without a scroll.
    EXPECT_EQ(panel_->list()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(loadMores_, 0);

    struct Case {
        bool isLoading;
        bool hasMore;
        int requests;
    };
    const Case cases[] = {{false, true, 1}, {false, false, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loading " << c.isLoading << ", more " << c.hasMore);
        loadMores_ = 0;
        panel_->setData(entries(30), c.isLoading, false, c.hasMore);
        processPendingEvents();
        QScrollBar* bar = panel_->list()->verticalScrollBar();
        // Makes sure that the first stop, kLoadMoreDistance + 20 before the end, still lies below
        // the top, so that both stops are real scroll positions.
        ASSERT_GT(bar->maximum(), HotCollectionsPanel::kLoadMoreDistance + 20);
        bar->setValue(0);
        bar->setValue(bar->maximum() - HotCollectionsPanel::kLoadMoreDistance - 20);
        EXPECT_EQ(loadMores_, 0);
        // The limit is inclusive: 20 pixels farther from the end nothing was asked for, and at
        // exactly kLoadMoreDistance one request is due, provided that more exists and nothing is
        // loading.
        bar->setValue(bar->maximum() - HotCollectionsPanel::kLoadMoreDistance);
        EXPECT_EQ(loadMores_, c.requests);
        // Emptying the panel keeps the next case's thirty entries from arriving as an update to a
        // list that is still scrolled near its end.
        panel_->setData({}, false, false, true);
    }
}

TEST_F(HotCollectionsPanelTest, HoveringACardOffersItsActionsAndDeleteSendsItsIdAtOnce)
{
    panel_->setData(entries(2), false, false, true);
    processPendingEvents();
    HotCollectionCard* card = panel_->cards()[1];
    EXPECT_FALSE(card->actions()->isVisible());
    pointerEnters(card);
    EXPECT_TRUE(card->isHovered());
    EXPECT_TRUE(card->actions()->isVisible());
    pointerLeaves(card);
    EXPECT_FALSE(card->actions()->isVisible());

    pointerEnters(card);
    card->findChild<QAbstractButton*>(QStringLiteral("deleteButton"))->click();
    processPendingEvents();
    EXPECT_EQ(deleted_, QStringList({"c-2"}));
    // The id has already been sent and no modal window is open, so deleting does not wait for a
    // confirmation.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The card stays until the list without it arrives.
    EXPECT_EQ(panel_->cards().size(), 2);
    // This builds a new object for "c-1" instead of reusing the one already shown, so the check
    // below goes by id.
    const auto remaining = entries(1);
    panel_->setData(remaining, false, false, true);
    processPendingEvents();
    ASSERT_EQ(panel_->cards().size(), 1);
    EXPECT_EQ(panel_->cards()[0]->item().id, QStringLiteral("c-1"));
}
