#pragma once
// Geometry checks of a laid out screen, for widget tests: which parts
// overlap, which are cut by what they stand in (a scroll area's viewport, a
// narrow parent), which texts show less than they hold, and whether a
// stretch of a picture of it has anything drawn.
#include "kit/text/general_text.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace mofan::test {

// The widget's rectangle in `ancestor`'s coordinates.
inline QRect rectIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint()), widget->size());
}

// "a / b" for each pair of the named widgets whose rectangles meet.
inline QStringList overlapsIn(const QWidget* ancestor, const QList<std::pair<QString, const QWidget*>>& widgets)
{
    QStringList out;
    for (int i = 0; i < widgets.size(); ++i)
        for (int j = i + 1; j < widgets.size(); ++j)
            if (rectIn(widgets[i].second, ancestor).intersects(rectIn(widgets[j].second, ancestor)))
                out << widgets[i].first + QStringLiteral(" / ") + widgets[j].first;
    return out;
}

// What of the widget shows inside each of its parents up to `ancestor`, in
// `ancestor`'s coordinates.
inline QRect shownRectIn(const QWidget* widget, const QWidget* ancestor)
{
    QRect shown = rectIn(widget, ancestor);
    for (const QWidget* parent = widget->parentWidget(); parent && parent != ancestor; parent = parent->parentWidget())
        shown &= rectIn(parent, ancestor);
    return shown & ancestor->rect();
}

// "name (shows WxH of wxh)" for each named widget that its parents up to
// `ancestor` do not show whole.
inline QStringList clippedIn(const QWidget* ancestor, const QList<std::pair<QString, const QWidget*>>& widgets)
{
    QStringList out;
    for (const auto& [name, widget] : widgets) {
        const QSize shown = shownRectIn(widget, ancestor).size();
        if (shown != widget->size())
            out << QStringLiteral("%1 (shows %2x%3 of %4x%5)")
                       .arg(name)
                       .arg(shown.width())
                       .arg(shown.height())
                       .arg(widget->width())
                       .arg(widget->height());
    }
    return out;
}

// The room a QLineEdit draws its text in, in its own coordinates: its
// contents less its text margins and the 2 px it keeps on each side.
inline QRect textRoomOf(const QLineEdit* input)
{
    QStyleOptionFrame frame;
    frame.initFrom(input);
    frame.lineWidth = input->hasFrame() ? input->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, input) : 0;
    return input->style()
        ->subElementRect(QStyle::SE_LineEditContents, &frame, input)
        .marginsRemoved(input->textMargins())
        .adjusted(2, 0, -2, 0);
}

// The visible one-line inputs under `root` whose text is wider than the room
// QLineEdit draws it in, so that it scrolls or is cut.
inline QStringList cutInputsIn(const QWidget* root)
{
    QStringList out;
    for (const QLineEdit* input : root->findChildren<QLineEdit*>()) {
        if (!input->isVisibleTo(root) || input->text().isEmpty())
            continue;
        const int room = textRoomOf(input).width();
        const int needed = input->fontMetrics().horizontalAdvance(input->text());
        if (needed > room)
            out << QStringLiteral("%1 (needs %2 wide, has %3)").arg(input->text()).arg(needed).arg(room);
    }
    return out;
}

// How many pixels of `area` in `image` are not `ground`: something is drawn
// there (a glyph, an icon).
inline int inkIn(const QImage& image, const QRect& area, QRgb ground)
{
    int ink = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != ground)
                ++ink;
    return ink;
}

// The visible texts under `root` lower than one line of their font, or (a
// GeneralText) lower than the lines it shows at its width take.
inline QStringList cutTextsIn(const QWidget* root)
{
    QStringList out;
    const auto note = [&out](const QString& text, int height, int needed) {
        out << QStringLiteral("%1 (%2 high, needs %3)").arg(text).arg(height).arg(needed);
    };
    for (const GeneralText* text : root->findChildren<GeneralText*>()) {
        if (!text->isVisibleTo(root) || text->text().isEmpty())
            continue;
        const int needed = std::max(QFontMetrics(text->textFont()).height(), text->heightForWidth(text->width()));
        if (text->height() < needed)
            note(text->text(), text->height(), needed);
    }
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->text().isEmpty())
            continue;
        const int needed = label->fontMetrics().height();
        if (label->contentsRect().height() < needed)
            note(label->text(), label->contentsRect().height(), needed);
    }
    return out;
}

} // namespace mofan::test
