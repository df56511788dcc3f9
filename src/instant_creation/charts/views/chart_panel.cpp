#include "instant_creation/charts/views/chart_panel.h"

#include "core/state/run_detached.h"
#include "instant_creation/charts/views/chart_thumbnail.h"
#include "instant_creation/charts/views/empty_chart_notice.h"
#include "instant_creation/charts/views/shimmer_placeholder.h"
#include "kit/dialogs/parent_size_follower.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kChartPanelPadding = spaceStep::kSm;
constexpr int kChartPanelHeaderIcon = 20;
constexpr int kChartPanelHeaderGap = spaceStep::kSm;
constexpr int kChartPanelThumbnailPadding = spaceStep::kXs;
constexpr double kChartPanelThumbnailRadius = 16;
constexpr int kChartPanelThumbnailHeight = 200 + 2 * kChartPanelThumbnailPadding; // the thumbnail card's height
// From the window's edges: the room every modal dialog of the kit keeps.
constexpr int kChartPanelDialogMargin = spaceStep::kLg;

// The header's line under the icon and title.
class ChartPanelHeader : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1), themeColorsOf(this).divider);
    }
};

// The dialog's surface: the theme's background, filling the window but for
// the modal barrier's room at its edges.
class ChartDialogSurface : public QWidget {
public:
    using QWidget::QWidget;

    // The modal barrier keeps only a minimum width of its own choosing, so
    // the size is asked for as the hint too.
    void setWantedSize(QSize size)
    {
        wanted_ = size;
        setFixedSize(size);
        updateGeometry();
    }
    QSize sizeHint() const override { return wanted_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), themeColorsOf(this).surface);
    }

private:
    QSize wanted_;
};

} // namespace

ChartPanel::ChartPanel(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    charts_ = params_.charts;
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void ChartPanel::setCharts(const QList<Ref<ChartItem>>& charts)
{
    if (charts == charts_)
        return;
    charts_ = charts;
    rebuild();
}

void ChartPanel::rebuild()
{
    if (content_) {
        layout_->removeWidget(content_);
        content_->deleteLater();
        content_ = nullptr;
    }
    thumbnails_.clear();
    const bool complete = params_.isComplete && params_.isComplete();
    if (!charts_.isEmpty()) {
        content_ = buildThumbnails();
    } else if (!complete) {
        auto* holder = new QWidget(this);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(kChartPanelPadding, kChartPanelPadding, kChartPanelPadding, kChartPanelPadding);
        auto* shimmer = new ShimmerPlaceholder(1, kPlaceholderWidth, kPlaceholderHeight, holder);
        shimmer->setFixedSize(kPlaceholderWidth, kPlaceholderHeight);
        holderLayout->addWidget(shimmer, 0, Qt::AlignLeft | Qt::AlignTop);
        content_ = holder;
    } else {
        content_ = new EmptyChartNotice(materialIcon(material::kBarChart, kChartPanelHeaderIcon, QColor(0xFF9E9E9E)),
                                        params_.emptyMessage, kNoticeWidth, kNoticeHeight, this);
    }
    layout_->addWidget(content_, 0, Qt::AlignLeft | Qt::AlignTop);
}

QWidget* ChartPanel::buildThumbnails()
{
    auto* column = new QWidget(this);
    column->setFixedWidth(kWidth + 2 * kChartPanelPadding);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(kChartPanelPadding, kChartPanelPadding, kChartPanelPadding, kChartPanelPadding);
    columnLayout->setSpacing(0);

    auto* header = new ChartPanelHeader(column);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(kChartPanelPadding, 0, 0, kChartPanelPadding);
    headerRow->setSpacing(kChartPanelHeaderGap);
    headerRow->addWidget(materialIcon(material::kBarChart, kChartPanelHeaderIcon, QColor(0xFF9E9E9E)), 0, Qt::AlignTop);
    auto* title = new QLabel(params_.title, header);
    title->setObjectName(QStringLiteral("chartPanelTitle"));
    title->setWordWrap(true);
    QFont font = title->font();
    font.setPixelSize(typeStep::kBody);
    title->setFont(font);
    title->setMaximumHeight(QFontMetrics(font).lineSpacing() * 2);
    headerRow->addWidget(title, 1);
    columnLayout->addWidget(header);

    QPointer<ChartPanel> self(this);
    for (const Ref<ChartItem>& item : charts_) {
        auto* thumbnail = new ChartThumbnail(buildChart(*item, ChartConfig::thumbnail(), params_.services),
                                             {.cornerRadius = kChartPanelThumbnailRadius,
                                              .padding = kChartPanelThumbnailPadding,
                                              .onPressed = [self, item] {
                                                  if (self)
                                                      self->openChart(item);
                                              }},
                                             column);
        thumbnail->setFixedSize(kWidth, kChartPanelThumbnailHeight);
        columnLayout->addWidget(thumbnail);
        thumbnails_.append(thumbnail);
    }
    return column;
}

void ChartPanel::openChart(const Ref<ChartItem>& item)
{
    QPointer<ChartPanel> self(this);
    auto* surface = new ChartDialogSurface();
    auto* surfaceLayout = new QVBoxLayout(surface);
    surfaceLayout->setContentsMargins(0, 0, 0, 0);
    auto* dialog = new ChartDialog({.charts = params_.charts,
                                    .initial = item,
                                    .topic = params_.topic,
                                    .onSelected = [self](const Ref<ChartItem>&) {
                                        if (self)
                                            self->update();
                                    },
                                    .services = params_.services,
                                    .waitForImageCache = params_.waitForImageCache},
                                   surface);
    surfaceLayout->addWidget(dialog);
    ParentSizeFollower::attach(surface, [surface](QWidget*, QSize parentSize) {
        surface->setWantedSize(parentSize - QSize(2 * kChartPanelDialogMargin, 2 * kChartPanelDialogMargin));
    });
    dialog_ = dialog;
    runDetached(showModalDialog(surface, this));
}

} // namespace mofan
