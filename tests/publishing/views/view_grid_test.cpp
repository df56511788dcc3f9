// The document grid of the publish page over the real view list, the
// loopback server and the user's SQLCipher file, on a fake clock: columns,
// date groups, cards and cells, tap and double tap, "加载更多", hover and
// selection, and the rows built only as they show.
#include "publishing/views/view_grid.h"

#include "core/config/asset_path.h"
#include "core/storage/preferences_key_value_store.h"
#include "kit/i18n/localization.h"
#include "kit/scroll/keyed_lazy_list.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "publishing/models/view_grid_layout.h"
#include "publishing/views/creation_document_area.h"
#include "publishing/views/publish_page.h"
#include "publishing/views/view_card.h"
#include "records/json_read.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "support/kit_test_util.h"
#include "workspace/services/document_service.h"
#include "workspace/workspace_test_env.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

using namespace mofan;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// Dates in the tests are written against this day: 2024/05/10 is three days back, 2024/04/23
// twenty.
const QDateTime kGridTestNow(QDate(2024, 5, 13), QTime(10, 0));

class ViewGridTest : public mofan::test::WorkspaceTestEnv {
protected:
    void SetUp() override
    {
        WorkspaceTestEnv::SetUp();
        // Set before a list or a grid is made, since grouping by day depends on the current date.
        Clock::setInstance(clock_);
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        // The tests compare headings and button texts in Chinese, so the locale must not be left
        // to chance.
        Localization::instance().setLocale(AppLocale::zhCN());
    }
    void TearDown() override
    {
        // Every grid of the process shares its scroll position: the next
        // test starts at the top.
        if (grid_)
            grid_->scrollBar()->setValue(0);
        // The grid goes while the fake clock is still installed, and the events it leaves behind
        // are run before the clock is removed.
        grid_.reset();
        processPendingEvents();
        Clock::setInstance(nullptr);
    }

    // A view made at `time` (as the server formats it), named after its id.
    static Json madeAt(const std::string& id, const std::string& time, Json content = nullptr)
    {
        // By default the content is JSON null, a document without any text.
        Json view = viewJson(id, "1", std::move(content));
        view["created_at_format"] = time;
        return view;
    }
    // Gives consecutive ids that all fall under today's heading: today(13, 8) makes 13 to 20.
    static std::vector<Json> today(int from, int count)
    {
        std::vector<Json> views;
        for (int i = from; i < from + count; ++i)
            views.push_back(madeAt(std::to_string(i), "2024/05/13 09:00"));
        return views;
    }

    void open(std::vector<Json> views, bool hasMore = false, QSize size = QSize(1000, 700))
    {
        bloc_ = listViews(std::move(views), hasMore);
        openGrid(size);
    }
    void openGrid(QSize size = QSize(1000, 700))
    {
        // The callback for opening a document only notes the id, so a test can see what was opened
        // and in which order without a page around the grid.
        grid_ = std::make_unique<ViewGrid>(bloc_, [this](const ViewEntity& view) { opened_ << view.id; });
        grid_->resize(size);
        mofan::test::showActive(grid_.get());
        processPendingEvents();
    }

    // Every handler of the list has finished and the grid shows its state.
    void settle()
    {
        // At rest two owners hold the list, bloc_ and the grid; a higher count means that a
        // handler is still running with its own reference. A test that keeps another copy of the
        // pointer cannot use this, as the count would never come down to two.
        ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() <= 2; }));
        processPendingEvents();
    }

    // Returns the first selected view in list order, or an empty string when there is none, which
    // is what the tests compare with for no selection.
    QString selectedId() const
    {
        for (const ViewEntity& view : bloc_->state().views)
            if (view.isSelected.valueOr(false))
                return view.id;
        return {};
    }

    // Null when the cell is not built, as happens for rows out of view. Callers here use it for
    // documents near the top.
    ViewCard* card(const QString& id) const
    {
        ViewGridCell* cell = grid_->cell(id);
        return cell ? cell->card() : nullptr;
    }
    QPoint inGrid(QWidget* widget) const { return widget->mapTo(grid_.get(), QPoint(0, 0)); }

    // Moves the fake clock by the platform's own double-click interval, so a pending tap takes
    // effect without any real waiting.
    void waitOutDoubleClick()
    {
        clock_->advance(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        processPendingEvents();
    }

    // Declared before the list and the grid, and therefore destroyed after them.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>(kGridTestNow);
    std::shared_ptr<ViewListBloc> bloc_;
    std::unique_ptr<ViewGrid> grid_;
    QStringList opened_;
};

} // namespace

TEST(ViewGridColumnsTest, CardsStay212WideAndTheGapsTakeWhatIsLeft)
{
    struct Case {
        int width;
        int count;
        double gap;
    };
    // A row of n cards needs 40 for the margins, 212 for each card and at least 12 between two. At
    // 1000, four need 924 and five would need 1148, so it is four. Two need 40 + 424 + 12 = 476,
    // which is why 475 falls back to one. A single column keeps a gap of 12, and widths too small
    // for even one card, zero and negative ones included, still give one column.
    const Case cases[] = {
        {1000, 4, 112.0 / 3}, // (1000 − 40 − 848) / 3
        {500, 2, 36},         // (500 − 40 − 424) / 1
        {470, 1, 12},         // two would need 476
        {476, 2, 12},
        {475, 1, 12},
        {252, 1, 12},
        {100, 1, 12},
        {0, 1, 12},
        {-5, 1, 12},
    };
    for (const Case& c : cases) {
        const ViewGridColumns columns = viewGridColumns(c.width);
        EXPECT_EQ(columns.count, c.count) << c.width;
        // The gap can be a third of a pixel count, such as 112 / 3, so it is compared with a
        // tolerance.
        EXPECT_NEAR(columns.gap, c.gap, 1e-9) << c.width;
        EXPECT_NEAR(columns.rowGap(), c.gap + 8, 1e-9) << c.width;
    }
}

TEST_F(ViewGridTest, AThousandWideGridHasFourColumnsWithTheSurplusInTheGaps)
{
    open(today(1, 6));
    EXPECT_EQ(grid_->columns().count, 4);
    EXPECT_NEAR(grid_->columns().gap, 37.33, 0.01);
    // Each column starts 212 + 37.33 after the one before: 20, 269.33, 518.67 and 768, rounded to
    // whole pixels. Rounding the gap first would put the last one at 767.
    const int left[] = {20, 269, 519, 768};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(grid_->cell(QString::number(i + 1)));
        EXPECT_EQ(inGrid(grid_->cell(QString::number(i + 1))).x(), left[i]) << i;
        EXPECT_EQ(grid_->cell(QString::number(i + 1))->size(), QSize(212, 212)) << "square cells";
    }
    // The second row starts under the first, the gap and 8 more below it.
    EXPECT_EQ(inGrid(grid_->cell("5")).x(), 20);
    // The row gap is 37.33 + 8 = 45.33, placed at 45.
    EXPECT_EQ(inGrid(grid_->cell("5")).y() - inGrid(grid_->cell("1")).y(), 212 + 45);

    // The same grid is resized and not made anew, so this also checks that the columns are worked
    // out again: (500 - 40 - 424) / 1 = 36 between two cards, and 44 between rows.
    grid_->resize(500, 700);
    processPendingEvents();
    EXPECT_EQ(grid_->columns(), (ViewGridColumns{2, 36}));
    EXPECT_EQ(inGrid(grid_->cell("2")).x(), 20 + 212 + 36);
    EXPECT_EQ(inGrid(grid_->cell("3")).y() - inGrid(grid_->cell("1")).y(), 212 + 44);

    // One column leaves no gap to widen, so it keeps 12, and the rows stand 12 + 8 = 20 apart.
    grid_->resize(470, 700);
    processPendingEvents();
    EXPECT_EQ(grid_->columns(), (ViewGridColumns{1, 12}));
    EXPECT_EQ(inGrid(grid_->cell("2")).x(), 20);
    EXPECT_EQ(inGrid(grid_->cell("2")).y() - inGrid(grid_->cell("1")).y(), 212 + 20);
}

TEST_F(ViewGridTest, DocumentsFallUnderTodayTheLastWeeksThenMonthsAndYearsNewestFirst)
{
    // Ids: 1 today, 2 and 8 this week, 3 and 6 earlier months, 4 and 7 earlier
    // years, 5 unreadable.
    open({madeAt("1", "2024/05/13 08:00"), madeAt("3", "2024-01-20 10:00:00"), madeAt("2", "2024/05/10 10:00"),
          madeAt("4", "2021/03/01"), madeAt("5", "昨天下午"), madeAt("6", "2024/03/02 11:00"),
          madeAt("7", "2023-12-31"), madeAt("8", "2024/05/07 23:59")});
    // Documents of this year beyond thirty days are grouped by month, those of earlier years by
    // year, so 2023-12-31 falls under 2023 although it is less than five months back. Slashes and
    // dashes are both read as dates.
    EXPECT_EQ(grid_->headings(), (QStringList{"今天", "过去7天", "2024-03", "2024-01", "2023", "2021"}))
        << "no document of the last thirty days: no such heading";
    // A date that cannot be read puts the document under today, so it is not lost from the grid.
    EXPECT_EQ(grid_->idsUnder("今天"), (QStringList{"1", "5"}));
    // 2024/05/07 is six days before the fixed day and still counts as this week, even though its
    // time is nearly midnight.
    EXPECT_EQ(grid_->idsUnder("过去7天"), (QStringList{"2", "8"}));
    EXPECT_EQ(grid_->idsUnder("2023"), QStringList{"7"});
    ASSERT_TRUE(grid_->cell("5"));
    EXPECT_EQ(grid_->cell("5")->dateText(), "昨天下午") << "an unreadable date shows as written";
    EXPECT_EQ(grid_->cell("1")->dateText(), "2024/05/13");
    EXPECT_EQ(grid_->cell("8")->dateText(), "2024/05/07");

    // The headings a user sees, top to bottom.
    QStringList shown;
    // Walks down the window one pixel at a time and asks which widget lies there. A heading is met
    // on several pixels in a row, so its label is taken only once; the order of the list is the
    // order on the screen.
    for (int y = 0; y < grid_->height(); ++y)
        if (auto* heading = grid_->list()->viewport()->childAt(30, y); heading && heading->objectName() == "viewGridHeading")
            if (!shown.contains(heading->property("label").toString()))
                shown << heading->property("label").toString();
    EXPECT_EQ(shown, (QStringList{"今天", "过去7天", "2024-03"})) << "what fits in the window";

    // A document of twenty days ago brings "过去30天" in after the week.
    server_.replyJson("POST", kPaginate, ok(Json{{"data", Json::array({madeAt("9", "2024/04/23")})}, {"has_more", false}}));
    // The loaded page is added to the eight documents already there, whose headings therefore all
    // remain below.
    bloc_->add(ViewsEventLoadViews{});
    settle();
    EXPECT_EQ(grid_->headings(), (QStringList{"今天", "过去7天", "过去30天", "2024-03", "2024-01", "2023", "2021"}));
}

TEST_F(ViewGridTest, ACardShowsTheNameInTwoLinesAndThePlainTextInTenWithBreaksAsBlanks)
{
    const QString longName = QStringLiteral("一篇名字很长很长的文章，长到卡片上两行也放不下它的全部文字，只好在第二行末尾省略");
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("第%1段文字。\n").arg(i);
    ViewEntity view;
    view.id = "1";
    view.name = longName;
    view.content = QString::fromStdString(documentJson(longText.toStdString()));

    ViewCard tall(ViewCard::Params{view});
    // At 600 the card has room for more than ten lines of text, so what stops it at ten is the
    // limit itself and not the height.
    tall.resize(212, 600);
    ASSERT_EQ(tall.nameLines().size(), 2);
    EXPECT_TRUE(tall.nameLines().last().endsWith(QChar(0x2026)));
    ASSERT_EQ(tall.textLines().size(), 10) << "at most ten lines, however tall";
    EXPECT_TRUE(tall.textLines().last().endsWith(QChar(0x2026)));
    // The first paragraph ends with a line break, which becomes a single blank, so the second one
    // follows on the same line.
    EXPECT_TRUE(tall.textLines().first().startsWith(QStringLiteral("第0段文字。 第1段"))) << tall.textLines().first().toStdString();
    EXPECT_FALSE(tall.textLines().join(QString()).contains(QLatin1Char('\n')));

    // In the grid the card holds as many lines as its height has room for.
    ViewCard inCell(ViewCard::Params{view});
    inCell.resize(212, ViewGridCell::kCardHeight);
    // What is left of the height after the padding at top and bottom, two lines of name and the
    // gap is divided by the height of a text line. The integer division drops a line that would
    // fit only in part.
    EXPECT_EQ(inCell.textLines().size(),
              (ViewGridCell::kCardHeight - 2 * ViewCard::kPadding - 2 * ViewCard::kNameLineHeight - ViewCard::kGap)
                  / ViewCard::kTextLineHeight);
    EXPECT_TRUE(inCell.textLines().last().endsWith(QChar(0x2026)));

    view.name = QStringLiteral("短名");
    view.content = QString::fromStdString(documentJson("第一行\n第二行"));
    // The same card gets the new document, so lines laid out for the long text must not remain.
    inCell.setView(view);
    EXPECT_EQ(inCell.nameLines(), QStringList{"短名"});
    EXPECT_EQ(inCell.textLines(), QStringList{"第一行 第二行"}) << "a short text: one line, no ellipsis";

    view.content = Nullable<QString>();
    // Null content is a valid state of a document and gives no lines at all, not one empty line.
    inCell.setView(view);
    EXPECT_TRUE(inCell.textLines().isEmpty());

    // Under the card: the name on one line, cut; the date.
    view.name = longName;
    view.createTime = "2024-05-13 09:00:00";
    ViewGridCell cell(view, {}, {});
    EXPECT_TRUE(cell.nameText().endsWith(QChar(0x2026)));
    EXPECT_LT(cell.nameText().size(), longName.size() / 2) << "one line of it";
    // The record has dashes and a time, but the cell shows the day alone, with slashes.
    EXPECT_EQ(cell.dateText(), "2024/05/13");
}

TEST_F(ViewGridTest, ATapSelectsOnceTheDoubleClickTimeHasPassedAndADoubleTapOpens)
{
    open(today(1, 3));
    // The event is handled at once, but the card cannot know yet whether a second press follows,
    // so nothing is selected until the clock moves on.
    QTest::mouseClick(card("2"), Qt::LeftButton, {}, QPoint(30, 30));
    settle();
    EXPECT_EQ(selectedId(), "") << "a tap waits for a second press";
    waitOutDoubleClick();
    settle();
    EXPECT_EQ(selectedId(), "2");
    EXPECT_TRUE(card("2")->isSelected());
    EXPECT_FALSE(card("1")->isSelected());
    EXPECT_TRUE(opened_.isEmpty()) << "it stays in the grid";

    QTest::mouseDClick(card("3"), Qt::LeftButton, {}, QPoint(30, 30));
    // Gives a tap left over from the double click the time to take effect. The selection staying
    // on 2 then shows that none was pending.
    waitOutDoubleClick();
    settle();
    EXPECT_EQ(opened_, QStringList{"3"});
    EXPECT_EQ(selectedId(), "2") << "a double tap never taps first";
}

TEST_F(ViewGridTest, ADoubleTapLeavesTheGridForGoodAndOpensTheDocument)
{
    const std::string text = "要发布的正文";
    replyServerCopiesOfViews();
    bloc_ = listViews({madeAt("1", "2024/05/13 09:00", documentJson("另一篇")),
                       madeAt("2", "2024/05/13 09:00", documentJson(text))});
    // Puts each document's text into the user's database as well, so that the page finds it there
    // when it opens the document.
    for (const ViewEntity& view : bloc_->state().views)
        storeRow(DocumentEntity{view.id, "1", view.content.valueOr(QString()), view.name, 0});
    auto store = std::make_shared<PreferencesKeyValueStore>(dir_.filePath("appearance.json"));
    auto appearance = AppearanceSettingsCubit::create(BuiltInTheme::defaultTheme(), AppearanceSettings{}, store,
                                                      Localization::instance());
    appearance->setRightPanelExpanded(false);
    // Set before the page is made, so that the page comes up with the grid and not with the list.
    appearance->setGridView(true);
    PublishPageServices services;
    auto list = bloc_;
    // The page takes a function that returns the list, not the list itself. The extra copy of the
    // pointer is also why this test pumps for its own conditions and does not call settle().
    services.viewList = [list] { return list; };
    services.documents = std::make_shared<DocumentService>(manager_);
    auto page = std::make_unique<PublishPage>(appearance, std::move(services));
    page->resize(1000, 700);
    mofan::test::showActive(page.get());
    processPendingEvents();
    auto* grid = qobject_cast<ViewGrid*>(page->shownView());
    ASSERT_TRUE(grid);
    ASSERT_TRUE(grid->cell("2"));

    QTest::mouseDClick(grid->cell("2")->card(), Qt::LeftButton, {}, QPoint(30, 30));
    processPendingEvents();
    EXPECT_FALSE(appearance->state().isGridView);
    ASSERT_TRUE(pumpUntil([&] {
        // The state changes at once but reaches the file later, so the file is read again until it
        // has the new value. A failed read counts as not yet stored.
        const auto stored = runTask(store->read(QStringLiteral("settings.appearance")));
        return stored.isRight() && parseJsonText(stored.value().toUtf8())["isGridView"] == false;
    })) << "stored: the next start opens on the list";
    auto* area = qobject_cast<CreationDocumentArea*>(page->documentArea());
    ASSERT_TRUE(area);
    ASSERT_TRUE(pumpUntil([&] { return area->viewId() == "2" && area->editor(); }));
    EXPECT_EQ(selectedId(), "2");
    // findChild searches the whole page, hidden widgets included, so a grid that was merely hidden
    // would be found here.
    EXPECT_FALSE(page->findChild<ViewGrid*>()) << "the grid is gone";
    // Destroyed at this point so that what it leaves in the event queue runs while the list and
    // the settings still exist.
    page.reset();
    processPendingEvents();
}

TEST_F(ViewGridTest, LoadMoreAsksForTheNextPageAndGlidesToTheNewEndOnce)
{
    // Twelve documents make three rows of four, 3 * 212 + 2 * 45 = 726 high without the heading,
    // just too much for a window of 700, so there is something to scroll.
    open(today(1, 12), true);
    QScrollBar* bar = grid_->scrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    processPendingEvents();
    // Kept as a number because the bar's maximum moves as soon as more documents arrive.
    const int oldEnd = bar->value();
    ASSERT_TRUE(grid_->loadMoreButton());
    EXPECT_TRUE(grid_->loadMoreButton()->isVisible());

    // Earlier requests are forgotten, so the count of one below belongs to the click.
    server_.clearRequests();
    server_.replyJson("POST", kPaginate, ok(Json{{"data", Json(today(13, 8))}, {"has_more", false}}));
    QTest::mouseClick(grid_->loadMoreButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(server_.requestsTo(kPaginate).size(), 1u);
    EXPECT_EQ(grid_->idsUnder("今天").size(), 20);
    EXPECT_FALSE(grid_->loadMoreButton()) << "nothing more on the server";
    EXPECT_GT(bar->maximum(), oldEnd);
    // The range has grown but the position has not changed: the new documents come in below what
    // the user is looking at.
    EXPECT_EQ(bar->value(), oldEnd) << "the view waits before it moves";

    // One millisecond short of the wait, where the view must still stand.
    clock_->advance(ViewGrid::kLoadMoreWaitMs - 1);
    processPendingEvents();
    EXPECT_EQ(bar->value(), oldEnd);
    // The first millisecond ends the wait and the rest is half of the glide, so the position lies
    // between the old end and the new one.
    clock_->advance(1 + ViewGrid::kLoadMoreScrollMs / 2);
    processPendingEvents();
    EXPECT_GT(bar->value(), oldEnd);
    EXPECT_LT(bar->value(), bar->maximum()) << "on its way";
    // More than the half that remained, so the glide is over and the bar stands exactly at the
    // end.
    clock_->advance(ViewGrid::kLoadMoreScrollMs);
    processPendingEvents();
    EXPECT_EQ(bar->value(), bar->maximum());

    // Only once: a later state leaves the view where the user put it.
    bar->setValue(0);
    // The selection makes the list send a new state, which is what could start the glide again.
    QTest::mouseClick(card("1"), Qt::LeftButton, {}, QPoint(30, 30));
    waitOutDoubleClick();
    settle();
    EXPECT_EQ(selectedId(), "1");
    // Twice the whole wait and glide, so a second one would have moved the view by now.
    clock_->advance(2 * (ViewGrid::kLoadMoreWaitMs + ViewGrid::kLoadMoreScrollMs));
    processPendingEvents();
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ViewGridTest, AGridMadeAnewShowsWhereTheLastOneWas)
{
    open(today(1, 40));
    QScrollBar* bar = grid_->scrollBar();
    ASSERT_GT(bar->maximum(), 1000);
    bar->setValue(1000);
    processPendingEvents();
    grid_.reset();
    processPendingEvents();

    openGrid();
    // The old bar went with the old grid, so the pointer has to be fetched again.
    bar = grid_->scrollBar();
    EXPECT_EQ(bar->value(), 1000);
    // The fourth row (documents 13 to 16) is in view, the first is not.
    ASSERT_TRUE(grid_->cell("13"));
    EXPECT_TRUE(grid_->cell("13")->isVisible());
    // The first row may be missing or merely built out of sight; either is fine as long as it does
    // not show.
    EXPECT_FALSE(grid_->cell("1") && grid_->cell("1")->isVisible());

    // Scrolled in the new grid, the next one follows that.
    bar->setValue(300);
    processPendingEvents();
    grid_.reset();
    processPendingEvents();
    // The new grid is lower than the last one, and the position still carries over as it was.
    openGrid(QSize(1000, 400));
    EXPECT_EQ(grid_->scrollBar()->value(), 300);
}

TEST_F(ViewGridTest, ThePointerHoversOneCardAtATimeAndTheLookFollowsHoverAndSelection)
{
    open(today(1, 2));
    ViewCard* first = card("1");
    ViewCard* second = card("2");
    QTest::mouseMove(first, QPoint(40, 40));
    processPendingEvents();
    EXPECT_TRUE(first->isHovered());
    EXPECT_FALSE(second->isHovered());
    QTest::mouseMove(second, QPoint(40, 40));
    processPendingEvents();
    EXPECT_FALSE(first->isHovered()) << "moving to the next card unhovers the first";
    EXPECT_TRUE(second->isHovered());

    const AppTheme& theme = themeOf(grid_.get());
    const QColor fill = viewCardFill(theme);
    // Half of the card's 212 across and six pixels above its lower edge, chosen so that the colour
    // read there is the fill and not a letter.
    const QPoint inside(106, ViewGridCell::kCardHeight - 6);
    // Draws the card anew at each call, so the colour is that of the card's state at that moment.
    const auto pixel = [](ViewCard* card, QPoint at) { return mofan::test::renderWidget(card).pixelColor(at); };
    // Unselected: filled, fully under the pointer and half elsewhere.
    EXPECT_TRUE(mofan::test::sameColor(pixel(second, inside), fill));
    EXPECT_EQ(pixel(second, inside).alpha(), fill.alpha());
    EXPECT_TRUE(mofan::test::sameColor(pixel(first, inside), fill));
    // Half of an odd alpha has to be rounded, so two steps of difference are allowed.
    EXPECT_NEAR(pixel(first, inside).alpha(), fill.alpha() / 2, 2);
    // ... inside a thin grey line, no trace of the primary colour.
    const QColor edge = pixel(first, QPoint(0, 80));
    EXPECT_GT(edge.alpha(), 0);
    EXPECT_NEAR(edge.red(), edge.green(), 8);
    EXPECT_NEAR(edge.green(), edge.blue(), 8);
    // The next pixel inwards already has the fill, so the line cannot be wider than one.
    EXPECT_NE(pixel(first, QPoint(1, 80)), edge) << "one pixel wide";
    EXPECT_FALSE(mofan::test::imageHasColor(mofan::test::renderWidget(first), theme.appColors.primary, 10));

    // Selected: no fill, two pixels of the primary colour, under the pointer too.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(40, 40));
    waitOutDoubleClick();
    settle();
    ASSERT_TRUE(second->isSelected());
    EXPECT_TRUE(second->isHovered());
    // The pointer is still over the card, so this also shows that selection wins over the hover
    // fill.
    EXPECT_EQ(pixel(second, inside).alpha(), 0);
    for (int x : {0, 1}) {
        EXPECT_TRUE(mofan::test::sameColor(pixel(second, QPoint(x, 80)), theme.appColors.primary)) << x;
        EXPECT_EQ(pixel(second, QPoint(x, 80)).alpha(), 255) << x;
    }
    EXPECT_EQ(pixel(second, QPoint(2, 80)).alpha(), 0);

    // In both themes the hover shows: on the page, the full fill and the half
    // one stand visibly apart.
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        const AppTheme shades = AppTheme::build(BuiltInTheme::defaultTheme(), brightness);
        const QColor page = shades.appColors.surface;
        const QColor card = viewCardFill(shades);
        // Lays the fill over the page colour at the given strength and returns the brightness of
        // the result from 0 to 255, weighting red, green and blue as the eye does. Strength 1 is
        // the card under the pointer and 0.5 one elsewhere.
        const auto onPage = [&](double strength) {
            const double a = card.alphaF() * strength;
            const auto mix = [&](double over, double under) { return over * a + under * (1 - a); };
            return 0.299 * mix(card.red(), page.red()) + 0.587 * mix(card.green(), page.green())
                + 0.114 * mix(card.blue(), page.blue());
        };
        // The two differ by half the fill's alpha times the brightness distance between fill and
        // page. An opaque fill would therefore have to be 12 steps away from the page to reach 6,
        // and a more transparent one further.
        EXPECT_GE(std::abs(onPage(1) - onPage(0.5)), 6) << (brightness == Brightness::dark ? "dark" : "light");
    }
}

TEST_F(ViewGridTest, OnlyTheRowsInViewAreBuiltAndANewStateUpdatesThemInPlace)
{
    std::vector<Json> views;
    for (int i = 0; i < 500; ++i) {
        // Twenty days of twenty-five documents, newest first.
        const QDate day = kGridTestNow.date().addDays(-(i / 25));
        views.push_back(madeAt(std::to_string(1000 - i), day.toString("yyyy/MM/dd").toStdString() + " 09:00"));
    }
    open(views);
    EXPECT_EQ(grid_->headings(), (QStringList{"今天", "过去7天", "过去30天"}));
    EXPECT_GT(grid_->builtCellCount(), 0);
    // A row and its gap take about 257 pixels, so 700 hold fewer than three. Rows cut off at the
    // top and bottom bring that to four at most, each with four cells.
    EXPECT_LE(grid_->builtCellCount(), 4 * 4) << "what a 700-high window shows";
    QPointer<ViewGridCell> shown = grid_->cell("999");
    ASSERT_TRUE(shown);
    EXPECT_FALSE(grid_->cell("501")) << "the last document is not built";

    QTest::mouseClick(shown->card(), Qt::LeftButton, {}, QPoint(30, 30));
    waitOutDoubleClick();
    settle();
    EXPECT_EQ(selectedId(), "999");
    // The QPointer would be null if the cell had been thrown away, so equality means that it was
    // kept and changed.
    EXPECT_EQ(grid_->cell("999"), shown.data()) << "the same cell, updated";
    EXPECT_TRUE(shown->card()->isSelected());

    grid_->scrollBar()->setValue(grid_->scrollBar()->maximum());
    processPendingEvents();
    // The last row is built on arrival, as the scrolling brings it into view.
    ASSERT_TRUE(grid_->cell("501"));
    EXPECT_TRUE(grid_->cell("501")->isVisible());
}

TEST_F(ViewGridTest, TheRowsStayWhileTheDocumentsAndTheirDaysDoAndAreMadeAnewWhenThoseChange)
{
    open(today(1, 6));
    QPointer<ViewGridCell> first = grid_->cell("1");
    ASSERT_TRUE(first);
    QList<ViewEntity> views = bloc_->state().views;

    // Renamed and selected: the same cell shows the new name.
    views[0].name = QStringLiteral("改过的名字");
    views = ViewListBloc::selectViewInList(views, "1");
    // Emitted directly, without the server, so that the test decides exactly what differs between
    // two states.
    bloc_->emit(ViewsState{views, false});
    processPendingEvents();
    EXPECT_EQ(grid_->cell("1"), first.data());
    EXPECT_EQ(first->card()->nameLines(), QStringList{"改过的名字"});
    EXPECT_TRUE(first->card()->isSelected());

    // Another day of making moves the document to its group.
    views[0].createTime = "2023/01/01 09:00";
    bloc_->emit(ViewsState{views, false});
    processPendingEvents();
    // The document still stands first in the list, yet its heading comes last: the groups are
    // ordered by date and not by the list.
    EXPECT_EQ(grid_->headings(), (QStringList{"今天", "2023"}));
    EXPECT_EQ(grid_->idsUnder("2023"), QStringList{"1"});
    EXPECT_EQ(grid_->idsUnder("今天"), (QStringList{"2", "3", "4", "5", "6"}));

    // The next morning the same documents are yesterday's.
    clock_->advance(24 * 3600 * 1000);
    bloc_->emit(ViewsState{ViewListBloc::selectViewInList(views, "2"), false});
    processPendingEvents();
    // The document dates are as before; only the clock has moved. Comparing dates alone would
    // leave the old heading standing, so the current day has to count as a change too.
    EXPECT_EQ(grid_->headings(), (QStringList{"过去7天", "2023"}));

    // More on the server: "加载更多" comes under the same documents.
    bloc_->emit(ViewsState{views, true});
    processPendingEvents();
    // The button lies below the last document, so the grid is scrolled to the end before looking
    // for it.
    grid_->scrollBar()->setValue(grid_->scrollBar()->maximum());
    processPendingEvents();
    EXPECT_TRUE(grid_->loadMoreButton());
}

TEST_F(ViewGridTest, WithoutDocumentsTheGridShowsItsEmptyText)
{
    // The list claims that the server has more, so the missing button below follows from the empty
    // grid and not from a finished list.
    open({}, true);
    ASSERT_TRUE(grid_->emptyView());
    EXPECT_TRUE(grid_->emptyView()->isVisible());
    auto* text = grid_->emptyView()->findChild<QLabel*>("viewGridEmptyText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "暂无作品");
    EXPECT_FALSE(grid_->list()->isVisible());
    EXPECT_FALSE(grid_->loadMoreButton()) << "nothing to load under an empty grid";
    EXPECT_TRUE(grid_->headings().isEmpty());
}
