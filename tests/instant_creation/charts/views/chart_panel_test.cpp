// The chart panel and dialog: the shimmering placeholder while the creation
// runs, the notice once it ended without charts, one thumbnail per chart,
// and the dialog opened on the pressed chart: a spinner until the image
// cache is there, the chart large beside the list with its tile framed blue,
// another tile shown at once, and a fresh start from the pressed chart after
// closing.
#include "instant_creation/charts/views/chart_panel.h"

#include "chart_views_test_env.h"
#include "instant_creation/charts/views/chart_thumbnail.h"
#include "instant_creation/charts/views/chart_zoom_view.h"
#include "instant_creation/charts/views/empty_chart_notice.h"
#include "instant_creation/charts/views/shimmer_placeholder.h"
#include "kit/feedback/loading_spinner.h"
#include "platform/clipboard/editor_clipboard.h"

#include <QWheelEvent>

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::ChartHostWindow;
using test::chartItemOf;

class ChartPanelTest : public test::WithFakeClock {
protected:
    // Builds a panel whose callbacks read the fixture through this. A test can therefore change
    // complete_ or complete cacheReady_ after the panel exists, and the panel sees the new state
    // the next time it asks.
    ChartPanel* hostPanel(QList<Ref<ChartItem>> charts, bool complete)
    {
        complete_ = complete;
        ChartPanel::Params params;
        params.topic = QStringLiteral("新能源汽车的下一个十年");
        params.charts = std::move(charts);
        params.isComplete = [this] { return complete_; };
        params.title = QString::fromUtf8(kContentChartsTitle);
        params.waitForImageCache = [this] { return test::waitForChartShot(cacheReady_); };
        auto* panel = new ChartPanel(params);
        window.host(panel, Qt::AlignLeft | Qt::AlignTop);
        return panel;
    }

    // The order matters: the tests address line, bar and pie as 0, 1 and 2. Tests that compare
    // items keep one returned list instead of calling this twice.
    QList<Ref<ChartItem>> threeCharts() const
    {
        return {chartItemOf(test::kSalesLineChart), chartItemOf(test::kSalesBarChart), chartItemOf(test::kSharePieChart)};
    }

    // Waits until the dialog is both created and visible. ASSERT macros cannot be used in a
    // function that returns a value, so a failed wait is recorded and the result may be null;
    // callers that go on to use it should check first.
    ChartDialog* dialogOf(ChartPanel* panel)
    {
        EXPECT_TRUE(test::pumpUntil([&] { return panel->openDialog() && panel->openDialog()->isVisible(); }));
        return panel->openDialog();
    }

    // Sends the press without a release, so thumbnails and tiles have to react to the press
    // itself.
    void press(QWidget* widget) { QTest::mousePress(widget, Qt::LeftButton, {}, widget->rect().center()); }

    bool complete_ = false;
    OneShot<> cacheReady_;
    // Declared last and so destroyed first: complete_ and cacheReady_, which the panel's callbacks
    // reach through this, outlive the window.
    ChartHostWindow window {QSize(1200, 900)};
};

TEST_F(ChartPanelTest, ShimmersWhileRunningAndShowsTheNoticeOnceComplete)
{
    ChartPanel* panel = hostPanel({}, false);
    auto* shimmer = panel->content()->findChild<ShimmerPlaceholder*>();
    ASSERT_NE(shimmer, nullptr);
    EXPECT_TRUE(shimmer->isVisible());
    EXPECT_EQ(shimmer->boxRects(shimmer->width()), (QList<QRectF> {QRectF(0, 0, 292, 228)}));
    EXPECT_EQ(panel->findChild<EmptyChartNotice*>(), nullptr);

    // Changing the flag tells the panel nothing by itself; rebuild() makes it ask isComplete again
    // and swap the placeholder for the notice.
    complete_ = true;
    panel->rebuild();
    test::processPendingEvents();
    auto* notice = qobject_cast<EmptyChartNotice*>(panel->content());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->message(), QStringLiteral("数据源无法生成有效图表"));
    EXPECT_EQ(notice->boxRect().size(), QSize(300, 50));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(panel->findChild<ShimmerPlaceholder*>(), nullptr);
}

TEST_F(ChartPanelTest, OneThumbnailPerChartWithoutToolbar)
{
    // The creation is still running here, so charts that are already there must show without
    // waiting for the end.
    ChartPanel* panel = hostPanel(threeCharts(), false);
    ASSERT_EQ(panel->thumbnails().size(), 3);
    QStringList titles;
    for (ChartThumbnail* thumbnail : panel->thumbnails()) {
        EXPECT_TRUE(thumbnail->isVisible());
        EXPECT_EQ(thumbnail->width(), 308);
        EXPECT_TRUE(thumbnail->card()->toolbarButtons().isEmpty());
        titles << thumbnail->card()->titleText();
    }
    EXPECT_EQ(titles, (QStringList {"月度销量", "季度营收（万元）", "渠道占比"}));
    EXPECT_EQ(panel->findChild<QLabel*>("chartPanelTitle")->text(), QStringLiteral("根据内容创建的图表"));
}

TEST_F(ChartPanelTest, NewListRebuildsAndTheSameListDoesNot)
{
    const QList<Ref<ChartItem>> charts = threeCharts();
    ChartPanel* panel = hostPanel({}, false);
    // The content widget's address stands for the build: the same pointer means nothing was
    // rebuilt. Both an empty list set over an empty one and the same three items set twice must
    // leave it alone.
    QWidget* before = panel->content();
    panel->setCharts({});
    EXPECT_EQ(panel->content(), before);
    panel->setCharts(charts);
    EXPECT_EQ(panel->thumbnails().size(), 3);
    QWidget* built = panel->content();
    panel->setCharts(charts);
    EXPECT_EQ(panel->content(), built);
}

TEST_F(ChartPanelTest, ThumbnailGrowsUnderThePointer)
{
    ChartPanel* panel = hostPanel(threeCharts(), true);
    ChartThumbnail* thumbnail = panel->thumbnails().at(0);
    EXPECT_DOUBLE_EQ(thumbnail->scale(), 1.0);
    // The growth runs on the fake clock. After 100 the scale must lie strictly between its ends,
    // whatever the easing curve, and after 100 + 150 = 250 it must have arrived exactly. Leaving
    // takes the same 250 back.
    test::pointerEnters(thumbnail);
    advance(100);
    EXPECT_GT(thumbnail->scale(), 1.0);
    EXPECT_LT(thumbnail->scale(), 1.05);
    advance(150);
    EXPECT_DOUBLE_EQ(thumbnail->scale(), 1.05);
    test::pointerLeaves(thumbnail);
    advance(250);
    EXPECT_DOUBLE_EQ(thumbnail->scale(), 1.0);
}

TEST_F(ChartPanelTest, PressOpensTheDialogOnThatChartAfterTheImageCache)
{
    const QList<Ref<ChartItem>> charts = threeCharts();
    ChartPanel* panel = hostPanel(charts, true);
    // The middle chart is pressed, so a dialog that simply started with the first one would fail
    // the checks below.
    press(panel->thumbnails().at(1));
    ChartDialog* dialog = dialogOf(panel);
    ASSERT_NE(dialog, nullptr);

    // A spinner until the image cache manager is there.
    EXPECT_FALSE(dialog->isReady());
    EXPECT_TRUE(dialog->spinner()->isVisible());
    EXPECT_EQ(dialog->largeView(), nullptr);
    // The dialog was opened while this was still pending, which is what makes the spinner state
    // above observable. Completing it lets the dialog build its large view.
    cacheReady_.complete();
    ASSERT_TRUE(test::pumpUntil([&] { return dialog->isReady(); }));
    test::processPendingEvents();
    EXPECT_FALSE(dialog->spinner()->isVisible());

    // The window but for the modal barrier's room at the edges.
    EXPECT_EQ(dialog->parentWidget()->size(), window.frame.size() - QSize(32, 32));

    EXPECT_EQ(dialog->selected(), charts.at(1));
    ASSERT_NE(dialog->largeView(), nullptr);
    EXPECT_EQ(dialog->largeView()->titleText(), QStringLiteral("季度营收（万元）"));
    EXPECT_EQ(dialog->largeView()->toolbarButtons().size(), 3);
    // The whole topic is looked up in the tooltip, not in the label's own text.
    EXPECT_EQ(dialog->findChild<QLabel*>("chartDialogTopic")->toolTip(), QStringLiteral("新能源汽车的下一个十年"));
    ASSERT_EQ(dialog->tiles().size(), 3);
    // fromRgba keeps the alpha byte, here fully opaque. Tiles that are not selected are checked
    // for alpha 0 alone, since the other channels of an invisible border do not matter.
    const QColor blue = QColor::fromRgba(0xFF2196F3);
    EXPECT_EQ(dialog->tiles().at(0)->borderColor().alpha(), 0);
    EXPECT_EQ(dialog->tiles().at(1)->borderColor(), blue);
    EXPECT_EQ(dialog->tiles().at(2)->borderColor().alpha(), 0);
    for (ChartThumbnail* tile : dialog->tiles()) {
        EXPECT_TRUE(tile->card()->toolbarButtons().isEmpty());
        // The cast avoids integer division, which would give 1. Whole pixels rarely hit 16:9
        // exactly: 200 by 112 gives 1.786 against 1.778, well inside the tolerance.
        EXPECT_NEAR(static_cast<double>(tile->width()) / tile->height(), 16.0 / 9.0, 0.02);
    }

    // Another tile shows its chart at once.
    press(dialog->tiles().at(2));
    EXPECT_EQ(dialog->selected(), charts.at(2));
    EXPECT_EQ(dialog->largeView()->titleText(), QStringLiteral("渠道占比"));
    EXPECT_EQ(dialog->tiles().at(1)->borderColor().alpha(), 0);
    EXPECT_EQ(dialog->tiles().at(2)->borderColor(), blue);

    // Closing and opening again starts from the pressed thumbnail.
    dialog->closeDialog();
    // The panel must have let go of the closed dialog before the next press; otherwise dialogOf
    // could hand back the old one.
    ASSERT_TRUE(test::pumpUntil([&] { return panel->openDialog() == nullptr; }));
    // The last selection was tile 2, so pressing thumbnail 1 shows that the old selection is not
    // carried over. Nothing completes cacheReady_ again: the first completion has to serve this
    // dialog too.
    press(panel->thumbnails().at(1));
    ChartDialog* again = dialogOf(panel);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(test::pumpUntil([&] { return again->isReady(); }));
    EXPECT_EQ(again->selected(), charts.at(1));
    EXPECT_EQ(again->largeView()->titleText(), QStringLiteral("季度营收（万元）"));
    EXPECT_EQ(again->tiles().at(1)->borderColor(), blue);
}

TEST_F(ChartPanelTest, LargeViewZoomsWithinLimitsAndKeepsItsToolbarLive)
{
    int copies = 0;
    complete_ = true;
    // The panel is built here instead of through hostPanel because this test needs its own
    // clipboard service, which counts the writes and leaves the system clipboard alone.
    ChartPanel::Params params;
    params.topic = QStringLiteral("话题");
    params.charts = threeCharts();
    params.isComplete = [] { return true; };
    params.services.writeClipboard = [&](const EditorClipboardData&) { ++copies; };
    params.waitForImageCache = [this] { return test::waitForChartShot(cacheReady_); };
    auto* panel = new ChartPanel(params);
    window.host(panel, Qt::AlignLeft | Qt::AlignTop);
    // Completed before the press, so the dialog has nothing left to wait for once it opens.
    cacheReady_.complete();
    press(panel->thumbnails().at(0));
    ChartDialog* dialog = dialogOf(panel);
    ASSERT_TRUE(test::pumpUntil([&] { return dialog->isReady(); }));
    test::processPendingEvents();

    ChartZoomView* zoom = dialog->zoomView();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->card(), dialog->largeView());
    EXPECT_EQ(zoom->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // The card fills the viewport up to a height of 800; the huge width means no limit that way. A
    // viewport of 1100 by 850 would give a card of 1100 by 800.
    EXPECT_EQ(dialog->largeView()->size(), zoom->viewport()->size().boundedTo(QSize(100000, 800)));
    for (QWidget* button : dialog->largeView()->toolbarButtons()) {
        EXPECT_TRUE(button->isVisible());
        // The button's last pixel is mapped into the card's coordinates, so a button cut off at
        // the right or bottom edge fails, and the message then says where it lay.
        EXPECT_TRUE(dialog->largeView()->rect().contains(button->mapTo(dialog->largeView(), button->rect().bottomRight())))
            << button->mapTo(dialog->largeView(), QPoint()).x() << "," << button->mapTo(dialog->largeView(), QPoint()).y()
            << " in " << dialog->largeView()->width() << "x" << dialog->largeView()->height();
    }
    // Sends a single wheel event over the middle of the viewport. Qt counts 120 for one notch of
    // an ordinary wheel, so the notches are multiplied into one delta, and a negative number turns
    // the wheel back.
    const auto wheel = [&](int notches) {
        const QPointF at = QRectF(zoom->viewport()->rect()).center();
        QWheelEvent event(at, zoom->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(zoom->viewport(), &event);
    };
    wheel(1);
    EXPECT_NEAR(zoom->zoom(), 1.1, 1e-9);
    // Far more notches than needed, in one event, so the zoom must stop exactly at the upper
    // limit; the turn back does the same for the lower one.
    wheel(30);
    EXPECT_DOUBLE_EQ(zoom->zoom(), 2.5);
    wheel(-60);
    EXPECT_DOUBLE_EQ(zoom->zoom(), 0.8);

    // The copy button of the card inside the view works, and its toast
    // shows over the app's window.
    dialog->largeView()->copyChartImage();
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(test::visibleToasts(&window.frame).contains(QStringLiteral("复制成功")));
}

TEST_F(ChartPanelTest, UnreadableChartKeepsThePanelUsable)
{
    // The first item has a chart type that cannot be drawn. It still gets a thumbnail and opens
    // the dialog, and the good chart beside it stays reachable from there.
    const QList<Ref<ChartItem>> charts = {chartItemOf(R"({"chart_type":"gantt","title":"x"})"),
                                          chartItemOf(test::kSalesLineChart)};
    ChartPanel* panel = hostPanel(charts, true);
    ASSERT_EQ(panel->thumbnails().size(), 2);
    EXPECT_TRUE(panel->thumbnails().at(0)->card()->showsFailure());
    cacheReady_.complete();
    press(panel->thumbnails().at(0));
    ChartDialog* dialog = dialogOf(panel);
    ASSERT_TRUE(test::pumpUntil([&] { return dialog->isReady(); }));
    EXPECT_TRUE(dialog->largeView()->showsFailure());
    press(dialog->tiles().at(1));
    EXPECT_EQ(dialog->largeView()->titleText(), QStringLiteral("月度销量"));
}

} // namespace
} // namespace mofan
