// The history panel over the page's history holder and the loopback server:
// the first page at start, "加载更多", the empty list, a panel hidden and
// shown again, deleting, the rows' marks and selection, and rows built only
// as they come into view.
#include "instant_creation/result/views/creation_history_list.h"
#include "instant_creation/result/views/creation_history_row.h"
#include "instant_creation/result/views/creation_history_slot.h"
#include "instant_creation/result/views/new_creation_button.h"

#include "history_views_env.h"

#include "kit/hover/hover_tooltip.h"
#include "kit/i18n/localization.h"
#include "kit/menu/popup_menu.h"
#include "shell/appearance/appearance_settings_cubit.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace mofan {
namespace {

// Shows the history panel over a real bloc whose requests go to the loopback server, and checks
// both the requests sent and the rows that result. Control runs from a panel or a tap to the bloc,
// from there to the server, and back through the state into the rows. A reply therefore has to be
// set with serve() or replyJson() before the step that causes its request, and waitForState() must
// see the new state before rows are read. The list lives in the bloc, so it outlasts any single
// panel.
class CreationHistoryListTest : public test::HistoryViewsEnv {
protected:
    // The panel may ask for its first page as soon as it is up, so serve() has to come before this
    // call.
    CreationHistoryList* makePanel()
    {
        auto* panel = new CreationHistoryList(agentBloc_);
        host(panel);
        return panel;
    }
    // Sees only rows that have been built, in display order. For a list longer than the view this
    // is not the whole history.
    QStringList rowIds(const CreationHistoryList* panel) const
    {
        QStringList ids;
        for (const CreationHistoryRow* row : panel->rows())
            ids << row->creation().id;
        return ids;
    }
    // The requests in the order sent; their "before_id" tells which page each one asked for.
    std::vector<Json> historyBodies() const
    {
        std::vector<Json> bodies;
        for (const auto& request : server_.requestsTo(kHistoryPath))
            bodies.push_back(request.json());
        return bodies;
    }
};

TEST_F(CreationHistoryListTest, TheFirstPageLoadsOnceAndMoreOnlyWhileTheServerHasMore)
{
    // Each entry is an id and its age in hours: 1 falls under today and 30 under yesterday. The
    // last argument tells the panel whether the server has more.
    serve({{"1030", 1}, {"1027", 30}}, true);
    CreationHistoryList* panel = makePanel();
    waitForState([](const AIAgentState& s) { return s.ragCreations.size() == 2; });
    EXPECT_EQ(historyBodies(), (std::vector<Json>{Json{{"before_id", 0}}}));
    EXPECT_EQ(panel->width(), CreationHistoryList::kWidth);
    EXPECT_EQ(panel->groupLabels(), (QStringList{"今天", "昨天"}));
    EXPECT_EQ(rowIds(panel), (QStringList{"1030", "1027"}));
    EXPECT_EQ(panel->emptyText(), QString());
    ASSERT_TRUE(panel->loadMoreButton());
    EXPECT_TRUE(panel->loadMoreButton()->isVisible());

    // Replaces the reply before the click that fetches it. An age of 24 * 40 hours is 40 days, too
    // old for a word, so its group is labelled with the date.
    serve({{"1001", 24 * 40}}, false);
    QTest::mouseClick(panel->loadMoreButton(), Qt::LeftButton);
    waitForState([](const AIAgentState& s) { return s.ragCreations.size() == 3; });
    // The first page is asked for with 0, the next with 1027, the id of the last creation loaded
    // so far.
    EXPECT_EQ(historyBodies(), (std::vector<Json>{Json{{"before_id", 0}}, Json{{"before_id", 1027}}}));
    EXPECT_EQ(rowIds(panel), (QStringList{"1030", "1027", "1001"}));
    EXPECT_EQ(panel->groupLabels(), (QStringList{"今天", "昨天", "2023-11-22"}));
    EXPECT_FALSE(panel->loadMoreButton()) << "the last page ends the list";
    test::processPendingEvents();
    // Events have been processed once more, so a further request sent without a click would have
    // been counted here.
    EXPECT_EQ(server_.requestCount(kHistoryPath), 2u);
}

TEST_F(CreationHistoryListTest, AnEmptyHistoryShowsOnlyItsTextEvenWhileTheServerHasMore)
{
    serve({}, true);
    CreationHistoryList* panel = makePanel();
    // The list is empty before and after the reply, so its size cannot tell that the reply has
    // arrived; hasMore turning true can.
    waitForState([](const AIAgentState& s) { return s.hasMore; });
    EXPECT_EQ(panel->emptyText(), QStringLiteral("尝试开启你的第一个创作吧~"));
    EXPECT_FALSE(panel->scrollArea()->isVisible());
    EXPECT_FALSE(panel->loadMoreButton());
    EXPECT_TRUE(panel->rows().isEmpty());
    EXPECT_TRUE(panel->newCreationButton()->isVisible());
}

TEST_F(CreationHistoryListTest, APanelHiddenAndShownAgainAppendsTheNextOlderPage)
{
    QTemporaryDir dir;
    Localization localization;
    // A file in a temporary directory, so the panel's setting neither comes from nor reaches
    // preferences stored elsewhere.
    const auto store = std::make_shared<PreferencesKeyValueStore>(dir.filePath("prefs.json"));
    const auto appearance =
        AppearanceSettingsCubit::create(BuiltInTheme::defaultTheme(), AppearanceSettings{}, store, localization);
    serve({{"30", 1}, {"27", 2}}, true);
    auto* slot = new CreationHistorySlot(agentBloc_, appearance);
    host(slot);
    waitForState([](const AIAgentState& s) { return s.ragCreations.size() == 2; });
    ASSERT_TRUE(slot->panel());
    EXPECT_EQ(slot->width(), CreationHistoryList::kWidth);

    appearance->setRagLeftPanelExpanded(false);
    test::processPendingEvents();
    // Collapsing removes the panel from the slot altogether and gives up its width, and it sends
    // no request.
    EXPECT_FALSE(slot->panel());
    EXPECT_EQ(slot->width(), 0);
    EXPECT_EQ(server_.requestCount(kHistoryPath), 1u);

    // Must be in place before the panel is expanded, because the new panel asks for a page by
    // itself.
    serve({{"12", 3}}, false);
    appearance->setRagLeftPanelExpanded(true);
    ASSERT_TRUE(slot->panel());
    waitForState([](const AIAgentState& s) { return s.ragCreations.size() == 3; });
    // The new panel continues from 27, the oldest creation the bloc still holds, and does not
    // start again at 0. That is why the older page is appended to the two rows and does not
    // replace them.
    EXPECT_EQ(historyBodies(), (std::vector<Json>{Json{{"before_id", 0}}, Json{{"before_id", 27}}}));
    EXPECT_EQ(rowIds(slot->panel()), (QStringList{"30", "27", "12"}));
}

TEST_F(CreationHistoryListTest, ATapOpensACreationAndARightClickDeletesItWithoutAsking)
{
    serve({{"5", 1}, {"4", 2}, {"3", 3}}, false);
    CreationHistoryList* panel = makePanel();
    waitForState([](const AIAgentState& s) { return s.ragCreations.size() == 3; });

    // The tap opens the creation through a detail request, so its answer has to be ready first.
    server_.replyJson("POST", kDetailPath, ok(creationJson({"4", 2})));
    QTest::mouseClick(panel->row("4"), Qt::LeftButton);
    waitForState([](const AIAgentState& s) { return s.openRagCreation.hasValue(); });
    EXPECT_EQ(server_.requestsTo(kDetailPath).at(0).json(), (Json{{"id", "4"}}));
    ASSERT_TRUE(panel->row("4"));
    EXPECT_TRUE(panel->row("4")->isSelected());
    EXPECT_FALSE(panel->row("5")->isSelected());

    server_.replyJson("POST", kDeletePath, ok(nullptr));
    QTest::mouseClick(panel->row("3"), Qt::RightButton);
    PopupMenu* menu = openPopupMenu(panel);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->labels(), QStringList{"删除"});
    EXPECT_EQ(server_.requestCount(kDeletePath), 0u) << "nothing before the choice";
    // The menu's row is found by its key "delete", not by the label the user sees.
    QTest::mouseClick(menu->row(QStringLiteral("delete")), Qt::LeftButton);
    test::processPendingEvents();
    EXPECT_FALSE(openPopupMenu(panel)) << "the menu closes";
    // The state shrinks to two right after the choice, with no dialog to confirm in between.
    waitForState([](const AIAgentState& s) { return s.ragCreations.size() == 2; });
    EXPECT_EQ(server_.requestsTo(kDeletePath).at(0).json(), (Json{{"id", "3"}}));
    EXPECT_EQ(rowIds(panel), (QStringList{"5", "4"}));
    EXPECT_TRUE(panel->row("4")->isSelected()) << "another creation's deletion keeps the open one";

    // Escape closes the menu without a choice.
    QTest::mouseClick(panel->row("5"), Qt::RightButton);
    ASSERT_TRUE(openPopupMenu(panel));
    // The key goes to whichever widget has the keyboard focus, so this also needs the open menu to
    // have taken it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    test::processPendingEvents();
    EXPECT_FALSE(openPopupMenu(panel));
    // Still the one request from the deletion above.
    EXPECT_EQ(server_.requestCount(kDeletePath), 1u);
}

TEST_F(CreationHistoryListTest, RowsMarkProAndEditedCreationsAndTheOpenOne)
{
    // The entries vary the kind and the edited flag, and the last one has its final flag off,
    // which leaves it without a title and so with the fallback text.
    serve({{"6", 1, "pro", true}, {"5", 1, "pro", false}, {"4", 1, "normal", true}, {"3", 1, "normal", false},
           {"2", 1, "normal", false, false}},
          false);
    CreationHistoryList* panel = makePanel();
    waitForState([](const AIAgentState& s) { return s.ragCreations.size() == 5; });
    const AppTheme& theme = themeOf(panel);

    // What a row should show; badgeColor and badgeTooltip count only where badge is true.
    struct Case {
        const char* id;
        const char* title;
        bool badge;
        QColor badgeColor;
        const char* badgeTooltip;
        bool dot;
    };
    // An edit is marked in one place only. A "pro" row shows it by its badge's colour and tooltip
    // and gets no dot, while a "normal" row has no badge and shows the dot instead.
    const Case cases[] = {
        {"6", "主题 6", true, theme.fixedColors.creationEditedMark, "内容已被编辑", false},
        {"5", "主题 5", true, QColor(Qt::black), "", false},
        {"4", "主题 4", false, {}, "", true},
        {"3", "主题 3", false, {}, "", false},
        {"2", "未知主题", false, {}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CreationHistoryRow* row = panel->row(c.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->height(), CreationHistoryRow::kHeight);
        EXPECT_EQ(row->title(), QString::fromUtf8(c.title));
        // Asserted and not just expected, since the lines below use the badge; a missing one ends
        // the test here. The dot is treated the same way.
        ASSERT_EQ(row->badge() != nullptr, c.badge);
        if (c.badge) {
            EXPECT_EQ(row->badgeColor(), c.badgeColor);
            EXPECT_EQ(row->badge()->message(), QString::fromUtf8(c.badgeTooltip));
        }
        ASSERT_EQ(row->dot() != nullptr, c.dot);
        if (c.dot) {
            EXPECT_EQ(row->dot()->message(), QStringLiteral("内容已被编辑"));
            // The dot is placed from the right edge, so its left is the width less the gap and its
            // own size. With a row 240 wide, a gap of 12 and a size of 6, it would start at 222.
            EXPECT_EQ(row->dot()->geometry(),
                      QRect(row->width() - CreationHistoryRow::kDotRight - CreationHistoryRow::kDotSize,
                            CreationHistoryRow::kDotTop, CreationHistoryRow::kDotSize, CreationHistoryRow::kDotSize));
        }
        EXPECT_FALSE(row->isSelected());
    }

    // The open creation's row is shaded and shows the primary bar.
    server_.replyJson("POST", kDetailPath, ok(creationJson({"3", 1})));
    // Opened by an event to the bloc and not by a tap, which shows that the selection follows the
    // state and not the click.
    agentBloc_->add(AIAgentEventOpenRagCreation{"3"});
    waitForState([](const AIAgentState& s) { return s.openRagCreation.hasValue(); });
    CreationHistoryRow* open = panel->row("3");
    ASSERT_TRUE(open && open->isSelected());
    const QImage shown = open->grab().toImage();
    // One pixel from the left edge at half height lies on the bar. The tolerance of 40 is wide, so
    // the same sample on an unselected row is checked to fail it.
    EXPECT_TRUE(test::sameColor(shown.pixelColor(1, CreationHistoryRow::kHeight / 2), theme.appColors.primary, 40));
    const QImage other = panel->row("4")->grab().toImage();
    EXPECT_FALSE(test::sameColor(other.pixelColor(1, CreationHistoryRow::kHeight / 2), theme.appColors.primary, 40));
}

TEST_F(CreationHistoryListTest, OnlyTheRowsInViewAreBuilt)
{
    std::vector<Made> many;
    // Ids run from 5000 down to 4001 (5000 - 999), half an hour apart, so the newest comes first
    // and the list spans many days.
    for (int i = 0; i < 1000; ++i)
        many.push_back({std::to_string(5000 - i), i * 0.5});
    serve(many, true);
    CreationHistoryList* panel = makePanel();
    waitForState([](const AIAgentState& s) { return s.ragCreations.size() == 1000; });
    // More entries than creations, as the list holds other things beside the rows.
    EXPECT_GT(panel->entryCount(), 1000);
    EXPECT_LT(panel->builtEntryCount(), 25);
    ASSERT_FALSE(panel->rows().isEmpty());
    EXPECT_EQ(panel->rows().front()->creation().id, QStringLiteral("5000"));
    // The server has more, but the button stands at the end of the list and is not built until it
    // comes into view.
    EXPECT_FALSE(panel->loadMoreButton());

    QScrollBar* bar = panel->scrollArea()->verticalScrollBar();
    // Jumps straight to the end. The bound of 50 below shows that the rows passed over are not
    // built, only those at the end in addition to the ones from the start.
    bar->setValue(bar->maximum());
    test::processPendingEvents();
    EXPECT_LT(panel->builtEntryCount(), 50);
    ASSERT_TRUE(panel->loadMoreButton());
    EXPECT_TRUE(panel->row("4001")) << "the last row is built";
    EXPECT_TRUE(panel->row("5000")) << "built rows stay";
}

} // namespace
} // namespace mofan
