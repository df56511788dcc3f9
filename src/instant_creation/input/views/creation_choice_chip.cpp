/*
 * Draws a selectable text chip and lays such chips out in a wrapping row. A chip's text and
 * selection are fixed at construction, so showing another selection takes new chips. Measuring and
 * painting share chipFont(), which keeps the fixed size in step with the drawn text.
 */
#include "instant_creation/input/views/creation_choice_chip.h"

#include "kit/layout/wrap_layout.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QFontMetrics>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kCreationChipFontSize = typeStep::kBodySmall;
constexpr int kCreationChipPaddingX = spaceStep::kMd;
constexpr int kCreationChipHeight = 30; // one line of 13 px text with room above and below
constexpr double kCreationChipRadius = 15;
constexpr double kCreationChipBorder = 1;

} // namespace

CreationChoiceChip::CreationChoiceChip(const QString& text, bool selected, std::function<void()> onTap,
                                       QWidget* parent)
    : TapArea(std::move(onTap), parent), text_(text), selected_(selected)
{
    // The size is computed once, which works here because text_ and selected_ are already
    // initialised and decide the font.
    setFixedSize(sizeHint());
    setAccessibleName(text);
}

QFont CreationChoiceChip::chipFont() const
{
    QFont chip = font();
    chip.setPixelSize(kCreationChipFontSize);
    // Semi-bold text is usually wider, so the weight has to enter the measurement too; otherwise a
    // selected chip could be too narrow for its label.
    chip.setWeight(selected_ ? QFont::DemiBold : QFont::Normal);
    return chip;
}

QSize CreationChoiceChip::sizeHint() const
{
    const int textWidth = QFontMetrics(chipFont()).horizontalAdvance(text_);
    return {textWidth + 2 * kCreationChipPaddingX, kCreationChipHeight};
}

void CreationChoiceChip::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A one pixel outline is centred on its path. Moving the path in by half a pixel, from 0.5 to
    // 29.5 in a height of 30, keeps the whole stroke inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (selected_) {
        paintTintedChip(painter, box, theme.colors.primary, kCreationChipRadius, kTintedChipOpacity,
                        kCreationChipBorder);
    } else {
        QColor fill = theme.colorScheme().surface;
        // Hover changes only an unselected chip; a selected one keeps its tint.
        if (isHovered())
            fill = theme.colors.hoverBG3;
        painter.setPen(QPen(theme.colors.shader5, kCreationChipBorder));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, kCreationChipRadius, kCreationChipRadius);
    }
    painter.setFont(chipFont());
    painter.setPen(selected_ ? theme.colors.primary : theme.colors.text);
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

// The row is created without a parent, so the caller has to place it in a widget or delete it. An
// empty list gives an empty row.
QWidget* creationChipRow(const QList<CreationChoiceChip*>& chips)
{
    auto* row = new QWidget;
    auto* layout = new WrapLayout(CreationChoiceChip::kSpacing, CreationChoiceChip::kSpacing, row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (CreationChoiceChip* chip : chips)
        layout->addWidget(chip);
    return row;
}

} // namespace mofan
