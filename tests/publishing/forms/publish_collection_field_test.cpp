// The collection select of the publish forms, with loaders the test answers
// by hand: paging, the local search, choosing and clearing, failing and late
// loaders, and the list's place and size.
#include "kit/dropdown/search_select_box.h"
#include "kit/dropdown/search_select_item.h"
#include "kit/focus/focus_node.h"
#include "kit/hover/hover_clear_badge.h"
#include "kit/hover/tap_area.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/app_text_field.h"
#include "kit/text/general_text.h"
#include "publishing/forms/publish_collection_field.h"
#include "publishing/forms/publish_collection_list.h"
#include "records/json_read.h"
#include "support/kit_test_util.h"
#include "support/scripted_searches.h"
#include "support/typed_keys.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace mofan {
namespace {

using CollectionItems = QList<DropdownItemModel>;

// The value is the id as a JSON string, while the data holds it as a number: id 3 gives "3" and 3.
// Each call makes new data, so the list comparisons in these tests cannot rest on a shared
// pointer.
DropdownItemModel collectionItem(int id, const QString& label)
{
    return {Json(std::to_string(id)), label,
            std::make_shared<const Json>(Json{{"id", id}, {"title", label.toStdString()}})};
}

// Items first..first+count-1, labelled "合集 n".
CollectionItems collectionPage(int first, int count)
{
    // The second argument is a count, not the last id: collectionPage(9, 10) holds the ids 9 to
    // 18.
    CollectionItems items;
    for (int i = first; i < first + count; ++i)
        items << collectionItem(i, QString("合集 %1").arg(i));
    return items;
}

// The field gets three loaders, for the first page, the refresh and the next page, and each has
// its own script. A script records the calls in queries and keeps the answers open in pending, so
// a test decides when, in what order and whether a load succeeds.
class PublishCollectionFieldTest : public test::WithFakeClock {
protected:
    PublishCollectionFieldTest()
    {
        Localization::instance().setLocale(AppLocale::zhCN());
        window.resize(700, 600);
        // A second place for the focus, well away from the field, used to take the focus from its
        // input.
        other = new QLineEdit(&window);
        other->setGeometry(400, 500, 100, 30);
    }
    // Pending events are handled while the window and the scripts still exist; the members go
    // after this body.
    ~PublishCollectionFieldTest() override { QApplication::processEvents(); }

    // The scripts answer searches with a text, while the field's loaders take none, so an empty
    // text is passed. The entries in queries are therefore of use for their number alone.
    static PublishCollectionField::Loader loaderOf(const std::shared_ptr<test::ScriptedSearches<CollectionItems>>& script)
    {
        return [search = script->function()] { return search(QString()); };
    }
    // The window owns the field. A test that needs a second field deletes the first one itself.
    PublishCollectionField* add(CollectionItems selected = {})
    {
        auto* field = new PublishCollectionField(
            {.selected = std::move(selected),
             .onClear = [this] { ++clears; },
             .onSelected =
                 [this](std::shared_ptr<const Json> data, const CollectionItems& selection) {
                     // Missing data is recorded as an empty string, so that a report without data
                     // still leaves an entry and does not crash the test.
                     chosen << (data ? jsonToText(*data) : QString());
                     lastSelection = selection;
                 },
             .loadFirstPage = loaderOf(first),
             .refresh = loaderOf(refresh),
             .loadNextPage = loaderOf(next)},
            &window);
        field->move(20, 20);
        test::showActive(&window);
        return field;
    }
    // A field whose first page has come.
    PublishCollectionField* loaded(const CollectionItems& page, CollectionItems selected = {})
    {
        // Creating and showing the field asks for the first page once, and the answer used below
        // is the first pending one. A test that calls this a second time therefore has to clear
        // the script of the first loader before.
        PublishCollectionField* field = add(std::move(selected));
        EXPECT_EQ(first->queries.size(), 1);
        // The answer takes effect within this call, so the loaded state can be checked on the next
        // line without running the event loop.
        first->pending[0].complete(page);
        EXPECT_TRUE(field->isLoaded());
        return field;
    }
    // The list has no open call of its own: it opens when the input gets the focus. Posted events
    // are then sent so that pending layout work is done before a test reads scroll ranges or rows.
    static void open(PublishCollectionField* field)
    {
        field->focusNode()->requestFocus();
        // In a helper this assertion leaves only the helper; the calling test goes on after a
        // failure.
        ASSERT_TRUE(field->isListOpen());
        QCoreApplication::sendPostedEvents();
    }
    static QLineEdit* lineOf(PublishCollectionField* field)
    {
        return qobject_cast<QLineEdit*>(field->box()->field()->editorWidget());
    }
    // The labels of the rows the list shows (made or not yet in view).
    static QStringList shownLabels(PublishCollectionField* field)
    {
        // Reads the items and not the row widgets, because rows far from the view have no widget.
        QStringList labels;
        for (const DropdownItemModel& item : field->shownItems())
            labels << item.label;
        return labels;
    }
    // Needs an open list. Tests call it again after the items change instead of keeping the old
    // pointer.
    static QScrollBar* barOf(PublishCollectionField* field)
    {
        return field->list()->scrollArea()->verticalScrollBar();
    }
    // The total over the three loaders, used to show that searching, choosing and clearing load
    // nothing.
    int loaderCalls() const { return int(first->queries.size() + refresh->queries.size() + next->queries.size()); }

    QWidget window;
    QLineEdit* other = nullptr;
    std::shared_ptr<test::ScriptedSearches<CollectionItems>> first =
        std::make_shared<test::ScriptedSearches<CollectionItems>>();
    std::shared_ptr<test::ScriptedSearches<CollectionItems>> refresh =
        std::make_shared<test::ScriptedSearches<CollectionItems>>();
    std::shared_ptr<test::ScriptedSearches<CollectionItems>> next =
        std::make_shared<test::ScriptedSearches<CollectionItems>>();
    QStringList chosen;
    CollectionItems lastSelection;
    int clears = 0;
};

// Checks the two states of the field on either side of the first answer: spinner without input,
// then input without spinner.
TEST_F(PublishCollectionFieldTest, ASpinnerStandsInForTheInputUntilTheFirstPageComes)
{
    // Item 4 is not on the page that arrives, which holds 1 to 3. Its label has to show all the
    // same, so the text comes from the selection and not from the loaded items.
    PublishCollectionField* field = add({collectionItem(4, "合集 4")});
    EXPECT_EQ(field->label()->text(), "合集");
    EXPECT_FALSE(field->isLoaded());
    EXPECT_TRUE(field->isLoading());
    EXPECT_TRUE(field->loadingIndicator()->isVisible());
    EXPECT_FALSE(field->box()->isVisible());
    first->pending[0].complete(collectionPage(1, 3));
    EXPECT_TRUE(field->isLoaded());
    EXPECT_FALSE(field->isLoading());
    EXPECT_FALSE(field->loadingIndicator()->isVisible());
    EXPECT_TRUE(field->box()->isVisible());
    EXPECT_EQ(field->text(), "合集 4") << "the selected item's label";
    EXPECT_TRUE(field->box()->showsClear());
    EXPECT_EQ(lineOf(field)->placeholderText(), "请选择合集");
}

// Ten items count as a full page, after which more may follow; nine mean the end. The "load more"
// row and the refresh bar appear in the first case and not in the second.
TEST_F(PublishCollectionFieldTest, AFullFirstPageMayHaveMoreAndAShortOneShowsNoPagingRows)
{
    PublishCollectionField* full = loaded(collectionPage(1, 10));
    EXPECT_TRUE(full->hasMore());
    open(full);
    EXPECT_TRUE(full->list()->showsExtraRow());
    barOf(full)->setValue(barOf(full)->maximum() - 51); // the last row in view, short of paging
    // The offset is 240 - 51 = 189 and the view 200 high, so it ends at 389. The extra row starts
    // at 400, below the view, but is near enough to have been made.
    ASSERT_NE(full->list()->extraRow(), nullptr);
    EXPECT_EQ(qobject_cast<GeneralText*>(full->list()->extraRow())->text(), "加载更多");
    EXPECT_TRUE(next->queries.isEmpty());
    ASSERT_NE(full->list()->refreshBar(), nullptr);
    EXPECT_EQ(full->list()->refreshBar()->findChild<GeneralText*>()->text(), "刷新");
    // The first field goes and its script is emptied, so that the next one again finds exactly one
    // query and its own answer at index 0.
    delete full;

    first->pending.clear();
    first->queries.clear();
    PublishCollectionField* shortPage = loaded(collectionPage(1, 9));
    EXPECT_FALSE(shortPage->hasMore());
    open(shortPage);
    EXPECT_EQ(shownLabels(shortPage).size(), 9);
    // Even at the very end of the list, where a paging row would have to be made, there is none.
    barOf(shortPage)->setValue(barOf(shortPage)->maximum());
    EXPECT_EQ(shortPage->list()->items().last()->item().label, "合集 9");
    EXPECT_FALSE(shortPage->list()->showsExtraRow());
    EXPECT_EQ(shortPage->list()->extraRow(), nullptr);
    EXPECT_EQ(shortPage->list()->refreshBar(), nullptr);
}

TEST_F(PublishCollectionFieldTest, TheNextPageLoadsWithinFiftyPixelsOfTheEndAndAppendsOnlyNewIds)
{
    PublishCollectionField* field = loaded(collectionPage(1, 10));
    open(field);
    QScrollBar* bar = barOf(field);
    // Ten items and the paging row are 11 rows of 40, or 440; less the view of 200, the bar ends
    // at 240.
    ASSERT_EQ(bar->maximum(), 11 * 40 - 200);
    // 51 pixels before the end is one too many, and nothing loads; the next step, at 50, is the
    // first position that asks for a page.
    bar->setValue(bar->maximum() - 51);
    EXPECT_TRUE(next->queries.isEmpty());
    bar->setValue(bar->maximum() - 50);
    ASSERT_EQ(next->queries.size(), 1);
    EXPECT_TRUE(field->isLoadingMore());
    EXPECT_TRUE(field->list()->extraRowShowsSpinner());
    bar->setValue(bar->maximum());
    // Scrolling on to the end while the page is on its way must not ask for it again.
    EXPECT_EQ(next->queries.size(), 1) << "one next page at a time";

    // Two known ids and eight new ones, in page order.
    CollectionItems page = collectionPage(9, 10);
    // The page holds 9 to 18. The ids 9 and 10 are already there and are left out, so the list
    // becomes 1 to 18 without gaps or repeats. It was a full page with new ids, so paging goes on.
    next->pending[0].complete(page);
    EXPECT_FALSE(field->isLoadingMore());
    EXPECT_TRUE(field->hasMore());
    EXPECT_EQ(field->allItems(), collectionPage(1, 18));
    EXPECT_EQ(shownLabels(field).size(), 18);
    EXPECT_FALSE(field->list()->extraRowShowsSpinner());

    // A full page of known ids ends paging.
    bar = barOf(field);
    bar->setValue(bar->maximum());
    ASSERT_EQ(next->queries.size(), 2);
    // These are the ids 5 to 14, all known. The page is full, yet it adds nothing; without this
    // rule a loader that repeats itself would be asked forever.
    next->pending[1].complete(collectionPage(5, 10));
    EXPECT_FALSE(field->hasMore());
    EXPECT_EQ(field->allItems().size(), 18);
    EXPECT_EQ(field->list()->extraRow(), nullptr);
    EXPECT_EQ(field->list()->refreshBar(), nullptr);
    // The bar has to move away first: setting it to the value it already has gives no scroll
    // signal, and the check would prove nothing.
    barOf(field)->setValue(0);
    barOf(field)->setValue(barOf(field)->maximum());
    EXPECT_EQ(next->queries.size(), 2) << "no paging once it ended";
}

// Rows are widgets made on demand around the visible part, so a long list costs no more widgets
// than a short one.
TEST_F(PublishCollectionFieldTest, OnlyTheRowsInViewAndAFewAroundAreMade)
{
    PublishCollectionField* field = loaded(collectionPage(1, 12));
    open(field);
    QStringList made;
    for (SearchSelectItem* row : field->list()->items())
        made << row->item().label;
    EXPECT_EQ(made, (QStringList{"合集 1", "合集 2", "合集 3", "合集 4", "合集 5", "合集 6", "合集 7", "合集 8"}))
        << "five in view, two below";
    // Twelve items and the paging row are 520 high, so the bar ends at 320 and this sets 260. The
    // view then covers 260 to 460, items 7 to 12, and two more rows above make item 5 the first
    // one. Sixty pixels from the end is outside the paging distance.
    barOf(field)->setValue(barOf(field)->maximum() - 60); // rows 7 to 12 in view, paging not yet
    made.clear();
    for (SearchSelectItem* row : field->list()->items())
        made << row->item().label;
    EXPECT_EQ(made.first(), "合集 5");
    EXPECT_EQ(made.last(), "合集 12");
    ASSERT_NE(field->list()->extraRow(), nullptr);
    // The paging row is placed as if it were the thirteenth item, at 480, whether or not the rows
    // above it exist as widgets.
    EXPECT_EQ(field->list()->extraRow()->y(), 12 * 40);
    EXPECT_TRUE(next->queries.isEmpty());
}

TEST_F(PublishCollectionFieldTest, AShortNextPageEndsPaging)
{
    PublishCollectionField* field = loaded(collectionPage(1, 10));
    open(field);
    barOf(field)->setValue(barOf(field)->maximum());
    // Three new items are fewer than a full page, so they are added and paging ends: 10 + 3 = 13.
    next->pending[0].complete(collectionPage(11, 3));
    EXPECT_FALSE(field->hasMore());
    EXPECT_EQ(field->allItems().size(), 13);
}

TEST_F(PublishCollectionFieldTest, TypingFiltersTheLoadedItemsWithoutAnyLoader)
{
    // Five of the twelve labels get the word, in different letter cases and at the start or the
    // end, so a match has to ignore case and position. The indexes count from 0: twelve[2] is item
    // 3.
    CollectionItems twelve = collectionPage(1, 12);
    twelve[2].label = "Vlog 日常";
    twelve[5].label = "旅行 VLOG";
    twelve[7].label = "vlog 美食";
    twelve[9].label = "周末vlog";
    twelve[11].label = "VLOG合集";
    PublishCollectionField* field = loaded(twelve);
    EXPECT_TRUE(field->hasMore());
    open(field);
    QTest::keyClicks(lineOf(field), "vLoG");
    EXPECT_EQ(field->searchText(), "vLoG");
    EXPECT_EQ(shownLabels(field), (QStringList{"Vlog 日常", "旅行 VLOG", "vlog 美食", "周末vlog", "VLOG合集"}));
    // More pages may exist, as hasMore showed above, but the paging rows go by what is shown, and
    // five rows are too few.
    EXPECT_EQ(field->list()->extraRow(), nullptr) << "five shown: no paging rows";
    EXPECT_EQ(field->list()->refreshBar(), nullptr);
    EXPECT_TRUE(field->list()->items()[0]->isBold());

    // The letters are added to the text already there, so the search is now for "vLoGzzz" and
    // nothing matches.
    QTest::keyClicks(lineOf(field), "zzz");
    EXPECT_TRUE(field->list()->showsNoResults());
    EXPECT_EQ(field->list()->findChild<GeneralText*>("noResults")->text(), "无结果");
    EXPECT_EQ(loaderCalls(), 1) << "only the first load";
}

// One search text is typed at the start and has to outlive both the choice and the clearing, as it
// is kept apart from the text the box shows.
TEST_F(PublishCollectionFieldTest, ChoosingReportsTheItemAndClearingKeepsTheSearchText)
{
    PublishCollectionField* field = loaded(collectionPage(1, 5));
    open(field);
    test::typeKeysInto(lineOf(field), "合集");
    // The search text is part of all five labels, so the filter hides nothing and index 2 is item
    // 3.
    SearchSelectItem* row = field->list()->items()[2];
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList{jsonToText(Json{{"id", 3}, {"title", "合集 3"}})});
    EXPECT_EQ(lastSelection, CollectionItems{collectionItem(3, "合集 3")});
    EXPECT_EQ(field->selectedItems(), lastSelection);
    EXPECT_EQ(field->text(), "合集 3");
    EXPECT_FALSE(field->isListOpen());
    // Choosing gives up the focus as well as closing the list. The next open depends on that,
    // since gaining the focus is what opens it.
    EXPECT_FALSE(field->focusNode()->hasFocus());
    EXPECT_EQ(field->searchText(), "合集");

    open(field);
    // The list is built from the kept search text, so item 3 is again at index 2 and now carries
    // the check mark.
    EXPECT_TRUE(field->list()->items()[2]->isSelected());
    EXPECT_TRUE(field->list()->items()[2]->showsCheckMark());
    // Clearing reports through its own callback, empties the selection and the shown text, and
    // leaves the search text alone.
    QTest::mouseClick(field->box()->clearBadge(), Qt::LeftButton);
    EXPECT_EQ(clears, 1);
    EXPECT_TRUE(field->selectedItems().isEmpty());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->searchText(), "合集");
    EXPECT_FALSE(field->box()->showsClear());
    EXPECT_EQ(loaderCalls(), 1);
}

// Goes through a failure of each of the three loaders. None is shown as an error, and none takes
// away items that are already loaded.
TEST_F(PublishCollectionFieldTest, FailingLoadersAreNeverShown)
{
    PublishCollectionField* failed = add();
    first->pending[0].fail(std::make_exception_ptr(std::runtime_error("offline")));
    // A failed first load still counts as loaded, with an empty list and no further pages, so the
    // field does not stay on its spinner.
    EXPECT_TRUE(failed->isLoaded());
    EXPECT_FALSE(failed->hasMore());
    open(failed);
    EXPECT_TRUE(failed->list()->showsNoResults());
    delete failed;

    first->pending.clear();
    first->queries.clear();
    PublishCollectionField* field = loaded(collectionPage(1, 10));
    open(field);
    QTest::mouseClick(field->list()->refreshBar(), Qt::LeftButton);
    ASSERT_EQ(refresh->queries.size(), 1);
    EXPECT_TRUE(field->isLoading());
    EXPECT_EQ(shownLabels(field).size(), 10) << "the items stay while it loads";
    // The old items remain after a failed refresh; they are not emptied before the new ones have
    // come.
    refresh->pending[0].fail(std::make_exception_ptr(std::runtime_error("offline")));
    EXPECT_FALSE(field->isLoading());
    EXPECT_EQ(field->allItems(), collectionPage(1, 10));

    barOf(field)->setValue(barOf(field)->maximum());
    ASSERT_EQ(next->queries.size(), 1);
    next->pending[0].fail(std::make_exception_ptr(std::runtime_error("offline")));
    EXPECT_FALSE(field->isLoadingMore());
    // Unlike a short page, a failed one does not end paging, so the same page can be asked for
    // again later.
    EXPECT_TRUE(field->hasMore());
    EXPECT_EQ(field->allItems(), collectionPage(1, 10));
    EXPECT_EQ(shownLabels(field).size(), 10);
}

TEST_F(PublishCollectionFieldTest, ARefreshReplacesTheItemsAndKeepsTheFilter)
{
    PublishCollectionField* field = loaded(collectionPage(1, 10));
    open(field);
    QTest::mouseClick(field->list()->refreshBar(), Qt::LeftButton);
    ASSERT_EQ(refresh->queries.size(), 1);
    // Pressed again before the first refresh has answered, the bar starts no second one.
    QTest::mouseClick(field->list()->refreshBar(), Qt::LeftButton);
    EXPECT_EQ(refresh->queries.size(), 1) << "one load at a time";
    CollectionItems fresh = collectionPage(21, 10);
    fresh[0].label = "新合集";
    refresh->pending[0].complete(fresh);
    // The new items take the place of the old ones and are not merged with them: the ids 1 to 10
    // are gone.
    EXPECT_EQ(field->allItems(), fresh);
    EXPECT_TRUE(field->hasMore());
    test::typeKeysInto(lineOf(field), "新");
    EXPECT_EQ(shownLabels(field), QStringList{"新合集"});
}

// Covers two loads that overlap. A next page asked for before a refresh belongs to the old list
// and must not end up in the new one, whichever answer comes first.
TEST_F(PublishCollectionFieldTest, ARefreshDropsTheNextPageOnItsWayAndNoneIsAskedMeanwhile)
{
    PublishCollectionField* field = loaded(collectionPage(1, 10));
    open(field);
    barOf(field)->setValue(barOf(field)->maximum());
    ASSERT_EQ(next->queries.size(), 1);
    // The refresh is pressed while the second page is on its way.
    QTest::mouseClick(field->list()->refreshBar(), Qt::LeftButton);
    ASSERT_EQ(refresh->queries.size(), 1);
    // The refresh gives up the next page at once, before either loader has answered.
    EXPECT_FALSE(field->isLoadingMore());
    barOf(field)->setValue(0);
    barOf(field)->setValue(barOf(field)->maximum());
    EXPECT_EQ(next->queries.size(), 1) << "no next page of the list being replaced";

    const CollectionItems fresh = collectionPage(21, 10);
    // The refresh is answered first and the older request after it. If the late page were still
    // taken, the list would hold 21 to 30 followed by 11 to 20.
    refresh->pending[0].complete(fresh);
    next->pending[0].complete(collectionPage(11, 10));
    EXPECT_EQ(field->allItems(), fresh) << "the late page belongs to the list before the refresh";
    EXPECT_TRUE(field->hasMore());
    EXPECT_FALSE(field->isLoadingMore());

    // Paging goes on from the refreshed list.
    barOf(field)->setValue(0);
    barOf(field)->setValue(barOf(field)->maximum());
    ASSERT_EQ(next->queries.size(), 2);
    next->pending[1].complete(collectionPage(31, 10));
    // The page asked for after the refresh is appended as usual, giving the ids 21 to 40 in order.
    EXPECT_EQ(field->allItems(), collectionPage(21, 20));
}

// The scripts outlive the field, so an answer can arrive for a field that no longer exists. It
// must neither touch the field nor call the form.
TEST_F(PublishCollectionFieldTest, ALoaderThatAnswersAfterTheFieldWentChangesNothing)
{
    PublishCollectionField* early = add();
    delete early;
    // Answers the first load of a field deleted while it was still waiting.
    first->pending[0].complete(collectionPage(1, 10));
    first->pending.clear();
    first->queries.clear();

    PublishCollectionField* field = loaded(collectionPage(1, 10));
    open(field);
    barOf(field)->setValue(barOf(field)->maximum());
    QTest::mouseClick(field->list()->refreshBar(), Qt::LeftButton);
    ASSERT_EQ(next->queries.size(), 1);
    ASSERT_EQ(refresh->queries.size(), 1);
    // At this point a next page and a refresh are both open; one is then answered with items and
    // the other with an error, to cover both paths.
    delete field;
    next->pending[0].complete(collectionPage(11, 10));
    refresh->pending[0].fail(std::make_exception_ptr(std::runtime_error("late")));
    // Gives work that an answer may have queued the chance to run before the callbacks are
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(clears, 0);
}

// Ties the list to the focus of the input: it opens on gaining it and closes on losing it, be it
// to another widget or by Escape.
TEST_F(PublishCollectionFieldTest, TheListIsOpenExactlyWhileTheInputHasTheFocusAndKeepsItsSizes)
{
    PublishCollectionField* field = loaded(collectionPage(1, 10));
    EXPECT_FALSE(field->isListOpen());
    EXPECT_EQ(field->box()->width(), 300);
    open(field);
    EXPECT_TRUE(field->box()->arrowPointsUp());
    EXPECT_EQ(field->list()->width(), 300);
    EXPECT_EQ(field->list()->scrollArea()->height(), 200);
    for (SearchSelectItem* row : field->list()->items())
        EXPECT_EQ(row->height(), 40);
    // One pixel short of the paging distance, so the extra row exists for measuring while no page
    // is asked for.
    barOf(field)->setValue(barOf(field)->maximum() - 51);
    ASSERT_NE(field->list()->extraRow(), nullptr);
    EXPECT_EQ(field->list()->extraRow()->height(), 40);
    const QPoint boxAt = field->box()->mapTo(&window, QPoint(0, 0));
    // Both positions are taken in window coordinates, since box and list need not have the same
    // parent. The list starts 44 below the top of the box.
    EXPECT_EQ(field->list()->mapTo(&window, QPoint(0, 0)), boxAt + QPoint(0, 44));

    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(field->isListOpen());
    EXPECT_FALSE(field->box()->arrowPointsUp());
    open(field);
    // Escape gives up the focus, and the list closes as a result of that.
    QTest::keyClick(lineOf(field), Qt::Key_Escape);
    EXPECT_FALSE(field->focusNode()->hasFocus());
    EXPECT_FALSE(field->isListOpen());

    // Few items: the list is as high as its rows.
    delete field;
    first->pending.clear();
    first->queries.clear();
    PublishCollectionField* few = loaded(collectionPage(1, 3));
    open(few);
    // Three rows of 40 are 120, below the limit of 200 that the ten items reached above.
    EXPECT_EQ(few->list()->scrollArea()->height(), 120);
}

} // namespace
} // namespace mofan
