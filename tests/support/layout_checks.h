#pragma once
// Geometry checks of a laid out screen, for widget tests: which parts
// overlap and which texts show less than they hold.
#include "kit/text/general_text.h"

#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QRect>
#include <QStringList>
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
