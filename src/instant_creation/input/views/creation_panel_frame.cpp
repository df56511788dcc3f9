/*
 * Paints a rounded card and keeps a single content widget in it, made by the subclass in
 * buildContent() and swapped by rebuild(). Shown content isn't updated in place, so a subclass
 * changes its state first and calls rebuild() after. The static header() only makes a row for the
 * subclass to place in that content: it draws the expanded value it is handed and leaves the
 * flipping to the callback.
 */
#include "instant_creation/input/views/creation_panel_frame.h"

#include "kit/hover/tap_area.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kCreationPanelRadius = 12;
constexpr int kCreationPanelIconSize = 18; // beside a 16 px title
constexpr int kCreationPanelArrowSize = 24;
constexpr int kCreationPanelTitleGap = spaceStep::kSm;
constexpr int kCreationPanelTitleWeight = 600;

} // namespace

// No content is built here, because buildContent() is pure virtual and a subclass's version can't
// be reached from this constructor. A subclass calls rebuild() itself once its own state is set.
CreationPanelFrame::CreationPanelFrame(QWidget* parent) : QWidget(parent)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout_->setSpacing(0);
}

void CreationPanelFrame::setBackground(const QColor& background)
{
    if (background_ == background)
        return;
    background_ = background;
    update();
}

QWidget* CreationPanelFrame::header(const QString& iconPath, const QString& title, bool expanded,
                                    std::function<void()> onToggle, const QString& toggleName)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kCreationPanelTitleGap);
    auto* icon = new SvgIcon(iconPath, QSize(kCreationPanelIconSize, kCreationPanelIconSize));
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addWidget(new GeneralText({.text = title,
                                       .fontSize = typeStep::kSubtitle,
                                       .fontWeight = kCreationPanelTitleWeight}),
                      0, Qt::AlignVCenter);
    layout->addStretch(1);
    auto* toggle = new TapArea(std::move(onToggle));
    toggle->setObjectName(toggleName);
    toggle->setAccessibleName(expanded ? QStringLiteral("收起") : QStringLiteral("展开"));
    toggle->setFixedSize(kCreationPanelArrowSize, kCreationPanelArrowSize);
    auto* arrowLayout = new QHBoxLayout(toggle);
    arrowLayout->setContentsMargins(0, 0, 0, 0);
    const QString arrow = expanded ? QStringLiteral("assets/icons/24x/keyboard_arrow_up.svg")
                                   : QStringLiteral("assets/icons/24x/expand_more.svg");
    auto* arrowIcon = new SvgIcon(arrow, QSize(kCreationPanelArrowSize, kCreationPanelArrowSize));
    // The icon covers the whole tap area, so presses have to pass through it to reach the toggle
    // underneath.
    arrowIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrowLayout->addWidget(arrowIcon);
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

void CreationPanelFrame::rebuild()
{
    // The old content is hidden at once, so it doesn't show beside the new one until the deferred
    // delete runs. On the first call there is nothing to remove.
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = buildContent();
    layout_->addWidget(content_);
    updateGeometry();
}

void paintCreationPanelBox(QWidget* widget, double radius, const QColor& fill)
{
    const AppTheme& theme = themeOf(widget);
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.colors.divider, 1));
    painter.setBrush(fill.isValid() ? fill : theme.colorScheme().surface);
    // A 1 px pen reaches half a pixel to each side of its path, so the path is moved in by that
    // much: in a widget 100 px wide it runs from 0.5 to 99.5 and the outline isn't cut off at the
    // edges.
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void CreationPanelFrame::paintEvent(QPaintEvent*)
{
    paintCreationPanelBox(this, kCreationPanelRadius, background_);
}

// A palette change that comes before the first rebuild() finds no content and builds nothing, so
// buildContent() doesn't run ahead of the subclass's own setup.
void CreationPanelFrame::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Texts and chips take their colours while they are built.
    if (event->type() == QEvent::PaletteChange && content_)
        rebuild();
}

} // namespace mofan
