#include "shell/sidebar/sidebar_panel.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "shell/window/window_title_bar.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kStripInset = spaceStep::kMd;
constexpr int kGapAbovePanel = spaceStep::kXs;
constexpr int kGapBelowPanel = spaceStep::kLg;
constexpr int kGapBelowList = spaceStep::kSmMd;
} // namespace

SidebarPanel::SidebarPanel(std::optional<QString> currentRoute, SidebarActions actions,
                           std::function<QWidget*()> newDocumentPanel, QWidget* parent)
    : QWidget(parent), currentRoute_(std::move(currentRoute)), actions_(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Lies under the title row.
    auto* strip = new QWidget;
    strip->setFixedHeight(WindowTitleBar::kHeight);
    strip->setContentsMargins(kStripInset, 0, kStripInset, 0);
    column->addWidget(strip);
    column->addSpacing(kGapAbovePanel);
    newDocument_ = newDocumentPanel ? newDocumentPanel() : nullptr;
    if (newDocument_)
        column->addWidget(newDocument_);
    column->addSpacing(kGapBelowPanel);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);
    column->addSpacing(kGapBelowList);
    buildList(false);
}

void SidebarPanel::buildList(bool compact)
{
    list_ = new NavigationList(compact, currentRoute_, actions_);
    list_->setAutoFillBackground(false);
    scroll_->setWidget(list_); // deletes the previous list
}

void SidebarPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = event->size().width() < kCompactBelow;
    if (compact != list_->isCompact())
        buildList(compact);
}

void SidebarPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), themeColorsOf(this).surface);
}

} // namespace mofan
