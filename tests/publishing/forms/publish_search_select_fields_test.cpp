// The event and place fields of the publish forms: their texts, and the
// form's search, select and clear passing through the kit's search select.
#include "kit/dropdown/search_select_box.h"
#include "kit/dropdown/search_select_item.h"
#include "kit/dropdown/search_select_list.h"
#include "kit/focus/focus_node.h"
#include "kit/hover/hover_clear_badge.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/app_text_field.h"
#include "kit/text/general_text.h"
#include "publishing/forms/publish_search_select_fields.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/scripted_searches.h"
#include "support/typed_keys.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace mofan {
namespace {

using PlaceItems = QList<DropdownItemModel>;

// The id is used both as the item's value and as poi_id in its data, and the label is repeated as
// poi_name. Each call allocates a fresh data object, so the list comparisons below need an item
// equality that looks at content and not at the data pointer.
DropdownItemModel placeItem(const char* id, const QString& label)
{
    return {Json(id), label, std::make_shared<const Json>(Json{{"poi_id", id}, {"poi_name", label.toStdString()}})};
}

// The fields under test sit in one window, and their callbacks write into the fixture's members,
// which the tests then read.
class PublishSearchSelectFieldsTest : public test::WithFakeClock {
protected:
    PublishSearchSelectFieldsTest()
    {
        Localization::instance().setLocale(AppLocale::zhCN());
        window.resize(700, 500);
    }
    // Handles queued events while the window and the recording members still exist, since members
    // are destroyed only after this body has run.
    ~PublishSearchSelectFieldsTest() override { QApplication::processEvents(); }

    template <class Field>
    Field* show(Field* field)
    {
        // The window becomes the owner, so a test creates its field with new and does not delete
        // it.
        field->setParent(&window);
        field->move(20, 20);
        test::showActive(&window);
        return field;
    }
    static QLineEdit* lineOf(SearchSelectField* field)
    {
        // The cast gives null for an editor of another class, so typing and placeholder checks
        // rely on a QLineEdit inside the box.
        return qobject_cast<QLineEdit*>(field->box()->field()->editorWidget());
    }
    PublishItemSelected onSelected()
    {
        // A report without data is still recorded, as an empty string, so it cannot go unnoticed
        // in a check that chosen is empty.
        return [this](std::shared_ptr<const Json> data, const PlaceItems& selection) {
            chosen << (data ? jsonToText(*data) : QString());
            lastSelection = selection;
        };
    }
    std::function<void()> onClear()
    {
        return [this] { ++clears; };
    }

    QWidget window;
    // Searches stay pending until a test completes or fails them by index, which leaves the moment
    // of each answer to the test.
    std::shared_ptr<test::ScriptedSearches<PlaceItems>> script = std::make_shared<test::ScriptedSearches<PlaceItems>>();
    QStringList chosen;
    PlaceItems lastSelection;
    int clears = 0;
};

TEST_F(PublishSearchSelectFieldsTest, TheEventFieldShowsTheEventTextsUnlessTheFormGivesItsOwn)
{
    auto* plain = show(new PublishSearchSelectField({.labelWidth = 90, .width = 360}));
    ASSERT_NE(plain->label(), nullptr);
    EXPECT_EQ(plain->label()->text(), "活动");
    EXPECT_EQ(lineOf(plain)->placeholderText(), "请选择活动");
    EXPECT_EQ(plain->label()->width(), 90);
    EXPECT_EQ(plain->box()->width(), 360);
    EXPECT_EQ(plain->box()->height(), 40);

    auto* question = show(new PublishSearchSelectField({.label = QString("问题"), .hintText = QString("搜索问题")}));
    EXPECT_EQ(question->label()->text(), "问题");
    EXPECT_EQ(lineOf(question)->placeholderText(), "搜索问题");
    // No width was given for this field, so 300 is its default.
    EXPECT_EQ(question->box()->width(), 300);
}

TEST_F(PublishSearchSelectFieldsTest, ThePlaceFieldAlwaysShowsThePlaceTextsAndStartsFromTheSelection)
{
    auto* place = show(new PublishLocationField({.selected = {placeItem("p1", "西湖")}, .labelWidth = 72}));
    EXPECT_EQ(place->label()->text(), "位置");
    EXPECT_EQ(lineOf(place)->placeholderText(), "请选择位置");
    EXPECT_EQ(place->label()->width(), 72);
    EXPECT_EQ(place->box()->width(), 300);
    // No search was passed in, so this text can come only from the label of the given selection.
    EXPECT_EQ(place->text(), "西湖");
    EXPECT_EQ(place->selection(), PlaceItems{placeItem("p1", "西湖")});
}

TEST_F(PublishSearchSelectFieldsTest, ChoosingAResultReportsItsDataAndTheNewSelection)
{
    auto* place = show(new PublishLocationField(
        {.onClear = onClear(), .onSelected = onSelected(), .search = script->function()}));
    place->box()->field()->focusNode()->requestFocus();
    test::typeKeysInto(lineOf(place), "湖");
    // Taking the focus already searches for the empty text, and the typed character adds a second
    // search. Neither is answered yet, so pending[0] belongs to "" and pending[1] to "湖".
    ASSERT_EQ(script->queries, (QStringList{"", "湖"}));
    script->pending[0].complete({});
    const PlaceItems found{placeItem("p1", "西湖"), placeItem("p2", "太湖")};
    script->pending[1].complete(found);
    ASSERT_EQ(place->results(), found) << "copies of what the search found, in order";
    ASSERT_EQ(place->list()->items().size(), 2);
    // Index 1 is the second item found, p2, so the checks below would notice a field that reported
    // the first result or the typed text instead.
    QTest::mouseClick(place->list()->items()[1], Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList{jsonToText(Json{{"poi_id", "p2"}, {"poi_name", "太湖"}})});
    EXPECT_EQ(lastSelection, PlaceItems{placeItem("p2", "太湖")});
    EXPECT_EQ(place->text(), "太湖");
    EXPECT_FALSE(place->isListOpen());

    // Clearing goes through its own callback: clears rises to 1 while the field drops both its
    // text and its selection.
    QTest::mouseClick(place->box()->clearBadge(), Qt::LeftButton);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(place->text(), "");
    EXPECT_TRUE(place->selection().isEmpty());
}

TEST_F(PublishSearchSelectFieldsTest, AFailingSearchShowsNoResultsAndReportsNothing)
{
    auto* event = show(new PublishSearchSelectField(
        {.onClear = onClear(), .onSelected = onSelected(), .search = script->function()}));
    event->box()->field()->focusNode()->requestFocus();
    // Stops the test before pending[0] is used if focusing did not start exactly one search.
    ASSERT_EQ(script->queries.size(), 1);
    script->pending[0].fail(std::make_exception_ptr(std::runtime_error("offline")));
    ASSERT_TRUE(event->isListOpen());
    // The failure ends as an open list with its no-results state, and neither callback runs.
    EXPECT_TRUE(event->list()->showsNoResults());
    EXPECT_TRUE(event->results().isEmpty());
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(clears, 0);
}

TEST(PublishItemSearchAdapterTest, ItCopiesTheItemsAndPassesAFailureOn)
{
    const QList<DropdownItemModel> found{placeItem("a", "甲"), placeItem("b", "乙")};
    // Shared between the test and the lambda, which captures by value, so the text written inside
    // the coroutine can be read out here.
    auto asked = std::make_shared<QString>();
    auto adapter = publishItemSearchAdapter([asked, found](QString text) -> QCoro::Task<QList<DropdownItemModel>> {
        *asked = text;
        co_return found;
    });
    const QList<DropdownItemModel> copies = test::runTask(adapter(QString("甲")));
    EXPECT_EQ(*asked, "甲");
    EXPECT_EQ(copies, found);

    auto failing = publishItemSearchAdapter([](QString) -> QCoro::Task<QList<DropdownItemModel>> {
        throw std::runtime_error("offline");
        // Never reached, but a co_return in the body is what makes this lambda a coroutine.
        // Without it the throw would leave the call itself instead of being carried by the task.
        co_return QList<DropdownItemModel>();
    });
    EXPECT_THROW(test::runTask(failing(QString("x"))), std::runtime_error);
}

} // namespace
} // namespace mofan
