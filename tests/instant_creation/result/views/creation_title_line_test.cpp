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

// The title takes the width its row gives: a title that fits stays on one
// line with the menu just after it; only a wider one wraps, within the row.
TEST(CreationTitleLineTest, TheTitleWrapsOnlyWhenItIsWiderThanItsRow)
{
    struct Case {
        const char* title;
        int windowWidth;
        bool wraps;
    };
    const Case cases[] = {
        {"新能源汽车的下一个十年", 900, false},
        {"新能源汽车的下一站在哪里：从电池到充电网络的全面观察", 1400, false},
        {"新能源汽车的下一站在哪里：从电池到充电网络的全面观察", 700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QWidget window;
        window.resize(c.windowWidth, 600);
        auto* column = new QVBoxLayout(&window);
        column->setAlignment(Qt::AlignTop);
        auto* line = new CreationTitleLine(QString::fromUtf8(c.title), [] {});
        column->addWidget(line);
        column->addStretch();
        test::showActive(&window);

        SelectableText* text = line->titleText();
        const int lineHeight = text->fontMetrics().height();
        const int oneLine = text->fontMetrics().horizontalAdvance(text->fullText());
        const int textHeight = text->heightForWidth(text->width());
        EXPECT_EQ(textHeight >= 2 * lineHeight, c.wraps) << textHeight << " at " << text->width();
        EXPECT_LE(line->menuButton()->geometry().right(), line->width());
        if (c.wraps) {
            // Wrapped: the text fills the row up to the menu.
            EXPECT_GE(text->width(), line->width() - CreationTitleLine::kMenuButtonSize - CreationTitleLine::kMenuGap - 1);
        } else {
            EXPECT_GE(text->width(), oneLine);
            // The menu follows the text, not the row's far end.
            EXPECT_LE(line->menuButton()->x(), text->geometry().right() + CreationTitleLine::kMenuGap + 2);
        }
    }
}

} // namespace
} // namespace mofan
