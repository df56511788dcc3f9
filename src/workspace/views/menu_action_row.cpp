#include "workspace/views/menu_action_row.h"

#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace mofan {

MenuActionRow::MenuActionRow(Params params, QWidget* parent) : QWidget(parent), onClick_(std::move(params.onClick))
{
    setFixedHeight(params.height);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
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
    if (params.color.isValid()) {
        QPalette palette = label_->palette();
        palette.setColor(QPalette::WindowText, params.color);
        label_->setPalette(palette);
    }
    row->addWidget(label_, 1);
}

QString MenuActionRow::label() const
{
    return label_->text();
}

void MenuActionRow::paintEvent(QPaintEvent*)
{
    if (!underMouse())
        return;
    QPainter p(this);
    p.fillRect(rect(), themeColorsOf(this).hover);
}

void MenuActionRow::enterEvent(QEnterEvent*)
{
    update();
}

void MenuActionRow::leaveEvent(QEvent*)
{
    update();
}

void MenuActionRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_) {
        // The action may close the menu holding this row.
        auto onClick = onClick_;
        onClick();
    }
}

} // namespace mofan
