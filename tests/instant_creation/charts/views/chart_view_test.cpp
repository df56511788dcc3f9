// The chart card: its toolbar in the large configuration only, the picture it
// captures (title and chart on the background, never the toolbar), saving,
// copying and syncing that picture with their toasts, the failure text of a
// body or an item that cannot be drawn, and the proposed file names.
#include "instant_creation/charts/views/chart_view.h"

#include "chart_views_test_env.h"
#include "core/cloud/image_cache_service.h"
#include "instant_creation/charts/views/chart_bodies.h"
#include "kit/feedback/loading_dialog.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/overlay/overlay_layer.h"
#include "platform/clipboard/editor_clipboard.h"
#include "records/json.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mofan {
namespace {

using test::ChartHostWindow;
using test::chartItemOf;

// Naming the format makes bytes that are not a PNG decode to a null image, so the size checks of
// the callers also check the encoding.
QImage chartCardPicture(const QByteArray& png)
{
    return QImage::fromData(png, "PNG");
}

class ChartCardTest : public test::WithFakeClock {
protected:
    // Hosts a card at a fixed 700 by 520, which lets the tests work out the size of the captured
    // picture. Tests that export pass their own services to record or refuse the calls.
    ChartView* hostCard(const char* element, const ChartConfig& config, ChartExportServices services = {})
    {
        ChartView* card = buildChart(*chartItemOf(element), config, services);
        card->setFixedSize(700, 520);
        window.host(card, Qt::AlignLeft | Qt::AlignTop);
        return card;
    }

    ChartHostWindow window;
};

TEST_F(ChartCardTest, LargeCardHasSyncCopyDownloadInOrderAndThumbnailNone)
{
    ChartView* large = hostCard(test::kSalesLineChart, ChartConfig::large());
    QStringList names;
    for (QWidget* button : large->toolbarButtons())
        names << button->objectName();
    // The object names are matched letter for letter, so the spelling here has to follow the one
    // the buttons carry.
    EXPECT_EQ(names, (QStringList {"donwload_cloud.svg", "ai_save.svg", "ai_download.svg"}));
    for (QWidget* button : large->toolbarButtons())
        EXPECT_TRUE(button->isVisible());

    // Built without a parent and not hosted, so the test has to delete it itself.
    ChartView* thumbnail = buildChart(*chartItemOf(test::kSalesLineChart));
    EXPECT_TRUE(thumbnail->toolbarButtons().isEmpty());
    EXPECT_EQ(thumbnail->findChild<QWidget*>("chartToolbar"), nullptr);
    delete thumbnail;

    // Sync alone shows no toolbar.
    ChartConfig syncOnly = ChartConfig::thumbnail();
    syncOnly.showSync = true;
    ChartView* syncCard = buildChart(*chartItemOf(test::kSalesLineChart), syncOnly);
    EXPECT_TRUE(syncCard->toolbarButtons().isEmpty());
    delete syncCard;
}

TEST_F(ChartCardTest, CaptureHoldsTitleAndChartButNotTheToolbar)
{
    ChartView* withToolbar = hostCard(test::kSalesLineChart, ChartConfig::large());
    ChartConfig plain = ChartConfig::large();
    // Starts from the large configuration and switches off just the three buttons, so the two
    // cards differ in nothing but the toolbar.
    plain.showSync = plain.showCopy = plain.showDownload = false;
    ChartView* withoutToolbar = buildChart(*chartItemOf(test::kSalesLineChart), plain);
    withoutToolbar->setFixedSize(700, 520);
    window.layout->addWidget(withoutToolbar, 0, Qt::AlignLeft | Qt::AlignTop);
    test::processPendingEvents();

    EXPECT_EQ(withToolbar->titleText(), QStringLiteral("月度销量"));
    const auto shot = withToolbar->captureChartImage();
    ASSERT_TRUE(shot);
    const QImage picture = chartCardPicture(*shot);
    ASSERT_FALSE(picture.isNull());
    // The capture area only: no outer padding, at pixel ratio 1.
    EXPECT_EQ(picture.size(), QSize(700 - 32, 520 - 32));
    // The same card with its buttons out of sight gives the same picture.
    QWidget* toolbar = withToolbar->findChild<QWidget*>("chartToolbar");
    ASSERT_NE(toolbar, nullptr);
    // Hidden for the second capture only and shown again before the geometry checks below. If
    // hiding it moved the title or the chart, the two pictures would differ as well.
    toolbar->hide();
    const auto other = withToolbar->captureChartImage();
    toolbar->show();
    ASSERT_TRUE(other);
    EXPECT_EQ(picture, chartCardPicture(*other)) << "the toolbar is not in the picture";

    // The body ends above the buttons, so no axis label lies under them; a
    // card without buttons keeps that room for its body.
    const QRect bodyInCard(withToolbar->body()->mapTo(withToolbar, QPoint(0, 0)), withToolbar->body()->size());
    EXPECT_LE(bodyInCard.bottom(), toolbar->geometry().top());
    EXPECT_GT(withoutToolbar->body()->height(), withToolbar->body()->height());

    // Something is drawn on the background: the title and the chart.
    const QColor background = picture.pixelColor(2, 2);
    int drawn = 0;
    // Every fourth pixel both ways is enough: a picture of 668 by 488 gives 167 * 122 = 20374
    // samples, of which a little under one in a hundred must differ from the background.
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            drawn += picture.pixelColor(x, y) != background ? 1 : 0;
    EXPECT_GT(drawn, 200);
}

TEST_F(ChartCardTest, SaveProposesTheTitleWritesThePngAndToasts)
{
    QTemporaryDir dir;
    QStringList proposed;
    // Captured by reference below, so giving it a new value later sends the second save elsewhere
    // without building another card.
    QString target = dir.filePath(QStringLiteral("out.png"));
    ChartExportServices services;
    // The outer lambda is no coroutine: it notes the name at once and hands the path to an inner
    // one as a parameter. Parameters are copied into the coroutine's frame, whereas captures live
    // in the lambda object, which is gone as soon as the statement ends.
    services.chooseTarget = [&](QString name) -> QCoro::Task<QString> {
        proposed << name;
        return [](QString path) -> QCoro::Task<QString> { co_return path; }(target);
    };
    ChartView* card = hostCard(test::kSalesLineChart, ChartConfig::large(), services);

    test::runTask(card->saveChartImage());
    EXPECT_EQ(proposed, QStringList {QStringLiteral("月度销量.png")});
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage saved = QImage::fromData(file.readAll(), "PNG");
    // Equal sizes mean the file holds the capture area at pixel ratio 1, whatever the screen uses.
    EXPECT_EQ(saved.size(), card->captureArea()->size());
    EXPECT_EQ(test::visibleToasts(&window.frame), QStringList {QStringLiteral("图片已保存")});

    // A folder that does not exist cannot be written.
    target = dir.filePath(QStringLiteral("missing/out.png"));
    test::runTask(card->saveChartImage());
    // The toast of the first save may still be up, so the list is searched here instead of
    // compared whole.
    EXPECT_TRUE(test::visibleToasts(&window.frame).contains(QStringLiteral("图片保存失败")));
}

TEST_F(ChartCardTest, SaveWithoutTitleProposesChartImageAndCancelDoesNothing)
{
    QStringList proposed;
    ChartExportServices services;
    services.chooseTarget = [&](QString name) -> QCoro::Task<QString> {
        proposed << name;
        // An empty path is how the file dialog reports that the user cancelled. That is no
        // failure, so neither toast may appear.
        return []() -> QCoro::Task<QString> { co_return QString(); }();
    };
    // The element has no title, so the proposed name has to come from the fallback.
    ChartView* card = hostCard(R"({"chart_type":"pie","sections":[{"value":1,"label":"A"}]})", ChartConfig::large(),
                               services);
    test::runTask(card->saveChartImage());
    EXPECT_EQ(proposed, QStringList {QStringLiteral("chart_image.png")});
    EXPECT_TRUE(test::visibleToasts(&window.frame).isEmpty());
}

TEST_F(ChartCardTest, CardNotOnScreenCannotBeCaptured)
{
    bool asked = false;
    bool copied = false;
    ChartExportServices services;
    services.chooseTarget = [&](QString) -> QCoro::Task<QString> {
        asked = true;
        return []() -> QCoro::Task<QString> { co_return QString(); }();
    };
    services.writeClipboard = [&](const EditorClipboardData&) { copied = true; };
    // Another widget takes the window's place, and the card becomes a hidden child of the frame.
    // It has a parent to show its toasts over but no picture to give.
    window.host(new QWidget);
    ChartView* card = buildChart(*chartItemOf(test::kSalesLineChart), ChartConfig::large(), services, &window.frame);
    card->hide();
    EXPECT_FALSE(card->captureChartImage());
    test::runTask(card->saveChartImage());
    test::runTask(card->copyChartImage());
    // The capture comes before the question for a target and before the clipboard write, so a
    // failed capture must stop both actions early.
    EXPECT_FALSE(asked);
    EXPECT_FALSE(copied);
    // One toast from the save and one from the copy, compared as a whole list so that a missing or
    // extra one fails.
    EXPECT_EQ(test::visibleToasts(&window.frame), (QStringList {QStringLiteral("图像捕获失败"), QStringLiteral("图像捕获失败")}));
}

TEST_F(ChartCardTest, CopyHandsThePngToTheClipboardOrReportsTheFailure)
{
    std::optional<EditorClipboardData> written;
    bool refuse = false;
    ChartExportServices services;
    // Acts as the clipboard: it keeps what it gets, or throws once refuse is set. The card has to
    // catch that exception and turn it into a toast, as an escaping one would not produce the
    // message checked below.
    services.writeClipboard = [&](const EditorClipboardData& data) {
        if (refuse)
            throw std::runtime_error("clipboard busy");
        written = data;
    };
    ChartView* card = hostCard(test::kSharePieChart, ChartConfig::large(), services);
    test::runTask(card->copyChartImage());
    ASSERT_TRUE(written && written->image);
    EXPECT_EQ(written->image->format, QStringLiteral("png"));
    EXPECT_EQ(chartCardPicture(written->image->bytes).size(), card->captureArea()->size());
    // The picture goes alone, without a text, HTML or in-app form that a paste could prefer to it.
    EXPECT_FALSE(written->plainText || written->html || written->inAppJson);
    EXPECT_EQ(test::visibleToasts(&window.frame), QStringList {QStringLiteral("复制成功")});

    refuse = true;
    test::runTask(card->copyChartImage());
    EXPECT_TRUE(test::visibleToasts(&window.frame).contains(QStringLiteral("图片复制失败")));
}

TEST_F(ChartCardTest, ToolbarButtonsRunTheirActions)
{
    int copies = 0;
    ChartExportServices services;
    services.writeClipboard = [&](const EditorClipboardData&) { ++copies; };
    ChartView* card = hostCard(test::kSalesBarChart, ChartConfig::large(), services);
    // Index 1 is the copy button, in the order sync, copy, download. The cast gives null for
    // another widget class, hence the check before its inner button is used.
    auto* copy = qobject_cast<TooltipIconButton*>(card->toolbarButtons().at(1));
    ASSERT_NE(copy, nullptr);
    qobject_cast<QAbstractButton*>(copy->button())->click();
    // The click returns without handing back a task to wait for, so events are pumped until the
    // write has been counted.
    ASSERT_TRUE(test::pumpUntil([&] { return copies == 1; }));
}

// Bodies that cannot be drawn, and items that cannot be read, keep the frame.
TEST_F(ChartCardTest, FailureTextInsideTheFrame)
{
    // Four ways to fail: one bad x among good points, sections that add up to 0 and so have no
    // shares, a type in the wrong case, and a title that is not a string.
    const std::vector<const char*> elements = {
        R"({"chart_type":"line","title":"坏数据","datasets":[{"dataPoints":[{"x":1,"y":1},{"x":"b","y":2}]}]})",
        R"({"chart_type":"pie","title":"坏数据","sections":[{"value":0,"label":"A"}]})",
        R"({"chart_type":"Line","title":"坏数据"})",
        R"({"chart_type":"bar","title":7})",
    };
    for (const char* element : elements) {
        ChartView* card = buildChart(*chartItemOf(element), ChartConfig::large());
        card->setFixedSize(600, 400);
        window.layout->addWidget(card);
        test::processPendingEvents();
        EXPECT_TRUE(card->showsFailure()) << element;
        auto* text = card->findChild<QLabel*>("chartFailureText");
        ASSERT_NE(text, nullptr) << element;
        EXPECT_EQ(text->text(), QStringLiteral("抱歉~当前图表数据错误无法绘制"));
        // The text lies inside the capture area, so a picture taken of the failed card would
        // include it.
        EXPECT_TRUE(card->captureArea()->isAncestorOf(text));
        EXPECT_EQ(card->toolbarButtons().size(), 3) << "the frame and its toolbar stay";
        delete card;
    }
    ChartView* good = buildChart(*chartItemOf(test::kSalesLineChart));
    EXPECT_FALSE(good->showsFailure());
    delete good;
}

TEST_F(ChartCardTest, ThumbnailShowsNoPieTitlesNorRadarLegend)
{
    // Reads the titles from the plot data, so the card need not be shown or hosted and is deleted
    // before returning.
    const auto pieTitles = [](const ChartConfig& config) {
        ChartView* card = buildChart(*chartItemOf(test::kSharePieChart), config);
        QStringList titles;
        for (const PieSlice& slice : qobject_cast<PieChartBody*>(card->body())->plot().slices)
            titles << slice.title;
        delete card;
        return titles;
    };
    EXPECT_EQ(pieTitles(ChartConfig::thumbnail()), (QStringList {"", "", ""}));
    // The shares follow from the section values and are written with one decimal; together they
    // make 100.
    EXPECT_EQ(pieTitles(ChartConfig::large()), (QStringList {"45.0%", "30.0%", "25.0%"}));

    const auto radarLegend = [](const ChartConfig& config) {
        ChartView* card = buildChart(*chartItemOf(test::kScoreRadarChart), config);
        const bool legend = qobject_cast<RadarChartBody*>(card->body())->plot().showLegend;
        delete card;
        return legend;
    };
    EXPECT_FALSE(radarLegend(ChartConfig::thumbnail()));
    EXPECT_TRUE(radarLegend(ChartConfig::large()));
}

TEST_F(ChartCardTest, PieSectionGrowsUnderThePointer)
{
    ChartView* card = hostCard(test::kSharePieChart, ChartConfig::large());
    auto* pie = qobject_cast<PieChartBody*>(card->body());
    ASSERT_NE(pie, nullptr);
    // Just right of the centre lies the first section (clockwise from the right).
    const QPoint inFirst = (pie->pieCentre() + QPointF(30, 10)).toPoint();
    QTest::mouseMove(pie, inFirst);
    EXPECT_EQ(pie->touchedIndex(), 0);
    // The section under the pointer grows by 10 over its usual 200 and must shrink back when the
    // pointer leaves.
    EXPECT_EQ(pie->plot().slices[0].radius, 210);
    // No real pointer leaves the widget in a test, so the event is sent by hand.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pie, &leave);
    EXPECT_EQ(pie->touchedIndex(), -1);
    EXPECT_EQ(pie->plot().slices[0].radius, 200);
}

// Dense axes keep their labels readable: labels of one side never touch,
// none runs off the body, and the first of a thinned row stays.
TEST_F(ChartCardTest, AxisLabelsStayApartAndInsideTheBody)
{
    // 5000 points whose y runs from 0 to 96 over and over: far more x values than there is room
    // for labels, on a short value axis.
    Json points = Json::array();
    for (int i = 0; i < 5000; ++i)
        points.push_back(Json {{"x", i}, {"y", i % 97}});
    const std::string dense =
        Json {{"chart_type", "line"}, {"title", "五千个点"}, {"datasets", Json::array({Json {{"dataPoints", points}}})}}.dump();
    // The element is a std::string because the dense chart is put together at run time, while the
    // other elements are constants.
    struct Case {
        const char* name;
        std::string element;
        ChartConfig config;
        QSize size;
    };
    const std::vector<Case> cases = {
        {"scatter thumbnail", test::kPriceScatterChart, ChartConfig::thumbnail(), {200, 200}},
        {"scatter large", test::kPriceScatterChart, ChartConfig::large(), {820, 540}},
        {"bar thumbnail", test::kSalesBarChart, ChartConfig::thumbnail(), {200, 200}},
        {"line large", test::kSalesLineChart, ChartConfig::large(), {820, 540}},
        {"dense line large", dense, ChartConfig::large(), {1000, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartView* card = buildChart(*chartItemOf(c.element.c_str()), c.config);
        card->setFixedSize(c.size);
        window.host(card, Qt::AlignLeft | Qt::AlignTop);
        auto* body = qobject_cast<AxisChartBody*>(card->body());
        ASSERT_NE(body, nullptr);
        const QList<AxisTitleBox> boxes = body->titleBoxes();
        ASSERT_FALSE(boxes.isEmpty());
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(QRectF(body->rect()).contains(boxes[i].box)) << boxes[i].text.toStdString();
            // Starting at i + 1 compares each pair once and keeps a box from being compared with
            // itself.
            for (qsizetype j = i + 1; j < boxes.size(); ++j) {
                // Labels of different sides are left out, as those may come close at a corner. For
                // QRectF, boxes that merely share an edge do not intersect.
                if (boxes[i].side == boxes[j].side) {
                    EXPECT_FALSE(boxes[i].box.intersects(boxes[j].box))
                        << boxes[i].text.toStdString() << " and " << boxes[j].text.toStdString();
                }
            }
        }
        // Removed before the next round, so that the cards do not pile up in the window.
        delete card;
    }

    // The scatter thumbnail has more ticks along the bottom than room: every
    // other label goes, the first stays.
    ChartView* scatter = buildChart(*chartItemOf(test::kPriceScatterChart));
    scatter->setFixedSize(200, 200);
    window.host(scatter, Qt::AlignLeft | Qt::AlignTop);
    QStringList bottom;
    for (const AxisTitleBox& title : qobject_cast<AxisChartBody*>(scatter->body())->titleBoxes())
        if (title.side == AxisSide::bottom)
            bottom << title.text;
    // first() on an empty list is undefined, so the test has to stop here if no label was found.
    ASSERT_FALSE(bottom.isEmpty());
    EXPECT_EQ(bottom.first(), QStringLiteral("10.0"));
    EXPECT_LT(bottom.size(), 6) << bottom.join(' ').toStdString();
}

TEST_F(ChartCardTest, PieAndLegendFitTheThumbnailWithoutCuttingAnEntry)
{
    // Lays out the card at the given size, checks that pie and legend fit, and returns the legend
    // rows as lists of section indexes; {{0, 1}, {2}} means the third entry wrapped to a second
    // row.
    const auto legendOf = [&](QSize size) {
        ChartView* card = buildChart(*chartItemOf(test::kSharePieChart));
        card->setFixedSize(size);
        window.host(card, Qt::AlignLeft | Qt::AlignTop);
        auto* pie = qobject_cast<PieChartBody*>(card->body());
        const QList<QList<qsizetype>> rows = pie->legendRows();
        EXPECT_LE(pie->legendHeight(), pie->height());
        // Drawn whole, the section under the pointer too: smaller when the
        // box is too low for the configured radius.
        const double drawn = (54 + 10) * pie->radiusScale();
        EXPECT_GE(pie->pieCentre().y() - drawn, 0);
        EXPECT_LE(pie->pieCentre().y() + drawn, pie->height() - pie->legendHeight());
        delete card;
        return rows;
    };
    // 短视频, 图文 and 直播 take more than the 184 across of a 200-wide card.
    EXPECT_EQ(legendOf({200, 200}), (QList<QList<qsizetype>> {{0, 1}, {2}}));
    EXPECT_EQ(legendOf({300, 200}), (QList<QList<qsizetype>> {{0, 1, 2}}));
}

TEST(ChartImageFileName, KeepsOneFileNameComponent)
{
    // Separators and reserved or control characters drop out, then dots and blanks go from both
    // ends: "../../etc/passwd" becomes "....etcpasswd" and then "etcpasswd". ".." leaves nothing
    // and so gets the same fallback as an empty title. Dots and blanks inside a name stay.
    const std::vector<std::pair<QString, QString>> cases = {
        {"月度销量", "月度销量.png"},
        {"", "chart_image.png"},
        {"../../etc/passwd", "etcpasswd.png"},
        {"a/b\\c", "abc.png"},
        {"销量:Q1*?<>|\"", "销量Q1.png"},
        {"line\nbreak\ttab", "linebreaktab.png"},
        {"..", "chart_image.png"},
        {" . 报告 . ", "报告.png"},
        {"v1.2 结果", "v1.2 结果.png"},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(chartImageFileName(title), name) << title.toStdString();
}

// Sync against the loopback server, on a fake clock at 2025-01-01T00:00:00Z.
class ChartSyncTest : public ::testing::Test {
protected:
    // The clock is set before the credentials are answered, with one hour given in milliseconds.
    // The cloud service goes into services before the card is built from them, so the card has it
    // from the start.
    ChartSyncTest()
    {
        storage.clock->setNow(QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()));
        storage.replyCredentials(60 * 60 * 1000);
        services.cloud = std::make_shared<ImageCacheService>();
        card = buildChart(*chartItemOf(test::kSalesLineChart), ChartConfig::large(), services);
        card->setFixedSize(700, 520);
        window.host(card, Qt::AlignLeft | Qt::AlignTop);
    }

    // There may be no overlay layer at all while nothing has been shown over the window, which
    // counts as not open. Otherwise the entries are searched by type, so toasts or other overlays
    // do not mislead it.
    bool loadingDialogOpen()
    {
        OverlayLayer* layer = OverlayLayer::of(&window.frame);
        if (!layer)
            return false;
        for (QWidget* entry : layer->entries())
            if (qobject_cast<LoadingDialog*>(entry))
                return true;
        return false;
    }

    test::TestServer server;
    // Built from server and therefore declared after it: members are constructed in this order and
    // destroyed in reverse, so the server outlives the storage and the window.
    test::SignedInStorage storage {server};
    ChartExportServices services;
    ChartHostWindow window;
    ChartView* card = nullptr;
};

TEST_F(ChartSyncTest, UploadsTheNamedPictureAndSaysSo)
{
    storage.acceptUploads();
    // The task is kept, not awaited, so the test can look at the window while the upload is under
    // way. The dialog must be open by the first suspension; runTask then takes the task over and
    // finishes it.
    auto run = card->syncChartToCloud();
    EXPECT_TRUE(loadingDialogOpen()) << "the progress dialog covers the window while it runs";
    test::runTask(std::move(run));
    const Json registration = server.requestsTo("/api/v1/add-resource").at(0).json();
    // The number is the fake clock's time in milliseconds since 1970: 2025-01-01T00:00:00Z is
    // 1735689600 seconds. Without the fixed clock the name would change on each run.
    EXPECT_EQ(registration.at("filename"), "mychart_1735689600000.jpg");
    // A second capture supplies the expected size. This relies on the unchanged card encoding to
    // the same number of bytes each time.
    const QByteArray png = card->captureChartImage().value();
    EXPECT_EQ(server.requestsTo("/api/v1/add-resource-check").at(0).json(), Json({{"size", png.size()}}));
    EXPECT_EQ(test::visibleToasts(&window.frame), QStringList {QStringLiteral("同步成功")});
    EXPECT_FALSE(loadingDialogOpen());
}

TEST_F(ChartSyncTest, RefusedUploadSaysSyncFailed)
{
    // The size check comes first, and a code other than 0 refuses it. The card must then stop
    // before registering anything, which is why no add-resource request may arrive.
    server.replyJson("POST", "/api/v1/add-resource-check", {{"code", 1}, {"data", nullptr}, {"msg", "满了"}});
    test::runTask(card->syncChartToCloud());
    EXPECT_TRUE(server.requestsTo("/api/v1/add-resource").empty());
    EXPECT_TRUE(test::visibleToasts(&window.frame).contains(QStringLiteral("同步失败")));
    EXPECT_FALSE(test::visibleToasts(&window.frame).contains(QStringLiteral("同步成功")));
    // The progress dialog has to close on failure too, or it would keep covering the window.
    EXPECT_FALSE(loadingDialogOpen());
}

TEST_F(ChartSyncTest, NothingCapturedClosesTheDialogSilently)
{
    // Uploads would be accepted, so the missing request can be put down to the failed capture and
    // not to the server.
    storage.acceptUploads();
    // A hidden card gives no picture. Unlike saving and copying, which report the failed capture
    // in a toast, syncing then ends without a message, but it still has to close its progress
    // dialog.
    card->hide();
    test::runTask(card->syncChartToCloud());
    EXPECT_TRUE(server.requestsTo("/api/v1/add-resource-check").empty());
    EXPECT_TRUE(test::visibleToasts(&window.frame).isEmpty());
    EXPECT_FALSE(loadingDialogOpen());
}

} // namespace
} // namespace mofan
