/*
 * Builds chart cards from chart items and carries out what their toolbar offers. buildChart parses
 * an item, looks up the builder for its type and gets a ChartView subclass that makes the body and
 * hands it to the common frame; a standard exception on the way ends in a card with a notice. The
 * frame nests title and body in a capture area and floats the toolbar above it. Saving, copying
 * and syncing all start from captureChartImage and report through feedbackWidget. The actions that
 * await hold the card by QPointer, as it may be deleted meanwhile.
 */
#include "instant_creation/charts/views/chart_view.h"

#include "core/clock/clock.h"
#include "core/cloud/image_cache_service.h"
#include "instant_creation/charts/views/chart_bodies.h"
#include "kit/feedback/loading_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/clipboard/editor_clipboard.h"
#include "platform/files/save_file_dialog.h"

#include <QBuffer>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <variant>

namespace mofan {

namespace {

constexpr int kChartToolbarInset = 8;
constexpr int kChartToolbarButton = 32;
constexpr int kChartToolbarSpacing = 4;
// The width a card of unbounded width asks for before its space is known.
constexpr int kChartUnboundedWidthHint = 800;
constexpr int kChartSyncIconSize = 24;
constexpr int kChartCopyIconSize = 20;
constexpr int kChartDownloadIconSize = 24;

// The title and the body on the background: the part a capture takes.
class ChartCaptureArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints its own background because a capture renders this widget alone, without the card
    // behind it, onto a transparent image.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), themeColorsOf(this).surface);
    }
};

bool reservedInFileName(QChar c)
{
    static const QString reserved = QStringLiteral("/\\<>:\"|?*");
    return c.unicode() < 0x20 || c.unicode() == 0x7F || reserved.contains(c);
}

} // namespace

QString chartImageFileName(const QString& title)
{
    QString name;
    // Reserved characters go first, since dropping one can bring dots together: "./." becomes
    // "..", which the next loop then reduces.
    for (const QChar c : title) {
        if (!reservedInFileName(c))
            name += c;
    }
    // One pass is not enough: "...." turns into ".." and only the second pass gives ".".
    while (name.contains(QStringLiteral("..")))
        name.replace(QStringLiteral(".."), QStringLiteral("."));
    // Leading and trailing dots and blanks: hidden files, names Windows trims.
    while (!name.isEmpty() && (name.front() == QLatin1Char('.') || name.front().isSpace()))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back().isSpace()))
        name.chop(1);
    if (name.isEmpty())
        return QString::fromUtf8(kChartImageDefaultName);
    return name + QStringLiteral(".png");
}

ChartView::ChartView(ChartConfig config, QWidget* body, ChartExportServices services, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), services_(std::move(services)), body_(body)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(config_.padding.toMargins());
    captureArea_ = new ChartCaptureArea(this);
    captureArea_->setObjectName(QStringLiteral("chartCaptureArea"));
    outer->addWidget(captureArea_);

    auto* column = new QVBoxLayout(captureArea_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* titleLine = new QWidget(captureArea_);
    titleLine->setObjectName(QStringLiteral("chartTitle"));
    auto* titleLayout = new QVBoxLayout(titleLine);
    // The title sits inside the title padding twice: its own and the line's.
    titleLayout->setContentsMargins((config_.titlePadding * 2).toMargins());
    auto* title = new QLabel(config_.title, titleLine);
    title->setObjectName(QStringLiteral("chartTitleText"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(static_cast<int>(std::lround(config_.titleStyle.fontSize)));
    font.setWeight(static_cast<QFont::Weight>(config_.titleStyle.fontWeight));
    title->setFont(font);
    titleLayout->addWidget(title);
    column->addWidget(titleLine);
    // The body must not be null. It becomes a child of the capture area, so the card owns it from
    // here on, and the stretch of 1 gives it the height the title line leaves.
    body_->setParent(captureArea_);
    column->addWidget(body_, 1);

    if (config_.hasToolbar()) {
        // Comes before the overlap is worked out, because that reads the height the toolbar gets
        // from adjustSize.
        addToolbar();
        // The toolbar stands over the card's bottom right corner: the body
        // ends above it, so no axis label lies under a button.
        const int overlap = kChartToolbarInset + toolbar_->height() - static_cast<int>(std::ceil(config_.padding.bottom()));
        // With a toolbar 32 high and a bottom padding of 16 this is 8 + 32 - 16 = 24; a padding
        // above 40 would make it negative, hence the cut to 0. The margin lies inside the capture
        // area, so the blank strip is part of a captured picture.
        column->setContentsMargins(0, 0, 0, std::max(0, overlap));
    }
    setSizePolicy(std::isfinite(config_.width) ? QSizePolicy::Preferred : QSizePolicy::Expanding, QSizePolicy::Preferred);
}

ChartView::~ChartView() = default;

// The toolbar is a child of the card but belongs to no layout, so placeToolbar has to position it
// again on each resize.
void ChartView::addToolbar()
{
    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("chartToolbar"));
    auto* row = new QHBoxLayout(toolbar_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kChartToolbarSpacing);
    QPointer<ChartView> self(this);
    const auto add = [&](const char* tooltip, const char* icon, int iconSize, std::function<void()> action) {
        auto* button = new TooltipIconButton(
            {.width = kChartToolbarButton,
             .icon = new SvgIcon(QString::fromUtf8(icon), QSize(iconSize, iconSize)),
             .onPressed = std::move(action),
             .tooltip = QString::fromUtf8(tooltip)},
            toolbar_);
        button->setObjectName(QString::fromUtf8(icon).section(QLatin1Char('/'), -1));
        row->addWidget(button);
        buttons_.append(button);
    };
    // The buttons drop the tasks they start; a QCoro task begins at once and runs on without its
    // handle.
    if (config_.showSync)
        add("同步到我的云空间", "assets/icons/24x/donwload_cloud.svg", kChartSyncIconSize, [self] {
            if (self)
                self->syncChartToCloud();
        });
    if (config_.showCopy)
        add("复制图片", "assets/icons/24x/ai_save.svg", kChartCopyIconSize, [self] {
            if (self)
                self->copyChartImage();
        });
    if (config_.showDownload)
        add("下载图片", "assets/icons/24x/ai_download.svg", kChartDownloadIconSize, [self] {
            if (self)
                self->saveChartImage();
        });
    toolbar_->adjustSize();
    toolbar_->raise();
}

void ChartView::placeToolbar()
{
    if (!toolbar_)
        return;
    toolbar_->adjustSize();
    // On a card of 800 by 400 a toolbar of 104 by 32 lands at 688, 360.
    toolbar_->move(width() - kChartToolbarInset - toolbar_->width(), height() - kChartToolbarInset - toolbar_->height());
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeToolbar();
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), themeColorsOf(this).surface);
}

QSize ChartView::sizeHint() const
{
    // An infinite width has no int value, so the fixed hint replaces it; the height is converted
    // as it is and must be finite.
    const int width = std::isfinite(config_.width) ? static_cast<int>(config_.width) : kChartUnboundedWidthHint;
    return QSize(width, static_cast<int>(config_.height));
}

QString ChartView::titleText() const
{
    return config_.title;
}

QWidget* ChartView::feedbackWidget()
{
    // The QPointer is null when no host was set or the host has been deleted; both fall back to
    // the card.
    return feedbackHost_ ? feedbackHost_.data() : this;
}

bool ChartView::showsFailure() const
{
    return qobject_cast<ChartFailureNotice*>(body_) != nullptr;
}

std::optional<QByteArray> ChartView::captureChartImage() const
{
    // isVisible is false when an ancestor is hidden, so the hidden card inside a thumbnail gives
    // no capture. An empty size would give a null image.
    if (!captureArea_->isVisible() || captureArea_->size().isEmpty())
        return std::nullopt;
    QImage image(captureArea_->size(), QImage::Format_ARGB32_Premultiplied);
    // One image pixel per logical pixel, so an 800 by 400 area gives an 800 by 400 picture
    // whatever the screen's ratio.
    image.setDevicePixelRatio(1);
    image.fill(Qt::transparent);
    captureArea_->render(&image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

QCoro::Task<> ChartView::saveChartImage()
{
    QPointer<ChartView> self(this);
    // Taken before the file dialog, so the picture shows the card as it was when the action
    // started.
    const std::optional<QByteArray> bytes = captureChartImage();
    if (!bytes) {
        showErrorToast(feedbackWidget(), QStringLiteral("图像捕获失败"));
        co_return;
    }
    const QString proposed = chartImageFileName(config_.title);
    // A copy in the coroutine's frame, since services_ goes with the card if that is deleted
    // during the await.
    const auto chooser = services_.chooseTarget;
    // Named before the awaits: GCC 12 frees temporaries of an awaited call early.
    const QString dialogTitle = QString::fromUtf8(kChartImageSaveTitle);
    const QStringList extensions {QStringLiteral("png")};
    QString path;
    if (chooser)
        path = co_await chooser(proposed);
    else
        path = co_await chooseSaveFile(proposed, dialogTitle, extensions);
    // A cancelled choice ends silently. From here on nothing is awaited, so the one check of self
    // is enough.
    if (!self || path.isEmpty())
        co_return;
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(*bytes) == bytes->size();
    file.close();
    // Closing flushes what is still buffered, so a write failure may show only then; that is why
    // the error is read after close.
    if (written && file.error() == QFileDevice::NoError)
        showSuccessToast(self->feedbackWidget(), QStringLiteral("图片已保存"));
    else
        showErrorToast(self->feedbackWidget(), QStringLiteral("图片保存失败"));
}

// Nothing is awaited, so the whole action runs within the call and needs no guard on the card.
QCoro::Task<> ChartView::copyChartImage()
{
    const std::optional<QByteArray> bytes = captureChartImage();
    if (!bytes) {
        showErrorToast(feedbackWidget(), QStringLiteral("图像捕获失败"));
        co_return;
    }
    EditorClipboardData data;
    data.image = EditorClipboardImage {QStringLiteral("png"), *bytes};
    try {
        if (services_.writeClipboard)
            services_.writeClipboard(data);
        else
            writeEditorClipboard(data);
    } catch (const std::exception&) {
        showErrorToast(feedbackWidget(), QStringLiteral("图片复制失败"));
        co_return;
    }
    showSuccessToast(feedbackWidget(), QStringLiteral("复制成功"));
}

QCoro::Task<> ChartView::syncChartToCloud()
{
    QPointer<ChartView> self(this);
    // The dialog belongs to the window: it is closed through it even when
    // the card is gone by then.
    QPointer<QWidget> window(feedbackWidget()->window());
    // From here each way out has to close the dialog: the failed capture does so itself, while the
    // others, a caught exception included, reach the end of the function.
    showLoadingDialog(window);
    try {
        const std::optional<QByteArray> bytes = captureChartImage();
        if (!bytes) {
            hideLoadingDialog(window);
            co_return;
        }
        const QString name = QStringLiteral("mychart_%1.jpg").arg(Clock::instance().nowMs());
        // The local shared_ptr keeps the service alive through the upload even if the card and its
        // services_ are gone.
        std::shared_ptr<ImageCacheService> cloud = services_.cloud ? services_.cloud : std::make_shared<ImageCacheService>();
        const ImageCacheService::UploadProgress ignoreProgress = [](const QString&, double) {};
        const QByteArray payload = *bytes;
        const std::optional<CloudUploadResult> uploaded = co_await cloud->uploadToCloudSpace(name, payload, ignoreProgress);
        // Without the card the toast is left out, but the dialog is still closed below.
        if (self) {
            if (uploaded)
                showSuccessToast(self->feedbackWidget(), QStringLiteral("同步成功"));
            else
                showErrorToast(self->feedbackWidget(), QStringLiteral("同步失败"));
        }
    } catch (const std::exception&) {
        // Nothing more to tell: the upload reports its own failures.
    }
    if (window)
        hideLoadingDialog(window);
}

// The frame gets a copy of config with the model's title, empty if it has none, while the plot is
// built from config as passed. The factory captures model by reference, so makeChartBody has to
// call it before this constructor ends.
LineChartView::LineChartView(LineChartModel model, const ChartConfig& config, ChartExportServices services, QWidget* parent)
    : ChartView(config.withTitle(model.title.valueOr(QString())),
                makeChartBody([&] { return new AxisChartBody(buildLineChartPlot(model, config)); }), std::move(services),
                parent)
{
}

BarChartView::BarChartView(BarChartModel model, const ChartConfig& config, ChartExportServices services, QWidget* parent)
    : ChartView(config.withTitle(model.title.valueOr(QString())),
                makeChartBody([&] { return new AxisChartBody(buildBarChartPlot(model, config)); }), std::move(services),
                parent)
{
}

// The pie body works from the model directly, with no plot step in between.
PieChartView::PieChartView(PieChartModel model, const ChartConfig& config, ChartExportServices services, QWidget* parent)
    : ChartView(config.withTitle(model.title.valueOr(QString())),
                makeChartBody([&] { return new PieChartBody(model, config); }), std::move(services), parent)
{
}

// Shares AxisChartBody with the line and bar cards, so a change to that body reaches all three.
ScatterChartView::ScatterChartView(ScatterChartModel model, const ChartConfig& config, ChartExportServices services,
                                   QWidget* parent)
    : ChartView(config.withTitle(model.title.valueOr(QString())),
                makeChartBody([&] { return new AxisChartBody(buildScatterChartPlot(model, config)); }),
                std::move(services), parent)
{
}

RadarChartView::RadarChartView(RadarChartModel model, const ChartConfig& config, ChartExportServices services,
                               QWidget* parent)
    : ChartView(config.withTitle(model.title.valueOr(QString())),
                makeChartBody([&] { return new RadarChartBody(buildRadarChartPlot(model, config), config); }),
                std::move(services), parent)
{
}

// Built once on the first call and shared afterwards. A key must match the model held in the
// variant, or std::get throws std::bad_variant_access.
const QHash<QString, ChartViewBuilder>& chartViewBuilders()
{
    static const QHash<QString, ChartViewBuilder> builders {
        {QStringLiteral("line"),
         [](const ChartModel& m, const ChartConfig& c, const ChartExportServices& s) -> ChartView* {
             return new LineChartView(std::get<LineChartModel>(m), c, s);
         }},
        {QStringLiteral("bar"),
         [](const ChartModel& m, const ChartConfig& c, const ChartExportServices& s) -> ChartView* {
             return new BarChartView(std::get<BarChartModel>(m), c, s);
         }},
        {QStringLiteral("pie"),
         [](const ChartModel& m, const ChartConfig& c, const ChartExportServices& s) -> ChartView* {
             return new PieChartView(std::get<PieChartModel>(m), c, s);
         }},
        {QStringLiteral("scatter"),
         [](const ChartModel& m, const ChartConfig& c, const ChartExportServices& s) -> ChartView* {
             return new ScatterChartView(std::get<ScatterChartModel>(m), c, s);
         }},
        {QStringLiteral("radar"),
         [](const ChartModel& m, const ChartConfig& c, const ChartExportServices& s) -> ChartView* {
             return new RadarChartView(std::get<RadarChartModel>(m), c, s);
         }},
    };
    return builders;
}

ChartView* buildChart(const ChartItem& item, const ChartConfig& config, const ChartExportServices& services,
                      QWidget* parent)
{
    ChartView* view = nullptr;
    try {
        const ChartModel model = item.parseData();
        // For an unknown type value() returns an empty function, and calling it throws
        // std::bad_function_call, so a type such as "area" ends in the catch below just like
        // unreadable data.
        view = chartViewBuilders().value(item.chartType)(model, config, services);
    } catch (const std::exception&) {
        view = new ChartView(config.withTitle(QString()), new ChartFailureNotice(), services);
    }
    // Without a parent the caller owns the card and has to adopt or delete it.
    if (parent)
        view->setParent(parent);
    return view;
}

} // namespace mofan
