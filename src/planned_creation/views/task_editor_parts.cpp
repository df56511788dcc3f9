/*
 * Supplies the pieces the task editor's sections share: the card they sit in, headings, warning
 * rows, theme colours and a small set of icons. The builders return new widgets without a parent,
 * which the caller places in a layout that takes them over. Icons are made by wrapping an outline
 * in SVG markup at run time. Widgets that are no longer needed go through one helper that hides
 * them now and deletes them later.
 */
#include "planned_creation/views/task_editor_parts.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kTaskSectionPadding = spaceStep::kLg;
constexpr int kTaskSectionGap = spaceStep::kMd;
constexpr double kTaskSectionRadius = 12;
constexpr int kTaskWarningIconSize = 16;
constexpr int kTaskWarningGap = spaceStep::kXs;

// Outlines on the 24 by 24 grid of the icon set.
const char* taskEditorIconPath(TaskEditorIcon icon)
{
    // The outlines are string literals, so the returned pointer stays valid and nobody has to free
    // it.
    switch (icon) {
    case TaskEditorIcon::calendar:
        return "M19 4h-1V2h-2v2H8V2H6v2H5c-1.11 0-2 .9-2 2v14c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V6c0-1.1-.9-2-2-2zm0 "
               "16H5V10h14v10zm0-12H5V6h14v2z";
    case TaskEditorIcon::clock:
        return "M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zM12 20c-4.42 "
               "0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8zm.5-13H11v6l5.25 3.15.75-1.23-4.5-2.67z";
    case TaskEditorIcon::arrowUp:
        return "M4 12l1.41 1.41L11 7.83V20h2V7.83l5.58 5.59L20 12l-8-8-8 8z";
    case TaskEditorIcon::globe:
        return "M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zm6.93 6h-2.95a15.65 "
               "15.65 0 0 0-1.38-3.56A8.03 8.03 0 0 1 18.92 8zM12 4.04c.83 1.2 1.48 2.53 1.91 3.96h-3.82c.43-1.43 "
               "1.08-2.76 1.91-3.96zM4.26 14C4.1 13.36 4 12.69 4 12s.1-1.36.26-2h3.38c-.08.66-.14 1.32-.14 2s.06 "
               "1.34.14 2H4.26zm.82 2h2.95c.32 1.25.78 2.45 1.38 3.56A7.99 7.99 0 0 1 5.08 16zm2.95-8H5.08a7.99 7.99 0 "
               "0 1 4.33-3.56A15.65 15.65 0 0 0 8.03 8zM12 19.96c-.83-1.2-1.48-2.53-1.91-3.96h3.82c-.43 1.43-1.08 "
               "2.76-1.91 3.96zM14.34 14H9.66c-.09-.66-.16-1.32-.16-2s.07-1.35.16-2h4.68c.09.65.16 1.32.16 2s-.07 "
               "1.34-.16 2zm.25 5.56c.6-1.11 1.06-2.31 1.38-3.56h2.95a8.03 8.03 0 0 1-4.33 3.56zM16.36 14c.08-.66.14-"
               "1.32.14-2s-.06-1.34-.14-2h3.38c.16.64.26 1.31.26 2s-.1 1.36-.26 2h-3.38z";
    case TaskEditorIcon::pencil:
        return "M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04a1 1 0 0 0 0-1.41l-2.34-2.34a1 1 0 0 "
               "0-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z";
    }
    return "";
}
} // namespace

QColor taskEditorWarningColor(const QWidget* widget)
{
    return themeOf(widget).fixedColors.warningButton;
}

QColor taskEditorCardColor(const QWidget* widget)
{
    return themeOf(widget).colors.sidebarBg;
}

// Sets up only the padded, empty column; callers fill the card through column().
TaskSectionCard::TaskSectionCard(QWidget* parent) : QWidget(parent)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(kTaskSectionPadding, kTaskSectionPadding, kTaskSectionPadding, kTaskSectionPadding);
    column_->setSpacing(kTaskSectionGap);
}

void TaskSectionCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(themeOf(this).colors.divider, 1));
    p.setBrush(taskEditorCardColor(this));
    // The half-unit inset keeps the one-unit outline within the widget, where a path on the very
    // edge would have half its stroke cut off. At height 60 the path runs from 0.5 to 59.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTaskSectionRadius, kTaskSectionRadius);
}

GeneralText* taskSectionHeading(const QString& text)
{
    return new GeneralText({.text = text, .fontSize = typeStep::kSubtitle, .fontWeight = 600});
}

QWidget* taskWarningRow(const QString& text)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("taskWarningRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTaskWarningGap);
    // The colour is read once, while the row is built, and handed to both the icon and the text.
    const QColor orange = themeOf(row).fixedColors.warningButton;
    // The icon stays level with the top of the text, and the text's stretch of 1 gives it the
    // remaining width.
    layout->addWidget(materialIcon(material::kWarning, kTaskWarningIconSize, orange), 0, Qt::AlignTop);
    layout->addWidget(new GeneralText({.text = text, .fontSize = typeStep::kBody, .color = orange}), 1);
    return row;
}

// Accepts null, so callers need not check first. Deletion waits for the event loop, because the
// call may come from inside one of the widget's own callbacks, and deleting it there would pull it
// away under running code. The caller must clear its own pointer, as the widget still exists on
// return.
void retireTaskWidget(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

SvgIcon* taskEditorIcon(TaskEditorIcon icon, int size, const QColor& color)
{
    // The outlines use a 24 by 24 grid, and the view box scales it to the wanted size. At size 18
    // the factor is 0.75, so a shape 20 units wide comes out 15 wide. The colour is not part of
    // the markup but is passed along separately.
    const QByteArray svg = QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path d=\"")
                           + taskEditorIconPath(icon) + QByteArray("\"/></svg>");
    return SvgIcon::fromData(svg, QSize(size, size), color);
}

} // namespace mofan
