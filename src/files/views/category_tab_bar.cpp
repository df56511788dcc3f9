/*
 * Draws a row of text tabs and turns clicks into a choice. Painting, hit testing and the size hint
 * share the rectangles of tabRect, so they agree on where a tab lies. A click reports the tab
 * first and then moves the mark through setCurrentIndex, which schedules the repaint.
 */
#include "files/views/category_tab_bar.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QMouseEvent>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kTabPadding = spaceStep::kLg;
constexpr int kHeight = 40;
constexpr int kCategoryTabBarFontSize = typeStep::kBody;
constexpr int kUnderline = 2;

} // namespace

CategoryTabBar::CategoryTabBar(QWidget* parent)
    : QWidget(parent), labels_{QStringLiteral("全部"), QStringLiteral("文档"), QStringLiteral("图片")}
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont CategoryTabBar::tabFont() const
{
    QFont f = font();
    f.setPixelSize(kCategoryTabBarFontSize);
    return f;
}

void CategoryTabBar::setCurrentIndex(int index)
{
    if (index == current_ || index < 0 || index >= labels_.size())
        return;
    current_ = index;
    update();
}

// Adds up label widths with padding on both sides from the left; an index outside the labels gives
// a null rectangle.
QRect CategoryTabBar::tabRect(int index) const
{
    const QFontMetrics metrics(tabFont());
    int x = 0;
    for (int i = 0; i < labels_.size(); ++i) {
        const int w = metrics.horizontalAdvance(labels_[i]) + 2 * kTabPadding;
        if (i == index)
            return QRect(x, 0, w, kHeight);
        x += w;
    }
    return {};
}

QSize CategoryTabBar::sizeHint() const
{
    const QRect last = tabRect(static_cast<int>(labels_.size()) - 1);
    // right() is x + width - 1: tabs 200 pixels wide in all end at 199, and the 1 restores 200.
    return QSize(last.right() + 1, kHeight);
}

void CategoryTabBar::paintEvent(QPaintEvent*)
{
    const auto& colors = themeColorsOf(this);
    QPainter p(this);
    p.setFont(tabFont());
    for (int i = 0; i < labels_.size(); ++i) {
        const QRect r = tabRect(i);
        const bool current = i == current_;
        p.setPen(current ? colors.primary : colors.text);
        p.drawText(r, Qt::AlignCenter, labels_[i]);
        // With a height of 40, bottom() is 39, so the underline starts at 38 and fills rows 38 and
        // 39.
        if (current)
            p.fillRect(QRect(r.left() + kTabPadding / 2, r.bottom() - kUnderline + 1, r.width() - kTabPadding, kUnderline),
                       colors.primary);
    }
}

void CategoryTabBar::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < labels_.size(); ++i) {
        if (tabRect(i).contains(event->position().toPoint()) && i != current_) {
            // Slots still read the old tab from currentIndex() here.
            Q_EMIT tabChosen(i);
            setCurrentIndex(i);
            return;
        }
    }
}

} // namespace mofan
