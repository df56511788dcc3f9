/*
 * Lays out one clickable, self-painted cell per entry of templateIconChoices in a scrolling grid.
 * The cell size is worked out from the fixed dialog width, so that a full row fits beside the
 * scroll bar. A click on a cell goes to the caller's callback and then closes the dialog; the
 * picker keeps no record of the choice.
 */
#include "article_templates/views/template_icon_picker.h"

#include "article_templates/views/template_icon_choices.h"

#include "kit/dialogs/dialog_rows.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/hover/tap_area.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kIconPickerPadding = spaceStep::kXl;
constexpr int kIconPickerGapBelowTitle = spaceStep::kLg;
constexpr double kIconPickerTitleSize = typeStep::kTitle;
constexpr int kIconPickerEmojiPixels = 22;
constexpr double kIconPickerCellRadius = 8;
// The grid's width: the dialog less its padding and room for the scroll bar.
constexpr int kIconPickerScrollRoom = spaceStep::kSm;

// One square cell: the emoji, over a light fill while the pointer is on it.
class IconCell : public TapArea {
public:
    // The emoji is also put into the object name and the accessible name, since a painted text is
    // invisible to lookups and screen readers.
    IconCell(const QString& emoji, int side, std::function<void()> onTap) : TapArea(std::move(onTap)), emoji_(emoji)
    {
        setFixedSize(side, side);
        setObjectName(QStringLiteral("icon:") + emoji);
        setAccessibleName(emoji);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(themeOf(this).colors.hoverBG3);
            p.drawRoundedRect(QRectF(rect()), kIconPickerCellRadius, kIconPickerCellRadius);
        }
        QFont font = p.font();
        // Set in pixels, not points, because the cell's side is a fixed number of pixels too.
        font.setPixelSize(kIconPickerEmojiPixels);
        p.setFont(font);
        p.setPen(themeOf(this).colors.text);
        p.drawText(rect(), Qt::AlignCenter, emoji_);
    }

private:
    QString emoji_;
};

} // namespace

TemplateIconPicker::TemplateIconPicker(std::function<void(const QString&)> onPicked, QWidget* parent)
    : DialogSurface(kDefaultRadius, parent), onPicked_(std::move(onPicked))
{
    setObjectName(QStringLiteral("templateIconPicker"));
    setFixedSize(kWidth, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kIconPickerPadding, kIconPickerPadding, kIconPickerPadding, kIconPickerPadding);
    column->setSpacing(0);
    auto* title =
        new GeneralText({.text = QStringLiteral("选择图标"), .fontSize = kIconPickerTitleSize, .fontWeight = 700});
    title->setObjectName(QStringLiteral("dialogTitle"));
    column->addLayout(dialogHead(this, title).row);
    column->addSpacing(kIconPickerGapBelowTitle);

    grid_ = new QWidget;
    grid_->setObjectName(QStringLiteral("iconGrid"));
    auto* layout = new QGridLayout(grid_);
    layout->setContentsMargins(0, 0, kIconPickerScrollRoom, 0);
    layout->setSpacing(kCellGap);
    const int width = kWidth - 2 * kIconPickerPadding - kIconPickerScrollRoom;
    // Eight columns have seven gaps, 7 * 12 = 84 pixels, and the rest is shared by eight cells.
    // The division rounds down, so a row can fall up to 7 pixels short of the width but cannot
    // exceed it.
    const int side = (width - (kColumns - 1) * kCellGap) / kColumns;
    const QStringList& icons = templateIconChoices();
    for (qsizetype i = 0; i < icons.size(); ++i) {
        const QString icon = icons.at(i);
        // The callback runs first, while the picker is still open, and the dialog is closed after
        // it. An empty callback is allowed and the click then just closes.
        auto* cell = new IconCell(icon, side, [this, icon] {
            if (onPicked_)
                onPicked_(icon);
            closeModalDialog(this);
        });
        // Fills row by row: icon 10 goes to row 1, column 2, and the 271st icon, index 270, to row
        // 33, column 6.
        layout->addWidget(cell, int(i / kColumns), int(i % kColumns));
        cells_.append(cell);
    }
    QScrollArea* scroll = plainScrollArea(grid_);
    // Lets the grid follow the width of the viewport instead of keeping a size of its own.
    scroll->setWidgetResizable(true);
    column->addWidget(scroll, 1);
}

} // namespace mofan
