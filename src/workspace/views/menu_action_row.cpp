/*
 * Builds a menu row from its Params: the constructor lays out icon and label and passes the click
 * handler to TapArea, and painting adds the hover background.
 */
#include "workspace/views/menu_action_row.h"

#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace mofan {

// Only onClick is moved out of params here, so the body can still read the other fields.
MenuActionRow::MenuActionRow(Params params, QWidget* parent) : TapArea(std::move(params.onClick), parent)
{
    setFixedHeight(params.height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(params.sidePadding, 0, params.sidePadding, 0);
    row->setSpacing(params.gap);
    row->addWidget(new SvgIcon(params.icon, QSize(params.iconSize, params.iconSize), params.color));
    label_ = new QLabel(params.label);
    if (params.labelSize) {
        QFont font = label_->font();
        font.setPixelSize(*params.labelSize);
        label_->setFont(font);
    }
    // A default QColor is invalid, which leaves the label's palette untouched.
    if (params.color.isValid()) {
        QPalette palette = label_->palette();
        palette.setColor(QPalette::WindowText, params.color);
        label_->setPalette(palette);
    }
    // Stretch 1 gives the label the spare width, keeping the icon at the leading edge.
    row->addWidget(label_, 1);
}

QString MenuActionRow::label() const
{
    return label_->text();
}

void MenuActionRow::paintEvent(QPaintEvent*)
{
    if (!isHovered())
        return;
    QPainter p(this);
    p.fillRect(rect(), themeColorsOf(this).hover);
}

} // namespace mofan
