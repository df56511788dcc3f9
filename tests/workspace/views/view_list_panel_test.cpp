// The view list panel over the real view list, the loopback server and the
// user's SQLCipher file: cards, selection, the card menu, paging and the
// empty state.
#include "workspace/views/view_list_panel.h"

#include "kit/buttons/general_button.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "workspace/state/view_list_bloc.h"
#include "workspace/views/view_context_menu.h"
#include "workspace/views/view_list_item.h"
#include "workspace/workspace_test_env.h"

#include <QTest>

using namespace mofan;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;

namespace {


// Listed views reach the panel through a real bloc: open() serves a first page, builds the panel
// over it and settles, after which a test acts on cards and settles again before it looks. bloc_
// and panel_ are replaced by each open(), while the server and database of the base live through
// the whole test.
class ViewListPanelTest : public mofan::test::WorkspaceTestEnv {
protected:
    void TearDown() override
    {
        // The panel goes first, and the events it leaves queued run while bloc_ and the base's
        // server and database still exist.
        panel_.reset();
        processPendingEvents();
    }

    static Json page(std::vector<Json> views, bool hasMore)
    {
        return ok(Json{{"data", Json(std::move(views))}, {"has_more", hasMore}});
    }

    void open(std::vector<Json> views, bool hasMore = false)
    {
        bloc_ = listViews(std::move(views), hasMore);
        panel_ = std::make_unique<ViewListPanel>(bloc_);
        panel_->resize(200, 700);
        mofan::test::showActive(panel_.get());
        settle();
    }

    // Every handler of the list has finished and the panel shows its state.
    void settle()
    {
        // The two references allowed are the fixture's and the panel's; a running handler holds
        // one more. On a timeout the ASSERT leaves only settle(), and the calling test goes on.
        ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() <= 2; }));
        processPendingEvents();
    }

    // The cards' ids top to bottom, the selected one marked "*".
    QString cards() const
    {
        QStringList ids;
        for (ViewListItem* card : panel_->cards())
            ids << card->view().id + (card->view().isSelected.valueOr(false) ? QStringLiteral("*") : QString());
        return ids.join(' ');
    }

    // Returns null for an id that is not listed. Look the card up again after a change, since an
    // updated view gets a new card object and the old pointer goes stale.
    ViewListItem* card(const QString& id) const
    {
        for (ViewListItem* c : panel_->cards())
            if (c->view().id == id)
                return c;
        return nullptr;
    }

    void click(const QString& id)
    {
        QTest::mouseClick(card(id), Qt::LeftButton, {}, QPoint(20, 20));
        settle();
    }

    ViewContextMenu* rightClick(const QString& id)
    {
        // Only a press is sent, so the menu has to open on the press without waiting for the
        // release.
        QTest::mousePress(card(id), Qt::RightButton, {}, QPoint(30, 40));
        processPendingEvents();
        return panel_->window()->findChild<ViewContextMenu*>();
    }

    std::shared_ptr<ViewListBloc> bloc_;
    std::unique_ptr<ViewListPanel> panel_;
};

} // namespace

TEST_F(ViewListPanelTest, ACardOfALongDocumentKeepsTheStartOfItsText)
{
    std::string text;
    // The pieces come to 10,890 UTF-16 units: 4,000 for the characters and 6,890 for the digits.
    // The running number makes the pieces differ, so a cut from further in would fail startsWith.
    for (int i = 0; i < 2000; ++i)
        text += "长文" + std::to_string(i);
    open({viewJson("1", "1", documentJson(text))});
    const QString summary = card("1")->summary();
    EXPECT_EQ(summary.size(), ViewListItem::kSummaryLimit);
    EXPECT_TRUE(QString::fromStdString(text).startsWith(summary));
}

TEST_F(ViewListPanelTest, CardsShowNameTextAndTimeAndAClickSelects)
{
    Json video = viewJson("2", "1", documentJson("第一段\n说明"));
    video["view_type"] = "video";
    open({viewJson("1", "1", documentJson("正文开头")), video, viewJson("3")});
    EXPECT_EQ(cards(), "1 2 3");
    ViewListItem* first = card("1");
    EXPECT_EQ(first->name(), "文档 1");
    EXPECT_EQ(first->summary(), "正文开头");
    EXPECT_EQ(first->timeText(), "2024/05/06 10:00");
    EXPECT_EQ(first->height(), ViewListItem::kHeight);
    EXPECT_EQ(first->width(), 200);
    EXPECT_EQ(card("3")->summary(), "") << "no content: an empty second line";
    EXPECT_FALSE(first->showsPlayIcon());
    EXPECT_TRUE(card("2")->showsPlayIcon());

    click("2");
    EXPECT_EQ(cards(), "1 2* 3");
    EXPECT_EQ(card("2")->background(), themeOf(panel_.get()).fixedColors.viewCardSelected);
    EXPECT_EQ(card("1")->background().alpha(), 0);
}

TEST_F(ViewListPanelTest, LoadMoreShowsOnlyWhileTheServerHasMore)
{
    open({viewJson("9"), viewJson("8")}, true);
    ASSERT_TRUE(panel_->loadMoreButton());
    server_.clearRequests();
    server_.replyJson("POST", kPaginate, page({viewJson("7")}, false));
    QTest::mouseClick(panel_->loadMoreButton(), Qt::LeftButton);
    settle();
    // The cursor is the id of the last listed card, 8, sent as a number although the view's own id
    // is the string "8".
    EXPECT_EQ(server_.lastRequest().json()["before_id"], 8);
    EXPECT_EQ(cards(), "9 8 7");
    EXPECT_FALSE(panel_->loadMoreButton()) << "the last page ends the list";

    // A failed page load ends paging too.
    open({viewJson("9")}, true);
    server_.replyJson("POST", kPaginate, refused("busy"));
    QTest::mouseClick(panel_->loadMoreButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(panel_->loadMoreButton());
    EXPECT_EQ(cards(), "9");
}

TEST_F(ViewListPanelTest, TheEmptyStateCreatesTheFirstArticle)
{
    open({}, false);
    EXPECT_EQ(cards(), "");
    EXPECT_FALSE(panel_->loadMoreButton());
    ASSERT_TRUE(panel_->newArticleButton());
    EXPECT_EQ(panel_->emptyText(), i18n("emptyStates.creationNewArticle"));

    server_.replyJson("POST", kCreate, ok(viewJson("41")));
    QTest::mouseClick(panel_->newArticleButton(), Qt::LeftButton);
    // Waiting for the request first means there is one for front() to read below.
    ASSERT_TRUE(server_.waitForRequestsTo(kCreate, 1));
    settle();
    const Json body = server_.requestsTo(kCreate).front().json();
    // A plain article is asked for with a null view_type, not with "article".
    EXPECT_TRUE(body["view_type"].is_null());
    EXPECT_TRUE(body["content"].is_null());
    EXPECT_TRUE(body["title"].is_null());
    EXPECT_EQ(cards(), "41*");
    EXPECT_FALSE(panel_->newArticleButton());
    EXPECT_TRUE(row("41")) << "the new document is cached";
}

TEST_F(ViewListPanelTest, TheCardMenuListsDuplicateThenDeleteAndACopyComesFirstAndSelected)
{
    open({viewJson("1"), viewJson("2"), viewJson("3")});
    click("1");
    ViewContextMenu* menu = rightClick("2");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->labels(), (QStringList{i18n("disclosureAction.duplicate"), i18n("disclosureAction.delete")}));

    server_.replyJson("POST", kCopy, ok(viewJson("20", "1", documentJson("副本"))));
    menu->choose(ViewMoreActionType::duplicate);
    ASSERT_TRUE(server_.waitForRequestsTo(kCopy, 1));
    settle();
    // The copy is made of the card that was right-clicked, 2, even though 1 is the selected one.
    EXPECT_EQ(server_.requestsTo(kCopy).front().json(), (Json{{"view_id", "2"}}));
    EXPECT_EQ(cards(), "20* 1 2 3");
    EXPECT_FALSE(panel_->window()->findChild<ViewContextMenu*>()) << "the menu closed";
}

TEST_F(ViewListPanelTest, DeletingACardFromItsMenuSelectsTheNeighbourOfTheSelectedOne)
{
    // With 3 selected and deleted there is no card after it, so the selection falls back to 2;
    // with 1 deleted it moves on to 2. Deleting 3 while 1 is selected leaves the selection alone,
    // which also shows that a right click does not select.
    const struct {
        const char* selected;
        const char* deleted;
        const char* after;
    } cases[] = {
        {"3", "3", "1 2*"},
        {"1", "1", "2* 3"},
        {"1", "3", "1* 2"},
    };
    for (const auto& c : cases) {
        open({viewJson("1"), viewJson("2"), viewJson("3")});
        click(QString::fromLatin1(c.selected));
        server_.replyJson("POST", kDelete, ok(nullptr));
        // The server is shared by all rounds, so a delete recorded in an earlier one would satisfy
        // the wait below at once.
        server_.clearRequests();
        ViewContextMenu* menu = rightClick(QString::fromLatin1(c.deleted));
        ASSERT_TRUE(menu);
        menu->choose(ViewMoreActionType::delete_);
        ASSERT_TRUE(server_.waitForRequestsTo(kDelete, 1));
        settle();
        EXPECT_EQ(cards(), QString::fromLatin1(c.after)) << c.selected << " selected, " << c.deleted << " deleted";
    }

    // A refused delete leaves the list as it was.
    open({viewJson("1"), viewJson("2")});
    server_.replyJson("POST", kDelete, refused("no"));
    server_.clearRequests();
    rightClick("1")->choose(ViewMoreActionType::delete_);
    ASSERT_TRUE(server_.waitForRequestsTo(kDelete, 1));
    settle();
    EXPECT_EQ(cards(), "1 2");
}

TEST(ViewMenuAnchor, OpensAtThePointerInsideThePageArea)
{
    // The pointer is the bottom right corner and the top lies 40 above it. In these cases the left
    // edge is 500 - 210 - resizeOffset: for -70 that is 360, a shift of -140, and for -146 it is
    // 436, a shift of -64.
    const struct {
        double resizeOffset;
        double shift;
    } cases[] = {{0, -210}, {-146, -64}, {-70, -140}};
    for (const auto& c : cases) {
        const QRectF anchor = viewMenuAnchor(QPointF(500, 300), c.resizeOffset);
        EXPECT_EQ(anchor.topLeft(), QPointF(500 + c.shift, 260)) << c.resizeOffset;
        EXPECT_EQ(anchor.bottomRight(), QPointF(500, 300));
    }
}

TEST_F(ViewListPanelTest, ASavedDocumentRemakesOnlyItsOwnCard)
{
    open({viewJson("1"), viewJson("2", "1", documentJson("旧")), viewJson("3")});
    const QList<ViewListItem*> before = panel_->cards();
    DocumentEntity saved{"2", "5", QString::fromStdString(documentJson("新的正文")), "文档 2", 1};
    bloc_->add(ViewsEventUpdateView{before[1]->view(), ViewUpdateData{{QStringLiteral("document"), saved}}});
    settle();
    const QList<ViewListItem*> after = panel_->cards();
    ASSERT_EQ(after.size(), 3);
    // These compare addresses: the neighbours must be the very same widgets, not equal rebuilt
    // ones.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_NE(after[1], before[1]);
    EXPECT_EQ(after[1]->summary(), "新的正文");
    EXPECT_EQ(after[1]->view().version, "5");
    EXPECT_EQ(cards(), "1 2 3");
}

TEST_F(ViewListPanelTest, TheSelectedCardTakesTheShadeOfTheNewTheme)
{
    const AppTheme light = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light);
    const AppTheme dark = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark);
    ASSERT_NE(light.fixedColors.viewCardSelected, dark.fixedColors.viewCardSelected);
    ThemedFrame frame;
    frame.setAppTheme(light);
    open({viewJson("1"), viewJson("2")});
    panel_->setParent(&frame);
    frame.resize(200, 700);
    mofan::test::showActive(&frame);
    click("2");
    EXPECT_EQ(card("2")->background(), light.fixedColors.viewCardSelected);

    // No click follows, so the selected card has to pick up the new shade by itself and keep its
    // selection.
    frame.setAppTheme(dark);
    processPendingEvents();
    EXPECT_EQ(card("2")->background(), dark.fixedColors.viewCardSelected);
    EXPECT_EQ(cards(), "1 2*");
    // The frame is now the panel's Qt parent and would delete it on leaving the scope, after which
    // panel_ would delete it a second time. Resetting here takes the panel out of its parent
    // first, so keep this line last and add no early return after setParent.
    panel_.reset();
}
