// The endless busy indicators (spinner, shimmer, typing dots) animate only
// while they are on screen: on a hidden page they keep no timer, so an idle
// window does not wake sixty times a second.
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/shimmer.h"
#include "kit/feedback/typing_dots.h"

#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "support/kit_test_util.h"

using namespace mofan;

class BusyIndicators : public test::WithFakeClock {};

TEST_F(BusyIndicators, AnimateOnlyWhileShown)
{
    QStackedWidget window;
    auto* busy = new QWidget;
    auto* column = new QVBoxLayout(busy);
    column->addWidget(new LoadingSpinner(24, QColor(), 2));
    auto* shimmer = new Shimmer(Qt::lightGray, Qt::white, [](const QSizeF& size) {
        QPainterPath path;
        path.addRect(QRectF(QPointF(0, 0), size));
        return path;
    });
    column->addWidget(shimmer);
    auto* dots = new TypingDots;
    column->addWidget(dots);
    window.addWidget(new QWidget);
    window.addWidget(busy);
    EXPECT_EQ(clock->activeTimerCount(), 0u) << "made, not shown";

    window.setCurrentWidget(busy);
    window.resize(200, 200);
    window.show();
    EXPECT_EQ(clock->activeTimerCount(), 3u);
    advance(250);
    EXPECT_GT(shimmer->progress(), 0.0);
    EXPECT_GT(dots->progress(), 0.0);

    window.setCurrentIndex(0); // the page goes out of sight
    EXPECT_EQ(clock->activeTimerCount(), 0u);
    advance(1000);

    window.setCurrentWidget(busy); // back on screen: they start over
    EXPECT_EQ(clock->activeTimerCount(), 3u);
    EXPECT_EQ(dots->progress(), 0.0);
    window.hide();
    EXPECT_EQ(clock->activeTimerCount(), 0u);
}

// A top-level view closes itself in QWidget's destructor, after the view's own
// members (the animation) are gone; the hide it sends must stop nothing.
TEST_F(BusyIndicators, AShownTopLevelIndicatorCanBeDeleted)
{
    std::vector<QWidget*> views = {new LoadingSpinner(24, QColor(), 2),
                                   new Shimmer(Qt::lightGray, Qt::white, [](const QSizeF&) { return QPainterPath(); }),
                                   new TypingDots};
    for (QWidget* view : views) {
        view->show();
        EXPECT_EQ(clock->activeTimerCount(), 1u);
        delete view;
        EXPECT_EQ(clock->activeTimerCount(), 0u);
    }
}
