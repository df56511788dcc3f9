// Suggestions under a form's input: they open by themselves after the first
// frame, hand the chosen record over, and close on a tap beside them.
#include "support/kit_test_util.h"

#include "kit/dropdown/suggestion_list_overlay.h"
#include "kit/images/general_image.h"
#include "records/json_read.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace mofan {
namespace {

// Fixture whose window parents the overlays and whose chosen list records, as JSON text, each
// record handed over by an overlay made through add(). Time is the fake clock, so a list opens at
// the point where a test runs the due work.
class ControlsSuggestionList : public test::WithFakeClock {
protected:
    // The window is larger than the list on each side, which leaves free space beside it for the
    // tap that closes it.
    ControlsSuggestionList() { window.resize(500, 400); }
    ~ControlsSuggestionList() override { QApplication::processEvents(); }

    // Builds an overlay that is already open when it has items. Whatever onSelected the caller
    // passed is replaced, because the fixture needs the choice in chosen.
    SuggestionListOverlay* add(SuggestionListOverlay::Params params)
    {
        params.onSelected = [this](const Json& item) { chosen << jsonToText(item); };
        auto* area = new SuggestionListOverlay(std::move(params), &window);
        // Eight pixels high from y = 60, so a list placed right under the area starts at y = 68.
        area->setGeometry(30, 60, 320, 8);
        area->show();
        test::showActive(&window);
        // The list opens by work queued on the clock after the first frame. Without this step
        // rows() and listPanel() would be read before the list exists.
        clock->runDue();
        return area;
    }

    QWidget window;
    QStringList chosen;
};

// Builds the overlay by hand, since add() runs the due work itself and would hide the moment in
// which the list must still be closed.
TEST_F(ControlsSuggestionList, OpensBelowTheAreaAfterItsFirstFrame)
{
    auto* area = new SuggestionListOverlay({.items = {Json {{"chaName", "旅行"}}}, .titleKey = "chaName"}, &window);
    area->setGeometry(30, 60, 320, 8);
    test::showActive(&window);
    EXPECT_FALSE(area->isOpen()) << "not within the first frame";
    clock->runDue();
    ASSERT_TRUE(area->isOpen());
    // Left edge and width come from the area, the top is its lower edge (60 + 8 = 68) and the
    // height is the fixed 200.
    EXPECT_EQ(area->listPanel()->geometry(), QRect(30, 68, 320, 200));
}

// The value may be a number or a text: 12000 is written out as it is, "1.2万" is taken over, and
// the suffix follows either one.
TEST_F(ControlsSuggestionList, RowsShowTitleValueWithSuffixAndAvatars)
{
    SuggestionListOverlay* topics = add({.items = {Json {{"chaName", "旅行"}, {"viewNumFormat", 12000}},
                                                   Json {{"chaName", "美食"}, {"viewNumFormat", "1.2万"}},
                                                   Json {{"chaName", "无数"}}},
                                         .titleKey = "chaName",
                                         .valueKey = "viewNumFormat",
                                         .valueSuffix = "次浏览"});
    const auto rows = topics->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->title(), "旅行");
    EXPECT_EQ(rows[0]->valueText(), "12000次浏览");
    EXPECT_EQ(rows[1]->valueText(), "1.2万次浏览");
    EXPECT_EQ(rows[2]->valueText(), "次浏览") << "an absent value leaves the suffix";
    EXPECT_EQ(rows[0]->avatar(), nullptr);
    // Takes the first list away before the second overlay is placed at the same spot.
    delete topics;

    // An empty image address still makes an avatar, in its fallback phase. The second record has a
    // number for its title, and unlike a number in the value field it is not turned into text.
    SuggestionListOverlay* people = add({.items = {Json {{"nickName", "小帆"}, {"headImgUrl", ""}},
                                                   Json {{"nickName", 42}}},
                                         .titleKey = "nickName",
                                         .avatarKey = "headImgUrl"});
    ASSERT_EQ(people->rows().size(), 2);
    EXPECT_EQ(people->rows()[0]->valueText(), "") << "no value key and no suffix: no value text";
    ASSERT_NE(people->rows()[0]->avatar(), nullptr);
    EXPECT_EQ(people->rows()[0]->avatar()->phase(), GeneralImage::Phase::fallback);
    EXPECT_EQ(people->rows()[1]->title(), "") << "a title that is no text shows nothing";
    for (SuggestionListRow* row : people->rows())
        EXPECT_TRUE(people->listPanel()->rect().contains(QRect(row->mapTo(people->listPanel(), QPoint()), row->size())));
}

// An input keeps the keyboard while its suggestions are used, so a tap on the list must not move
// the focus. Both the empty part of the list and a row are tried, as they are different widgets.
TEST_F(ControlsSuggestionList, ATapOnTheListLeavesTheFocusInTheInputItServes)
{
    auto* input = new QLineEdit(&window);
    input->setGeometry(30, 20, 320, 30);
    SuggestionListOverlay* area = add({.items = {Json {{"name", "甲"}}}, .titleKey = "name"});
    input->setFocus();
    ASSERT_TRUE(input->hasFocus());
    // The scroll area's viewport is what receives a click beside the rows, so the test needs the
    // viewport and not the panel.
    QScrollArea* list = area->listPanel()->findChild<QScrollArea*>();
    ASSERT_NE(list, nullptr);
    // With a single record, y = 150 in the 200 px list is below the only row. The click therefore
    // chooses nothing, and the count at the end is 1 from the row alone.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 150));
    EXPECT_TRUE(input->hasFocus()) << "beside the rows";
    QTest::mouseClick(area->rows()[0], Qt::LeftButton);
    EXPECT_TRUE(input->hasFocus()) << "on a row";
    EXPECT_EQ(chosen.size(), 1);
}

// Follows one overlay through choosing, opening again and closing, to show that closing the list
// leaves the area usable.
TEST_F(ControlsSuggestionList, ARowHandsItsRecordOverAndTheAreaOpensTheListAgain)
{
    SuggestionListOverlay* area = add({.items = {Json {{"name", "甲"}, {"id", 1}}, Json {{"name", "乙"}, {"id", 2}}},
                                       .titleKey = "name"});
    QTest::mouseClick(area->rows()[1], Qt::LeftButton);
    // The whole record comes back, not only its title, with its keys in the order they were
    // written: name before id.
    EXPECT_EQ(chosen, QStringList {R"({"name":"乙","id":2})"});
    EXPECT_FALSE(area->isOpen());
    QTest::mouseClick(area, Qt::LeftButton);
    ASSERT_TRUE(area->isOpen());

    // A tap beside the list closes it without a choice.
    QWidget* entry = area->listPanel()->parentWidget();
    // The list covers x 30 to 349 and y 68 to 267, so (480, 380) is outside it but still on the
    // entry that fills the space around it.
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(480, 380));
    EXPECT_FALSE(area->isOpen());
    EXPECT_EQ(chosen.size(), 1);
}

// setItems on an open overlay swaps the rows without a close and a new tap. The list is not a
// child widget inside the area, so its end has to be checked separately.
TEST_F(ControlsSuggestionList, NewItemsReplaceTheOpenListAndTheListGoesWithTheArea)
{
    SuggestionListOverlay* area = add({.items = {Json {{"name", "甲"}}}, .titleKey = "name"});
    area->setItems({Json {{"name", "丙"}}, Json {{"name", "丁"}}});
    ASSERT_EQ(area->rows().size(), 2);
    EXPECT_EQ(area->rows()[0]->title(), "丙");
    // A QPointer turns null when its widget is destroyed, which makes it fit to be tested after
    // the area is gone.
    QPointer<QWidget> list = area->listPanel();
    delete area;
    // Runs deletions asked for with deleteLater, as no event loop is turning here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(list);
}

// Goes from no items to some, to none and to some again. After the first frame setItems opens and
// closes the list at once, with no further clock step.
TEST_F(ControlsSuggestionList, ShownOnlyWhileItHasItemsAsWideAsItsField)
{
    // The list sits under a content field of the form, in the field's width.
    auto* field = new QWidget(&window);
    field->setGeometry(40, 20, 360, 80);
    SuggestionListOverlay* area = add({.titleKey = "name"});
    // Overrides the place given by add(): a zero-height area at the field's lower edge (20 + 80 =
    // 100), so the list's width of 360 can only come from this geometry.
    area->setGeometry(40, 100, field->width(), 0);
    EXPECT_FALSE(area->isOpen()) << "no items, no list";
    EXPECT_EQ(area->listPanel(), nullptr);

    area->setItems({Json {{"name", "甲"}}});
    ASSERT_TRUE(area->isOpen());
    EXPECT_EQ(area->listPanel()->size(), QSize(field->width(), SuggestionListOverlay::kListHeight));
    EXPECT_EQ(area->listPanel()->width(), 360);
    EXPECT_EQ(area->listPanel()->height(), 200);

    area->setItems({});
    EXPECT_FALSE(area->isOpen()) << "the list goes with its last item";
    EXPECT_EQ(area->listPanel(), nullptr);
    area->setItems({Json {{"name", "乙"}}, Json {{"name", "丙"}}});
    ASSERT_TRUE(area->isOpen());
    EXPECT_EQ(area->rows().size(), 2);
}

} // namespace
} // namespace mofan
