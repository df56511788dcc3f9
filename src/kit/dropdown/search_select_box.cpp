/*
 * Lays out a one-line search input with a clear badge and two arrows, and paints the frame around
 * them itself. The focus node's state decides both which arrow is visible and which frame is
 * drawn. The box does not watch the focus on its own: its owner calls refreshFocus after a change
 * and setShowsClear when the selection comes or goes.
 */
#include "kit/dropdown/search_select_box.h"

#include "kit/focus/focus_node.h"
#include "kit/hover/hover_clear_badge.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {
constexpr int kSearchSelectBoxHorizontalPadding = spaceStep::kMd;
constexpr double kBorderWidth = 1;
constexpr int kArrowSize = 18;
constexpr int kSearchSelectBoxGap = spaceStep::kXs;
const QString kArrowDown = QStringLiteral("assets/icons/24x/expand_more");
const QString kArrowUp = QStringLiteral("assets/icons/24x/keyboard_arrow_up");
} // namespace

SearchSelectBox::SearchSelectBox(const QString& hint, TextController* controller, FocusNode* focusNode,
                                 std::function<void(const QString&)> onEdited, std::function<void()> onClear,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("searchSelectBox"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSearchSelectBoxHorizontalPadding, 0, kSearchSelectBoxHorizontalPadding, 0);
    row->setSpacing(kSearchSelectBoxGap);

    // The text field brings no border or padding of its own, because paintEvent draws the frame
    // around the whole row.
    InputDecoration decoration;
    decoration.hintText = hint;
    decoration.collapsed = true;
    decoration.border = InputBorder::none();
    // The field's own text style is the theme's 14 px body text.
    field_ = new AppTextField({.hint = hint,
                               .onChanged = std::move(onEdited),
                               .focusNode = focusNode,
                               .controller = controller,
                               .decoration = decoration});
    row->addWidget(field_, 1, Qt::AlignVCenter);
    clear_ = new HoverClearBadge(std::move(onClear));
    clear_->hide();
    row->addWidget(clear_, 0, Qt::AlignVCenter);
    arrowDown_ = new SvgIcon(kArrowDown, QSize(kArrowSize, kArrowSize));
    arrowUp_ = new SvgIcon(kArrowUp, QSize(kArrowSize, kArrowSize));
    row->addWidget(arrowDown_, 0, Qt::AlignVCenter);
    row->addWidget(arrowUp_, 0, Qt::AlignVCenter);
    refreshFocus();
}

void SearchSelectBox::setShowsClear(bool shows)
{
    clear_->setVisible(shows);
}

// isVisibleTo ignores whether the box's own ancestors are shown, so the answer also holds before
// the window appears.
bool SearchSelectBox::showsClear() const
{
    return clear_->isVisibleTo(this);
}

bool SearchSelectBox::isFocused() const
{
    return field_->focusNode() && field_->focusNode()->hasFocus();
}

bool SearchSelectBox::arrowPointsUp() const
{
    return arrowUp_->isVisibleTo(this);
}

// The arrows are separate widgets and switch by visibility, exactly one at a time; update() is
// still needed because the frame is painted by this widget and depends on the focus too.
void SearchSelectBox::refreshFocus()
{
    const bool focused = isFocused();
    arrowUp_->setVisible(focused);
    arrowDown_->setVisible(!focused);
    update();
}

void SearchSelectBox::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = themeOf(this).colorScheme();
    const bool focused = isFocused();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double half = kBorderWidth / 2;
    // A pen is centred on its path, so the 1 px line is moved in by half its width to stay inside
    // the widget. At 300 x 40 the path runs from 0.5 to 299.5 across and from 0.5 to 39.5 down.
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    QPainterPath path;
    if (focused) {
        // Square bottom corners: the list continues the box.
        path.moveTo(box.left(), box.bottom());
        path.lineTo(box.left(), box.top() + kCornerRadius);
        // The box's corner is the control point, which bends the line into a curve that starts and
        // ends 6 px from the corner.
        path.quadTo(box.topLeft(), QPointF(box.left() + kCornerRadius, box.top()));
        path.lineTo(box.right() - kCornerRadius, box.top());
        path.quadTo(box.topRight(), QPointF(box.right(), box.top() + kCornerRadius));
        path.lineTo(box.bottomRight());
        path.closeSubpath();
    } else {
        path.addRoundedRect(box, kCornerRadius, kCornerRadius);
    }
    // No brush is set, so only the outline is drawn and the inside keeps what lies behind it.
    p.setPen(QPen(focused ? scheme.primary : scheme.outline, kBorderWidth));
    p.drawPath(path);
}

} // namespace mofan
