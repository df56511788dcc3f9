/*
 * Shows a creation's charts as a column of pressable pictures, or one substitute widget while
 * there are none. The constructor and setCharts both end in rebuild, which swaps the single
 * content widget, going by the chart list first and by isComplete second. Each thumbnail wraps a
 * card from buildChart and calls back into openChart, which puts a ChartDialog on a modal surface.
 * Nothing here watches isComplete, so the owner has to call rebuild when a run ends without
 * charts.
 */
#include "instant_creation/charts/views/chart_panel.h"

#include "core/state/run_detached.h"
#include "instant_creation/charts/views/chart_thumbnail.h"
#include "instant_creation/charts/views/empty_chart_notice.h"
#include "instant_creation/charts/views/shimmer_placeholder.h"
#include "kit/dialogs/window_filling_surface.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/card_heading.h"
#include "kit/theme/app_theme.h"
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
constexpr int kChartPanelThumbnailPadding = spaceStep::kXs;
constexpr double kChartPanelThumbnailRadius = 16;
// The thumbnail insets its picture by the padding at top and bottom, so adding it twice leaves
// exactly 200 pixels for the picture.
constexpr int kChartPanelThumbnailHeight = 200 + 2 * kChartPanelThumbnailPadding; // the thumbnail card's height
// From the window's edges: the room every modal dialog of the kit keeps.
constexpr int kChartPanelDialogMargin = spaceStep::kLg;

} // namespace

ChartPanel::ChartPanel(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    charts_ = params_.charts;
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// The early return keeps the present thumbnails and their rendered pictures. An empty list after
// an empty list therefore leaves the shimmer up even if the run has ended meanwhile; that switch
// needs rebuild().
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
        // Deletion waits for the event loop, since a rebuild may be reached from an event handler
        // of the very widget being replaced.
        content_->deleteLater();
        content_ = nullptr;
    }
    // These are plain pointers to children of the old column and would dangle once it is deleted.
    thumbnails_.clear();
    // Without an isComplete callback the run counts as still going, so an empty panel shimmers and
    // never shows the notice.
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
        const QColor grey = themeOf(this).status.neutral;
        content_ = new EmptyChartNotice(materialIcon(material::kBarChart, kChartPanelHeaderIcon, grey),
                                        params_.emptyMessage, kNoticeWidth, kNoticeHeight, this);
    }
    layout_->addWidget(content_, 0, Qt::AlignLeft | Qt::AlignTop);
}

QWidget* ChartPanel::buildThumbnails()
{
    auto* column = new QWidget(this);
    // Widened by the padding on both sides so that thumbnails of kWidth fit exactly between the
    // margins.
    column->setFixedWidth(kWidth + 2 * kChartPanelPadding);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(kChartPanelPadding, kChartPanelPadding, kChartPanelPadding, kChartPanelPadding);
    columnLayout->setSpacing(0);

    const QColor grey = themeOf(this).status.neutral;
    auto* header = new CardHeading(materialIcon(material::kBarChart, kChartPanelHeaderIcon, grey), params_.title,
                                   QMargins(kChartPanelPadding, 0, 0, kChartPanelPadding), column);
    header->titleLabel()->setObjectName(QStringLiteral("chartPanelTitle"));
    columnLayout->addWidget(header);

    QPointer<ChartPanel> self(this);
    for (const Ref<ChartItem>& item : charts_) {
        // The card comes without a parent and the thumbnail adopts it. An item that cannot be read
        // still yields a card, so thumbnails_ matches charts_ index by index. The callback holds
        // its own copy of the item, not a reference to the loop variable.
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
    auto* surface = new WindowFillingSurface(kChartPanelDialogMargin, true);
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
    // Set before the dialog is started, so openDialog() has it at once; the QPointer turns null by
    // itself when the dialog is destroyed.
    dialog_ = dialog;
    runDetached(showModalDialog(surface, this));
}

} // namespace mofan
