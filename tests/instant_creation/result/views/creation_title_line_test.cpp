// The title line of a result: the topic as selectable text and its menu,
// whose "再次创作" starts over.
#include "instant_creation/result/views/creation_title_line.h"

#include "kit/menu/popup_menu.h"
#include "kit/text/selectable_text.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace mofan {
namespace {

TEST(CreationTitleLineTest, ItsMenuEntryStartsOverAndABesideClickDoesNot)
{
    QWidget window;
    window.resize(900, 400);
    auto* column = new QVBoxLayout(&window);
    int startedOver = 0;
    auto* line = new CreationTitleLine(QStringLiteral("新能源汽车的下一个十年"), [&] { ++startedOver; });
    column->addWidget(line);
    column->addStretch();
    test::showActive(&window);

    EXPECT_EQ(line->title(), QStringLiteral("新能源汽车的下一个十年"));
    EXPECT_EQ(line->titleText()->font().pixelSize(), CreationTitleLine::kTitleSize);
    EXPECT_TRUE(line->titleText()->textInteractionFlags() & Qt::TextSelectableByMouse);

    QTest::mouseClick(line->menuButton(), Qt::LeftButton);
    PopupMenu* menu = openPopupMenu(line);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->labels(), QStringList{"再次创作"});
    QWidget* entry = menu->row(QStringLiteral("edit"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->height(), PopupMenu::kEntryHeight);
    EXPECT_EQ(startedOver, 0);
    QTest::mouseClick(entry, Qt::LeftButton);
    test::processPendingEvents();
    EXPECT_EQ(startedOver, 1);
    EXPECT_FALSE(openPopupMenu(line));

    // A press beside the menu closes it and starts nothing.
    line->openMenu();
    ASSERT_TRUE(openPopupMenu(line));
    QWidget* entryLayer = openPopupMenu(line)->parentWidget();
    QTest::mouseClick(entryLayer, Qt::LeftButton, {}, QPoint(entryLayer->width() - 5, entryLayer->height() - 5));
    test::processPendingEvents();
    EXPECT_FALSE(openPopupMenu(line));
    EXPECT_EQ(startedOver, 1);
}

} // namespace
} // namespace mofan
