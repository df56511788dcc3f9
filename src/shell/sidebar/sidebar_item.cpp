/*
 * Lays out one navigation row and keeps its look in step with the theme, the selection and the
 * pointer. The selected flag is fixed at construction, so applyLook, which swaps the icons and
 * recolours the label, runs once at the start and again when the palette changes. The shade behind
 * the row is not stored: each paint asks background() for it.
 */
#include "shell/sidebar/sidebar_item.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/text/general_text.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {
constexpr double kLabelFontSize = typeStep::kCaption;
constexpr int kLabelWeight = 400;
} // namespace

// The TapArea base is initialised before params_, so onTap is read before params is moved from.
SidebarItem::SidebarItem(Params params, QWidget* parent) : TapArea(params.onTap, parent), params_(std::move(params))
{
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(params_.inset, 0, params_.inset, 0);
    row->setSpacing(0);
    for (QWidget* icon : {params_.icon, params_.darkSelectedIcon, params_.secondIcon})
        if (icon)
            row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addSpacing(params_.gap);
    label_ = new GeneralText({.text = params_.label,
                              .fontSize = kLabelFontSize,
                              .fontWeight = kLabelWeight,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis},
                             this);
    label_->setObjectName(QStringLiteral("sidebarLabel"));
    label_->setMinimumWidth(0);
    // Ignored drops the text's own width from the layout, so a long label cannot widen the row; it
    // gets what the icons and the gap leave and is cut there.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    applyLook();
}

bool SidebarItem::darkSelected() const
{
    return params_.selected && themeOf(this).isDark();
}

// Makes the same choice as applyLook: without a tinted icon the ordinary one stays, even when
// selected in the dark theme.
QWidget* SidebarItem::shownIcon() const
{
    return darkSelected() && params_.darkSelectedIcon ? params_.darkSelectedIcon : params_.icon;
}

// Selection outranks hover, so a selected entry keeps its shade under the pointer.
QColor SidebarItem::background() const
{
    const FixedColors& fixed = themeOf(this).fixedColors;
    return params_.selected ? fixed.navSelected : isHovered() ? fixed.navHovered : fixed.clear;
}

void SidebarItem::applyLook()
{
    // Exactly one of the two icons may show; secondIcon is left alone in either state.
    const bool tinted = darkSelected() && params_.darkSelectedIcon;
    if (params_.icon)
        params_.icon->setVisible(!tinted);
    if (params_.darkSelectedIcon)
        params_.darkSelectedIcon->setVisible(tinted);
    const AppThemeColors& colors = themeColorsOf(this);
    label_->setColor(darkSelected() ? colors.primary : colors.text);
    update();
}

void SidebarItem::tap()
{
    if (!params_.selected)
        TapArea::tap();
}

void SidebarItem::paintEvent(QPaintEvent*)
{
    const QColor fill = background();
    if (fill.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), fill);
}

void SidebarItem::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyLook();
}

} // namespace mofan
