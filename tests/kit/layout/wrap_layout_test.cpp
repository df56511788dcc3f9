// The wrapping row: items at their size hints, wrapped onto further rows,
// and laid out again when items come or go while the row is shown.
#include "kit/layout/wrap_layout.h"

#include "support/async.h"
#include "support/kit_test_util.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace mofan;

namespace {

QWidget* wrapItem(int width)
{
    auto* item = new QWidget;
    item->setFixedSize(width, 20);
    return item;
}

} // namespace

TEST(WrapLayoutTest, ItemsWrapAndAreLaidOutAgainWhenTheRowChangesWhileShown)
{
    QWidget row;
    auto* layout = new WrapLayout(8, 10, &row);
    layout->addWidget(wrapItem(100));
    layout->addWidget(wrapItem(100));
    row.resize(250, 100);
    test::showActive(&row);
    test::processPendingEvents();
    EXPECT_EQ(layout->itemAt(1)->widget()->geometry(), QRect(108, 0, 100, 20));

    // Added while shown: placed after a layout pass, on the next row.
    QWidget* late = wrapItem(60);
    layout->addWidget(late);
    test::processPendingEvents();
    QApplication::processEvents();
    EXPECT_EQ(late->geometry(), QRect(0, 30, 60, 20));
    EXPECT_EQ(layout->heightForWidth(250), 50);

    // Taken out: the rest close up.
    delete layout->takeAt(0);
    test::processPendingEvents();
    QApplication::processEvents();
    EXPECT_EQ(late->geometry(), QRect(108, 0, 60, 20));
}
