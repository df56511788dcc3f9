// The search select field: the caller's search fills its list while the user
// types; a choice replaces the selection.
#include "support/kit_test_util.h"
#include "support/scripted_searches.h"

#include "kit/dropdown/search_select_box.h"
#include "kit/dropdown/search_select_field.h"
#include "kit/dropdown/search_select_item.h"
#include "kit/dropdown/search_select_list.h"
#include "kit/focus/focus_node.h"
#include "kit/hover/hover_clear_badge.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "records/json_read.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <stdexcept>

namespace mofan {
namespace {

using Items = QList<DropdownItemModel>;

// The JSON data repeats the id and the label, so a chosen row can be recognised by its text. Every
// call makes a new data object, so two items built alike are equal by content and never by
// pointer.
DropdownItemModel itemOf(int id, const QString& label)
{
    return {Json(id), label, std::make_shared<const Json>(Json{{"id", id}, {"name", label.toStdString()}})};
}

// Searches do not answer by themselves here. Each one the field starts is kept in the script until
// the test completes or fails it by its number, so a test can look at the loading state and can
// let answers arrive in the wrong order. What the field reports back is collected in the members
// below.
class ControlsSearchSelect : public test::WithFakeClock {
protected:
    ControlsSearchSelect()
    {
        window.resize(600, 500);
        other = new QLineEdit(&window);
        other->setGeometry(400, 400, 100, 30);
    }
    // Events left over from the test are handled before the window and the script are destroyed.
    ~ControlsSearchSelect() override { QApplication::processEvents(); }

    // The search, selection and clear callbacks are always replaced by the recording ones, so
    // setting them in the parameters passed in has no effect.
    SearchSelectField* add(SearchSelectField::Params params)
    {
        params.onSearch = script->function();
        params.onSelected = [this](std::shared_ptr<const Json> data, const Items& selection) {
            // A selection reported without data is recorded as an empty string.
            chosen << (data ? jsonToText(*data) : QString());
            lastSelection = selection;
        };
        params.onClear = [this] { ++clears; };
        auto* field = new SearchSelectField(std::move(params), &window);
        field->move(20, 20);
        field->resize(field->sizeHint());
        test::showActive(&window);
        return field;
    }
    // The cast gives null if the editor is not a line edit, and callers use the result unchecked.
    static QLineEdit* lineOf(SearchSelectField* field)
    {
        return qobject_cast<QLineEdit*>(field->box()->field()->editorWidget());
    }
    static QStringList labels(SearchSelectField* field)
    {
        QStringList out;
        for (SearchSelectItem* item : field->list()->items())
            out << item->item().label;
        return out;
    }
    // Searches are numbered from 0 in the order they started, and answering one does not renumber
    // the others. The search must already have been started when its number is used.
    void answer(int index, const Items& items) { script->pending[index].complete(items); }

    QWidget window;
    QLineEdit* other = nullptr;
    std::shared_ptr<test::ScriptedSearches<Items>> script = std::make_shared<test::ScriptedSearches<Items>>();
    QStringList chosen;
    Items lastSelection;
    int clears = 0;
};

// Focus alone starts search 0 with the empty text and opens the list, which shows the loading row
// until the answer arrives.
TEST_F(ControlsSearchSelect, FocusSearchesTheBoxTextAndOpensTheListUnderTheBox)
{
    SearchSelectField* field = add({.label = "活动", .hint = "请选择", .fieldWidth = 300, .maxListHeight = 200});
    EXPECT_FALSE(field->isListOpen());
    EXPECT_FALSE(field->box()->arrowPointsUp());
    field->box()->field()->focusNode()->requestFocus();
    ASSERT_TRUE(field->isListOpen());
    EXPECT_TRUE(field->box()->arrowPointsUp());
    EXPECT_EQ(script->queries, QStringList {""});
    EXPECT_TRUE(field->list()->showsLoading());
    // One row of 40 plus a line of 1. Two results below make 82 by the same count.
    EXPECT_EQ(field->list()->height(), 41);
    const QPoint boxAt = field->box()->mapTo(&window, QPoint(0, 0));
    EXPECT_EQ(field->list()->mapTo(&window, QPoint(0, 0)), boxAt + QPoint(0, 44));
    EXPECT_EQ(field->list()->width(), 300);
    EXPECT_EQ(field->label()->text(), "活动");

    answer(0, {itemOf(1, "北京"), itemOf(2, "上海")});
    EXPECT_FALSE(field->list()->showsLoading());
    EXPECT_EQ(labels(field), (QStringList {"北京", "上海"}));
    EXPECT_EQ(field->list()->height(), 40 + 1 + 40 + 1);

    // Taller than the maximum: the list scrolls.
    QTest::keyClicks(lineOf(field), "x");
    Items many;
    for (int i = 0; i < 12; ++i)
        many << itemOf(i, QString("第%1项").arg(i));
    // Typing "x" started search 1. Twelve rows would need 12 * 41 = 492, so the list stops at its
    // maximum of 200 plus 1 and scrolls.
    answer(1, many);
    EXPECT_EQ(field->list()->height(), 201);
    EXPECT_GT(field->list()->scrollArea()->verticalScrollBar()->maximum(), 0);
}

// Three searches are open at once: 0 from the focus, 1 for "a" and 2 for "ab". The newest is
// answered first, and the two older answers that follow must change nothing.
TEST_F(ControlsSearchSelect, EveryEditSearchesAndOnlyTheNewestAnswerIsShown)
{
    SearchSelectField* field = add({.hint = "请选择"});
    field->box()->field()->focusNode()->requestFocus();
    QTest::keyClicks(lineOf(field), "ab");
    EXPECT_EQ(script->queries, (QStringList {"", "a", "ab"}));
    answer(2, {itemOf(1, "xABy"), itemOf(2, "zz")});
    answer(1, {itemOf(3, "stale")}); // an older search answers late
    // An empty late answer would show as "no results" if it were taken.
    answer(0, {});
    EXPECT_EQ(labels(field), (QStringList {"xABy", "zz"}));
    // The newest answer ends the loading state, even though older searches were still open at that
    // time.
    EXPECT_FALSE(field->isLoading());
    const auto items = field->list()->items();
    EXPECT_TRUE(items[0]->isBold()) << "contains the typed text ignoring case";
    EXPECT_FALSE(items[1]->isBold());
    EXPECT_EQ(items[0]->label()->textFont().weight(), QFont::Bold);

    // An empty text makes nothing bold.
    QTest::keyClick(lineOf(field), Qt::Key_Backspace);
    QTest::keyClick(lineOf(field), Qt::Key_Backspace);
    // The two deletions started search 3 for "a" and search 4 for the empty text, so 4 is the
    // newest.
    answer(4, {itemOf(1, "xABy")});
    EXPECT_EQ(script->queries.last(), "");
    EXPECT_FALSE(field->list()->items()[0]->isBold());
}

// A failed search ends up in the same state as one that found nothing: the user sees a message,
// and the exception goes no further.
TEST_F(ControlsSearchSelect, AFailedOrEmptySearchShowsNoResults)
{
    SearchSelectField* field = add({});
    field->box()->field()->focusNode()->requestFocus();
    script->pending[0].fail(std::make_exception_ptr(std::runtime_error("offline")));
    EXPECT_TRUE(field->list()->showsNoResults());
    EXPECT_EQ(field->list()->findChild<GeneralText*>("noResults")->text(), "无结果");
    QTest::keyClicks(lineOf(field), "q");
    answer(1, {});
    EXPECT_TRUE(field->list()->showsNoResults());
    EXPECT_EQ(field->list()->height(), 41);
}

// The field starts with two items selected. The first gives the box its text and is the one marked
// in the list, and picking another row replaces both.
TEST_F(ControlsSearchSelect, ChoosingARowReplacesTheSelectionAndClosesTheList)
{
    SearchSelectField* field = add({.initialSelection = {itemOf(7, "广州"), itemOf(8, "深圳")}});
    EXPECT_EQ(field->text(), "广州");
    EXPECT_TRUE(field->box()->showsClear());
    field->box()->field()->focusNode()->requestFocus();
    // The answer lists the items in the reverse order of the selection, so a mark set by position
    // would land on the wrong row.
    answer(0, {itemOf(8, "深圳"), itemOf(7, "广州")});
    const auto items = field->list()->items();
    EXPECT_TRUE(items[1]->isSelected()) << "the first selected item's id";
    EXPECT_TRUE(items[1]->showsCheckMark());
    EXPECT_TRUE(items[1]->isBold());
    EXPECT_FALSE(items[0]->isSelected());
    EXPECT_FALSE(items[0]->showsCheckMark());

    QTest::mouseClick(items[0], Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList {R"({"id":8,"name":"深圳"})"});
    // One item is left of the two, so the choice has replaced the selection and was not added to
    // it.
    EXPECT_EQ(lastSelection, Items {itemOf(8, "深圳")});
    EXPECT_EQ(field->selection(), Items {itemOf(8, "深圳")});
    EXPECT_EQ(field->text(), "深圳");
    EXPECT_EQ(lineOf(field)->text(), "深圳");
    EXPECT_FALSE(field->isListOpen());
    EXPECT_FALSE(field->box()->isFocused());
    // The single search is the one from the focus. If the label put into the box counted as
    // typing, there would be a second.
    EXPECT_EQ(script->queries.size(), 1) << "putting the label into the box is no edit";
}

// The badge follows the selection and not the text: typing leaves it hidden, choosing a row shows
// it, and clearing hides it again.
TEST_F(ControlsSearchSelect, ClearBadgeShowsOnlyWithASelectionAndClearsIt)
{
    SearchSelectField* field = add({});
    field->box()->field()->focusNode()->requestFocus();
    QTest::keyClicks(lineOf(field), "typed");
    EXPECT_FALSE(field->box()->showsClear()) << "typed text is no selection";
    // Focus was search 0 and the five letters were 1 to 5, so 5 is the newest and its answer is
    // the one shown.
    answer(5, {itemOf(1, "typed one")});
    QTest::mouseClick(field->list()->items()[0], Qt::LeftButton);
    ASSERT_TRUE(field->box()->showsClear());

    QTest::mouseClick(field->box()->clearBadge(), Qt::LeftButton);
    EXPECT_TRUE(field->selection().isEmpty());
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->box()->showsClear());
    EXPECT_EQ(clears, 1);
}

// Three ways of leaving the field are tried in turn, and the focus is requested anew before each
// to open the list again.
TEST_F(ControlsSearchSelect, APressBesideItOrEscapeClosesTheList)
{
    SearchSelectField* field = add({});
    field->box()->field()->focusNode()->requestFocus();
    ASSERT_TRUE(field->isListOpen());
    // The point is in the top right of the 600 wide window, outside both the field and the second
    // line edit.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(590, 10));
    EXPECT_FALSE(field->isListOpen());
    EXPECT_FALSE(field->box()->isFocused());
    EXPECT_FALSE(field->box()->arrowPointsUp());

    field->box()->field()->focusNode()->requestFocus();
    ASSERT_TRUE(field->isListOpen());
    QTest::keyClick(lineOf(field), Qt::Key_Escape);
    EXPECT_FALSE(field->isListOpen());

    // Moving the focus elsewhere closes it too.
    field->box()->field()->focusNode()->requestFocus();
    other->setFocus();
    EXPECT_FALSE(field->isListOpen());
}

// The field is deleted while its first search is still open, and the search is completed
// afterwards. The answer must not reach the deleted field.
TEST_F(ControlsSearchSelect, ASearchThatAnswersAfterTheFieldWentIsIgnored)
{
    SearchSelectField* field = add({});
    field->box()->field()->focusNode()->requestFocus();
    delete field;
    answer(0, {itemOf(1, "late")});
    // Nothing is left to compare, so getting here without a crash is the result.
    SUCCEED();
}

} // namespace
} // namespace mofan
