/*
 * Draws a menu row by hand: the background and the name are painted here, while the icon is a
 * child widget made by the item's builder. A change of highlight goes through setHighlighted,
 * which builds a new icon and asks for a repaint.
 */
#include "platform/editor/view/overlays/selection_menu_row.h"

#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QPainter>

namespace mofan {

namespace {

constexpr int kRowHeight = 32;
constexpr int kRowWidth = 220;
constexpr int kIconBox = 20;
constexpr int kInset = spaceStep::kSm;
constexpr int kGap = spaceStep::kSmMd;
constexpr int kFontSize = typeStep::kBody;

} // namespace

// Keeps references to the state, the item and the style, so all three must outlive the row; only
// the name is read once and stored.
SelectionMenuRow::SelectionMenuRow(EditorState& state, const SelectionMenuItem& item, const SelectionMenuStyle& style,
                                   QWidget* parent)
    : OverlayRow(kRowHeight, parent), state_(state), item_(item), style_(style), name_(item.name ? item.name() : QString())
{
    rebuildIcon();
}

QSize SelectionMenuRow::sizeHint() const
{
    return {kRowWidth, kRowHeight};
}

void SelectionMenuRow::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    rebuildIcon();
    update();
}

void SelectionMenuRow::rebuildIcon()
{
    // The builder takes the highlight as an argument, so a new highlight needs a new widget. The
    // old one goes first, or both would lie over each other.
    delete icon_;
    icon_ = item_.iconBuilder ? item_.iconBuilder(state_, highlighted_, style_, this) : nullptr;
    if (!icon_)
        icon_ = new QWidget(this);
    icon_->setFocusPolicy(Qt::NoFocus);
    // Lets mouse events over the icon reach the row.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_->setGeometry(kInset, (kRowHeight - kIconBox) / 2, kIconBox, kIconBox);
    icon_->show();
}

void SelectionMenuRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (icon_)
        icon_->move(kInset, (height() - kIconBox) / 2);
}

void SelectionMenuRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (highlighted_)
        paintRowBox(painter, style_.selectedBackground);
    QFont font = this->font();
    font.setPixelSize(kFontSize);
    painter.setFont(font);
    painter.setPen(highlighted_ ? style_.selectedText : style_.itemText);
    const int left = kInset + kIconBox + kGap;
    const QRect textRect(left, 0, width() - left - kInset, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeading,
                     painter.fontMetrics().elidedText(name_, Qt::ElideRight, textRect.width()));
}

} // namespace mofan
