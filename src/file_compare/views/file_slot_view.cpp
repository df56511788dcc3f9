/*
 * Draws the two file slots of the compare page and the button that exchanges them. A slot has two
 * faces built once, an invitation to drop a file and a card with the file's details, and setFile()
 * decides which one shows. User input is not applied here: drags, drops and the close button are
 * passed on through the Actions callbacks, and the owner answers by calling setFile() and
 * setDragHover(). The swap button likewise only calls back, and only while setSwapEnabled() has
 * turned it on. Colours are applied in restyle(), which runs again on a palette change.
 */
#include "file_compare/views/file_slot_view.h"

#include "file_compare/views/diff_file_mime_data.h"
#include "file_compare/views/file_compare_box.h"
#include "file_compare/views/file_compare_colors.h"
#include "file_compare/views/file_helpers.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/with_opacity.h"

#include <QDragEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kFileSlotRadius = 12;
constexpr int kFileSlotPadding = spaceStep::kSm;
constexpr int kFileSlotCardPadding = spaceStep::kMd;
constexpr int kFileSlotEmptyBadge = 48;
constexpr int kSwapButtonRadius = 12;

// Takes the font by value, so a label's current font can be passed in and its family and other
// traits survive; only size and weight change.
QFont fileSlotFont(QFont font, int pixelSize, QFont::Weight weight)
{
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// WindowText is the role a QLabel draws its text with; working on a copy of the palette leaves the
// other roles as they are.
void setFileSlotTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

FileSlotCloseButton::FileSlotCloseButton(std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent)
{
    setFixedSize(kSize, kSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Has no colour until the owner calls setAccent(), which FileSlotView does from restyle().
    icon_ = materialIcon(material::kCloseRounded, 14, {}, this);
    layout->addWidget(icon_, 0, Qt::AlignCenter);
}

void FileSlotCloseButton::setAccent(const QColor& accent)
{
    accent_ = accent;
    icon_->setColor(accent);
    update();
}

void FileSlotCloseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The disc behind the cross doubles its opacity under the pointer, from 0.1 to 0.2.
    painter.setBrush(withOpacity(accent_, isHovered() ? 0.2 : 0.1));
    // The half-pixel inset keeps the smoothed edge of the circle from being cut off at the
    // widget's bounds.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

FileSlotView::FileSlotView(FileSlotSide side, Actions actions, QWidget* parent)
    : QWidget(parent), side_(side), actions_(std::move(actions))
{
    // Without this Qt delivers none of the drag and drop events handled below.
    setAcceptDrops(true);
    // The height is the same for both faces, so the column does not jump when a file is set or
    // cleared.
    setFixedHeight(kHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kFileSlotPadding, kFileSlotPadding, kFileSlotPadding, kFileSlotPadding);

    // The face for an empty slot. It shares the outer layout with the card, and a hidden widget
    // takes no room there, so the visible face gets all the space.
    empty_ = new QWidget(this);
    auto* empty = new QVBoxLayout(empty_);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(spaceStep::kXs);
    empty->addStretch();
    emptyBadge_ = new FileCompareBox(empty_);
    emptyBadge_->setFixedSize(kFileSlotEmptyBadge, kFileSlotEmptyBadge);
    auto* badgeLayout = new QVBoxLayout(emptyBadge_);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    emptyIcon_ = materialIcon(material::kFileUploadArrow, 24, {}, emptyBadge_);
    badgeLayout->addWidget(emptyIcon_, 0, Qt::AlignCenter);
    empty->addWidget(emptyBadge_, 0, Qt::AlignHCenter);
    empty->addSpacing(spaceStep::kXs);
    emptyTitle_ = new GeneralText(
        GeneralText::Params {.text = QStringLiteral("拖拽文件到此处"), .fontSize = 14, .fontWeight = 600,
                             .textAlign = Qt::AlignHCenter},
        empty_);
    emptyHint_ = new GeneralText(
        GeneralText::Params {.text = QStringLiteral("或从下方列表中选择"), .fontSize = 12, .textAlign = Qt::AlignHCenter},
        empty_);
    empty->addWidget(emptyTitle_);
    empty->addWidget(emptyHint_);
    empty->addStretch();
    outer->addWidget(empty_);

    card_ = new FileCompareBox(this);
    auto* card = new QVBoxLayout(card_);
    card->setContentsMargins(kFileSlotCardPadding, kFileSlotCardPadding, kFileSlotCardPadding, kFileSlotCardPadding);
    card->setSpacing(spaceStep::kSm);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    sideBadge_ = new FileCompareBox(card_);
    auto* sideLayout = new QHBoxLayout(sideBadge_);
    sideLayout->setContentsMargins(spaceStep::kSm, 2, spaceStep::kSm, 2);
    sideLayout->setSpacing(spaceStep::kXs);
    sideIcon_ = materialIcon(side == FileSlotSide::left ? material::kSideArrowLeft : material::kSideArrowRight, 14, {},
                             sideBadge_);
    sideLayout->addWidget(sideIcon_);
    sideText_ = new GeneralText(GeneralText::Params {.text = side == FileSlotSide::left ? QStringLiteral("左")
                                                                                        : QStringLiteral("右"),
                                                     .fontSize = 12,
                                                     .fontWeight = 600},
                                sideBadge_);
    sideLayout->addWidget(sideText_);
    top->addWidget(sideBadge_);
    top->addStretch();
    // The callback is tested when the button is tapped because calling an empty std::function
    // throws. The slot does not empty itself; it waits for the owner to call setFile().
    close_ = new FileSlotCloseButton([this] {
        if (actions_.onClear)
            actions_.onClear();
    }, card_);
    top->addWidget(close_);
    card->addLayout(top);
    // This row has to stay the second item of the card's layout, with the icon as its first
    // widget: setFile() finds it by index when it replaces the icon.
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(spaceStep::kSm);
    fileIcon_ = materialIcon(material::kPlainFile, 20, {}, card_);
    middle->addWidget(fileIcon_, 0, Qt::AlignTop);
    name_ = new GeneralText(GeneralText::Params {.fontSize = 14,
                                                 .fontWeight = 600,
                                                 .maxLines = 2,
                                                 .overflow = GeneralText::Overflow::ellipsis},
                            card_);
    middle->addWidget(name_, 1);
    card->addLayout(middle);
    card->addStretch();
    ageChip_ = new FileCompareBox(card_);
    auto* ageLayout = new QHBoxLayout(ageChip_);
    ageLayout->setContentsMargins(6, 2, 6, 2);
    age_ = new QLabel(ageChip_);
    age_->setFont(fileSlotFont(age_->font(), 11, QFont::Normal));
    ageLayout->addWidget(age_);
    card->addWidget(ageChip_, 0, Qt::AlignLeft);
    outer->addWidget(card_);
    // Starts in the empty state. It comes last because setFile() ends in restyle(), which touches
    // nearly all the children made above.
    setFile({});
}

// Shows the file, or the empty face for a null reference. When the slot is emptied, the old name
// and age remain in the hidden labels, so the text getters test file_ first.
void FileSlotView::setFile(const Ref<DiffFileInfo>& file)
{
    file_ = file;
    empty_->setVisible(!file_);
    card_->setVisible(static_cast<bool>(file_));
    if (file_) {
        // The icon depends on the file's language and is made anew each time. Deleting a widget
        // also takes it out of its layout, so no empty place is left behind in the row.
        delete fileIcon_;
        fileIcon_ = materialIcon(fileIconForLanguage(file_->language), 20, {}, card_);
        // Index 1 of the card's layout is the row with icon and name; index 0 is the row with the
        // side badge and close button. The cast relies on that item being a box layout. Position 0
        // puts the new icon in front of the name again.
        static_cast<QBoxLayout*>(card_->layout()->itemAt(1)->layout())->insertWidget(0, fileIcon_, 0, Qt::AlignTop);
        name_->setText(file_->name);
        // The relative time is worked out only here, so the text stays as it is until the next
        // setFile().
        age_->setText(relativeModifiedTime(*file_));
        // Size the chip for its text now, not on a later pass (the card may
        // just have been shown).
        ageChip_->layout()->activate();
        // Follows the chip's own layout, so that the card places the chip by its new size.
        card_->layout()->activate();
    }
    // Also needed to colour the file icon, which has just been created without one.
    restyle();
}

// Only the frame depends on the hover state, so a repaint is enough and restyle() is not needed.
void FileSlotView::setDragHover(bool hovered)
{
    if (dragHover_ == hovered)
        return;
    dragHover_ = hovered;
    update();
}

// The hover colour wins over the filled or empty state and is used at full strength, while the
// resting border has an opacity of 0.2.
QColor FileSlotView::borderColor() const
{
    const FileCompareColors c = FileCompareColors::of(this);
    if (dragHover_)
        return c.dropHoverBorder;
    return withOpacity(file_ ? c.filledSlotBorder : c.emptySlotBorder, 0.2);
}

double FileSlotView::borderWidth() const
{
    return dragHover_ ? 2 : 1;
}

QString FileSlotView::nameText() const
{
    return file_ ? name_->text() : QString();
}

QString FileSlotView::ageText() const
{
    return file_ ? age_->text() : QString();
}

QString FileSlotView::badgeText() const
{
    return file_ ? sideText_->text() : QString();
}

QStringList FileSlotView::emptyTexts() const
{
    // The counterpart of the getters above: the invitation counts as shown only while there is no
    // file.
    if (file_)
        return {};
    return {emptyTitle_->text(), emptyHint_->text()};
}

void FileSlotView::restyle()
{
    const FileCompareColors c = FileCompareColors::of(this);
    const bool left = side_ == FileSlotSide::left;
    const QColor accent = left ? c.leftAccent : c.rightAccent;
    const QColor tint = left ? c.leftTint : c.rightTint;
    // A radius of half the badge's size, 48 / 2.0 = 24, makes the box a circle.
    emptyBadge_->setLook({.fill = c.mutedFill, .border = withOpacity(c.neutralBorder, 0.5), .borderWidth = 1,
                          .radius = kFileSlotEmptyBadge / 2.0});
    emptyIcon_->setColor(c.secondaryText);
    emptyTitle_->setColor(c.primaryText);
    emptyHint_->setColor(c.secondaryText);
    // The corners are 2 less than the slot's own frame, 10 against 12, because the card sits
    // inside that frame.
    card_->setLook({.fill = withOpacity(tint, 0.05), .border = withOpacity(accent, 0.15), .borderWidth = 1,
                    .radius = kFileSlotRadius - 2});
    sideBadge_->setLook({.fill = withOpacity(accent, 0.12), .radius = 10});
    sideIcon_->setColor(accent);
    sideText_->setColor(accent);
    close_->setAccent(accent);
    fileIcon_->setColor(accent);
    name_->setColor(c.primaryText);
    ageChip_->setLook({.fill = withOpacity(c.chipFill, 0.5), .radius = 4});
    setFileSlotTextColor(age_, c.secondaryText);
    update();
}

void FileSlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = borderWidth();
    QPainterPath path;
    // A pen stroke is centred on its path, so the path is moved in by half the width: 1 for the
    // 2-wide hover border, 0.5 for the normal one. Otherwise the outer half would be cut off. No
    // brush is set, so the inside stays unfilled.
    path.addRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), kFileSlotRadius,
                        kFileSlotRadius);
    painter.setPen(QPen(borderColor(), width));
    painter.drawPath(path);
}

void FileSlotView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

// Accepts only drags that carry a file entry. Others are ignored before the callback is reached,
// so they never light up the slot.
void FileSlotView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!draggedDiffFile(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (actions_.onDragHover)
        actions_.onDragHover(true);
}

void FileSlotView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!draggedDiffFile(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Reports the hover again on each move, so the owner must cope with repeated true values for
    // the same side.
    if (actions_.onDragHover)
        actions_.onDragHover(true);
}

// A leave event carries no data to check, so false is also sent for drags this slot had refused.
// The owner has to tell whether the slot was the highlighted one.
void FileSlotView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    if (actions_.onDragHover)
        actions_.onDragHover(false);
}

void FileSlotView::dropEvent(QDropEvent* event)
{
    // Holds its own reference for the whole call, so the file stays alive while the owner's
    // handler changes slots and list.
    const Ref<DiffFileInfo> file = draggedDiffFile(event);
    if (!file) {
        event->ignore();
        return;
    }
    // The event is answered before the owner is called. No hover report follows a drop from here;
    // taking off the highlight is up to the onDrop handler.
    event->acceptProposedAction();
    if (actions_.onDrop)
        actions_.onDrop(file);
}

SwapFilesButton::SwapFilesButton(std::function<void()> onSwap, QWidget* parent) : TapArea(std::move(onSwap), parent)
{
    setFixedHeight(kHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(spaceStep::kLg, 0, spaceStep::kLg, 0);
    layout->setSpacing(spaceStep::kSm);
    layout->addStretch();
    icon_ = materialIcon(material::kSwapHoriz, 18, {}, this);
    layout->addWidget(icon_);
    label_ = new QLabel(QStringLiteral("交换文件"), this);
    label_->setFont(fileSlotFont(label_->font(), 14, QFont::DemiBold));
    layout->addWidget(label_);
    layout->addStretch();
    // Starts out disabled until the owner says two files are there. The icon and label must exist
    // first, since this call restyles them.
    setSwapEnabled(false);
    restyle();
}

// Uses a flag of its own rather than QWidget::setEnabled(), so tap() has to block the action
// itself. The tooltip tells a user why the button does not react.
void SwapFilesButton::setSwapEnabled(bool enabled)
{
    enabled_ = enabled;
    setToolTip(enabled ? QStringLiteral("互换左右文件") : QStringLiteral("请选择两个文件后可互换"));
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    restyle();
}

QString SwapFilesButton::labelText() const
{
    return label_->text();
}

// The gate for swapping: taps reach the base class, which was given onSwap, only while the button
// is enabled.
void SwapFilesButton::tap()
{
    if (enabled_)
        TapArea::tap();
}

void SwapFilesButton::restyle()
{
    const FileCompareColors c = FileCompareColors::of(this);
    // Icon and label share one colour, faded to half opacity when the button is disabled.
    const QColor ink = enabled_ ? c.swapEnabledLabel : withOpacity(c.swapDisabledLabel, 0.5);
    icon_->setColor(ink);
    setFileSlotTextColor(label_, ink);
    update();
}

void SwapFilesButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const FileCompareColors c = FileCompareColors::of(this);
    // The margin around the button is room for the glow: 2 at the sides, 1 on top and 3 at the
    // bottom, where the glow is shifted to.
    const QRectF box = QRectF(rect()).adjusted(2, 1, -2, -3);
    if (enabled_) {
        // A soft blue glow under the button.
        for (int i = 3; i >= 1; --i) {
            // Three nested rings, the largest first, with opacities 0.06 / 3 = 0.02, then 0.03 and
            // 0.06. They overlap, so the glow is strongest near the button and fades outwards. The
            // corner radius grows with the ring to keep the corners parallel. The smallest ring
            // ends exactly at the bottom edge; what the larger ones draw beyond the widget is
            // clipped.
            QPainterPath ring;
            ring.addRoundedRect(box.translated(0, 2).adjusted(-i, -i, i, i), kSwapButtonRadius + i,
                                kSwapButtonRadius + i);
            painter.fillPath(ring, withOpacity(c.swapEnabledBorder, 0.06 / i));
        }
    }
    QPainterPath path;
    path.addRoundedRect(box, kSwapButtonRadius, kSwapButtonRadius);
    // Painted after the glow so that the button's face lies on top of the rings, with the hover
    // tint and then the outline above it.
    painter.fillPath(path, enabled_ ? c.swapEnabledFill : c.swapDisabledFill);
    if (enabled_ && isHovered())
        painter.fillPath(path, withOpacity(c.swapEnabledBorder, 0.06));
    painter.setPen(QPen(enabled_ ? withOpacity(c.swapEnabledBorder, 0.4) : withOpacity(c.neutralBorder, 0.6), 1));
    painter.drawPath(path);
}

void SwapFilesButton::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

} // namespace mofan
