// The first frame with content is the first paint of text: a window's own
// background, an empty frame inside it or a spinner-like widget painted
// before any label does not count.
#include "core/launch/first_frame_watch.h"
#include "support/async.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// Counts the paints of the widgets it watches.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

TEST(FirstFrameWatchTest, OnlyThePaintOfALabelCounts)
{
    FirstFrameWatch watch(QCoreApplication::instance());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* frame = new QWidget(&window); // stands for the empty root view and the start screen
    frame->setMinimumSize(200, 100);
    frame->setAutoFillBackground(true);
    layout->addWidget(frame);
    PaintCount framePaints;
    frame->installEventFilter(&framePaints);
    window.resize(300, 300);
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return framePaints.paints > 0; }));
    mofan::test::processPendingEvents();
    EXPECT_FALSE(watch.hasPainted()) << "no text on screen yet";

    auto* text = new QLabel(QStringLiteral("欢迎使用"), &window);
    layout->addWidget(text);
    text->show();
    ASSERT_TRUE(pumpUntil([&] { return watch.hasPainted(); }));
}

TEST(FirstFrameWatchTest, TextOfAFullyTransparentPageIsTheFirstFrameButNotTheVisibleOne)
{
    struct Case {
        const char* name;
        QVariant pageOpacity; // the fade's property on the page; none without a fade
        bool visible;
    };
    const Case cases[] = {
        {"no fade", QVariant(), true},
        {"fade at 0", QVariant(0.0), false},
        {"fade under way", QVariant(0.02), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstFrameWatch watch(QCoreApplication::instance());
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* page = new QWidget(&window);
        page->setProperty(FirstFrameWatch::kFadeOpacityProperty, c.pageOpacity);
        auto* column = new QVBoxLayout(page);
        // The label's nearest fading ancestor is two levels up.
        auto* box = new QWidget(page);
        column->addWidget(box);
        auto* boxLayout = new QVBoxLayout(box);
        auto* text = new QLabel(QStringLiteral("欢迎使用"), box);
        boxLayout->addWidget(text);
        layout->addWidget(page);
        PaintCount textPaints;
        text->installEventFilter(&textPaints);
        window.resize(300, 200);
        window.show();
        ASSERT_TRUE(pumpUntil([&] { return watch.hasPaintedText(); }));
        EXPECT_GT(textPaints.paints, 0);
        mofan::test::processPendingEvents();
        EXPECT_EQ(watch.hasPainted(), c.visible);
        if (c.visible)
            continue;
        // The fade's next step paints the text again, now seen.
        page->setProperty(FirstFrameWatch::kFadeOpacityProperty, 0.05);
        text->update();
        ASSERT_TRUE(pumpUntil([&] { return watch.hasPainted(); }));
    }
}
