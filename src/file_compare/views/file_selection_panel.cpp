/*
 * Lets a user pick two files to compare and keeps one pair, leftFile_ and rightFile_, that the
 * whole column is drawn from. Clicks in the list, drops on a slot, the clear button and the swap
 * button each end in a method that changes the pair, runs refresh() to push it into the slots,
 * list, labels and swap button, and then queues a report. setInputs() goes the same way but
 * reports nothing. refresh() finishes with restyle(), which also runs alone when the palette
 * changes. The slots hold no choice of their own: they call back into the panel and are told what
 * to show.
 */
#include "file_compare/views/file_selection_panel.h"

#include "file_compare/views/file_compare_box.h"
#include "file_compare/views/file_compare_colors.h"
#include "file_compare/views/file_list_section.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kSelectionPanelPadding = spaceStep::kLg;   // 16
constexpr int kSelectionPanelSlotGap = spaceStep::kMd;   // 12, around the swap button
constexpr int kSelectionPanelIconBox = 32;

} // namespace

FileSelectionPanel::FileSelectionPanel(QList<Ref<DiffFileInfo>> files, Ref<DiffFileInfo> initialLeftFile,
                                       Ref<DiffFileInfo> initialRightFile, OnFilesSelected onFilesSelected,
                                       QString title, QWidget* parent)
    : QWidget(parent),
      files_(std::move(files)),
      initialLeftFile_(std::move(initialLeftFile)),
      initialRightFile_(std::move(initialRightFile)),
      onFilesSelected_(std::move(onFilesSelected)),
      leftFile_(initialLeftFile_),
      rightFile_(initialRightFile_)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 1, 0); // the border line on the right edge
    layout->setSpacing(0);
    // Captures the constructor's locals by reference, so it can only be used inside this
    // constructor. Each line fills itself from its palette's Window colour, hence
    // autoFillBackground; restyle() finds the lines through dividers_ to set that colour.
    const auto addDivider = [&] {
        auto* divider = new QWidget(column);
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        dividers_ << divider;
        layout->addWidget(divider);
    };

    // Header: icon, title and status, counter; the tip below while fewer than
    // two files are chosen.
    auto* header = new QWidget(column);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(kSelectionPanelPadding, kSelectionPanelPadding, kSelectionPanelPadding,
                                     kSelectionPanelPadding);
    headerLayout->setSpacing(spaceStep::kMd);
    auto* top = new QHBoxLayout;
    top->setSpacing(spaceStep::kMd);
    headerIconBox_ = new FileCompareBox(header);
    headerIconBox_->setFixedSize(kSelectionPanelIconBox, kSelectionPanelIconBox);
    auto* iconLayout = new QVBoxLayout(headerIconBox_);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    // Icons are created with an empty colour here; restyle() gives them their real one, both at
    // the end of construction and after a palette change.
    headerIcon_ = materialIcon(material::kCompareArrows, 18, {}, headerIconBox_);
    iconLayout->addWidget(headerIcon_, 0, Qt::AlignCenter);
    top->addWidget(headerIconBox_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new GeneralText(GeneralText::Params {.text = title, .fontSize = 16, .fontWeight = 700}, header);
    // Starts without text: refresh() writes the status, as it does for the counter and the tip.
    status_ = new GeneralText(GeneralText::Params {.fontSize = 12, .maxLines = 2,
                                                   .overflow = GeneralText::Overflow::ellipsis},
                              header);
    texts->addWidget(title_);
    texts->addWidget(status_);
    top->addLayout(texts, 1);
    counter_ = new FileCompareBox(header);
    auto* counterLayout = new QHBoxLayout(counter_);
    counterLayout->setContentsMargins(spaceStep::kSm, 2, spaceStep::kSm, 2);
    counterLabel_ = new QLabel(counter_);
    QFont counterFont = counterLabel_->font();
    counterFont.setPixelSize(12);
    counterFont.setWeight(QFont::DemiBold);
    counterLabel_->setFont(counterFont);
    counterLayout->addWidget(counterLabel_);
    top->addWidget(counter_, 0, Qt::AlignTop);
    headerLayout->addLayout(top);
    tip_ = new FileCompareBox(header);
    auto* tipLayout = new QHBoxLayout(tip_);
    tipLayout->setContentsMargins(spaceStep::kMd, spaceStep::kSm, spaceStep::kMd, spaceStep::kSm);
    tipLayout->setSpacing(spaceStep::kSm);
    tipIcon_ = materialIcon(material::kLightbulbOutline, 16, {}, tip_);
    tipLayout->addWidget(tipIcon_, 0, Qt::AlignTop);
    tipLabel_ = new QLabel(tip_);
    tipLabel_->setWordWrap(true);
    QFont tipFont = tipLabel_->font();
    tipFont.setPixelSize(12);
    tipLabel_->setFont(tipFont);
    tipLayout->addWidget(tipLabel_, 1);
    headerLayout->addWidget(tip_);
    layout->addWidget(header);
    addDivider();

    // The slots with the swap button between them.
    auto* slots = new QWidget(column);
    auto* slotsLayout = new QVBoxLayout(slots);
    slotsLayout->setContentsMargins(kSelectionPanelPadding, kSelectionPanelPadding, kSelectionPanelPadding,
                                    kSelectionPanelPadding);
    slotsLayout->setSpacing(kSelectionPanelSlotGap);
    // Builds the callbacks for one slot, with the side bound in. A leave only clears the highlight
    // while this side still holds it: if the right slot has already reported a hover when the left
    // one reports its leave, dragHoverSide_ is right and the late leave is ignored.
    const auto slotActions = [this](FileSlotSide side) {
        return FileSlotView::Actions {
            .onClear = [this, side] { clearSlot(side); },
            .onDragHover = [this, side](bool hovered) {
                if (hovered)
                    setDragHoverSide(side);
                else if (dragHoverSide_ == side)
                    setDragHoverSide(std::nullopt);
            },
            .onDrop = [this, side](const Ref<DiffFileInfo>& file) { dropFileOnSlot(file, side); },
        };
    };
    leftSlot_ = new FileSlotView(FileSlotSide::left, slotActions(FileSlotSide::left), slots);
    swap_ = new SwapFilesButton([this] { swapFiles(); }, slots);
    rightSlot_ = new FileSlotView(FileSlotSide::right, slotActions(FileSlotSide::right), slots);
    slotsLayout->addWidget(leftSlot_);
    slotsLayout->addWidget(swap_);
    slotsLayout->addWidget(rightSlot_);
    layout->addWidget(slots);
    addDivider();

    list_ = new FileListSection([this](const Ref<DiffFileInfo>& file) { chooseFile(file); }, column);
    layout->addWidget(list_);
    layout->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = plainScrollArea(column, Qt::Vertical);
    scroll->setParent(this);
    outer->addWidget(scroll);

    // These come last because both reach into the child widgets: refresh() uses the slots, the
    // swap button and the list without null checks, so all of them must exist by now.
    restyle();
    refresh();
}

QSize FileSelectionPanel::sizeHint() const
{
    // The width is fixed at kWidth whatever the content asks for; only the height follows the
    // layout.
    return QSize(kWidth, QWidget::sizeHint().height());
}

void FileSelectionPanel::setInputs(QList<Ref<DiffFileInfo>> files, Ref<DiffFileInfo> initialLeftFile,
                                   Ref<DiffFileInfo> initialRightFile)
{
    // The list is replaced in any case. A chosen file stays in its slot even if the new list no
    // longer holds it.
    files_ = std::move(files);
    // Other records (by identity) from the page replace the choice; a new file
    // list alone leaves the slots as they are.
    if (initialLeftFile != initialLeftFile_ || initialRightFile != initialRightFile_) {
        // One differing record resets both sides. Say the page first gave A and B and the user
        // then put C on the left: handing over A and B again keeps C, while A and a new record D
        // gives left = A and right = D, and C is dropped.
        leftFile_ = initialLeftFile;
        rightFile_ = initialRightFile;
    }
    // Stored only after the comparison and the copies above, which need the old members and the
    // unmoved arguments. These two remember what the page last sent, not what the user chose, so
    // the user's own changes never count as new input.
    initialLeftFile_ = std::move(initialLeftFile);
    initialRightFile_ = std::move(initialRightFile);
    refresh();
}

void FileSelectionPanel::chooseFile(const Ref<DiffFileInfo>& file)
{
    if (!file)
        return;
    // A file already in one slot while the other is filled changes nothing.
    if (isSameDiffFile(file, leftFile_) && rightFile_)
        return;
    if (isSameDiffFile(file, rightFile_) && leftFile_)
        return;
    // Picks the slot for a click. With both empty the left one fills first, and with only the left
    // filled the file goes right. With only the right filled, or with both filled, it goes left,
    // so a click on a third file replaces the left file and keeps the right one.
    const FileSlotSide target = leftFile_ && !rightFile_ ? FileSlotSide::right : FileSlotSide::left;
    setSlotFile(file, target);
    reportSelection();
}

void FileSelectionPanel::dropFileOnSlot(const Ref<DiffFileInfo>& file, FileSlotSide side)
{
    // Qt sends no leave event after a drop, so the highlight has to be taken off here. It happens
    // before the null check so that it goes off whatever was dropped.
    setDragHoverSide(std::nullopt);
    if (!file)
        return;
    // These are references to the members, not copies, so they see a swap at once; they must not
    // be read after swapFiles() as if they still named the old pair.
    const Ref<DiffFileInfo>& here = side == FileSlotSide::left ? leftFile_ : rightFile_;
    const Ref<DiffFileInfo>& other = side == FileSlotSide::left ? rightFile_ : leftFile_;
    // Dropping the file of the other slot onto a filled one exchanges the two instead of showing
    // it twice: with left = A and right = B, dropping B on the left gives left = B and right = A.
    if (here && isSameDiffFile(file, other)) {
        swapFiles();
        // swapFiles() has already refreshed and reported, so falling through would overwrite the
        // slot again and queue a second report.
        return;
    }
    setSlotFile(file, side);
    reportSelection();
}

// Changes one side and redraws, but does not report; the callers do that themselves.
void FileSelectionPanel::setSlotFile(const Ref<DiffFileInfo>& file, FileSlotSide side)
{
    (side == FileSlotSide::left ? leftFile_ : rightFile_) = file;
    refresh();
}

// The other side stays where it is: clearing the left slot does not move the right file over. The
// report that follows carries an empty reference for the cleared side, so the receiver of
// onFilesSelected must accept one.
void FileSelectionPanel::clearSlot(FileSlotSide side)
{
    (side == FileSlotSide::left ? leftFile_ : rightFile_) = {};
    refresh();
    reportSelection();
}

// Has no check for two files; the button is what holds back a swap of a half-filled pair. Called
// with only the left slot filled, it would move that file to the right.
void FileSelectionPanel::swapFiles()
{
    std::swap(leftFile_, rightFile_);
    refresh();
    reportSelection();
}

// Keeps at most one slot highlighted. A slot repeats its hover report on each drag move, and the
// early return absorbs the repeats. With nullopt both comparisons below are false, which turns
// both highlights off.
void FileSelectionPanel::setDragHoverSide(std::optional<FileSlotSide> side)
{
    if (dragHoverSide_ == side)
        return;
    dragHoverSide_ = side;
    leftSlot_->setDragHover(side == FileSlotSide::left);
    rightSlot_->setDragHover(side == FileSlotSide::right);
}

void FileSelectionPanel::reportSelection()
{
    // Runs once control is back in the event loop, never inside a redraw, and
    // reads the pair as it is then; a panel destroyed or no longer shown by
    // then reports nothing.
    QPointer<FileSelectionPanel> self(this);
    // Each change queues its own call and nothing merges them: two changes made before the event
    // loop runs give two reports, both with the final pair. Passing this as the context makes Qt
    // discard the call if the panel is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->isVisible() || !self->onFilesSelected_)
                return;
            // Local copies of both files and of the callback keep them alive and unchanged during
            // the call, even if the receiver calls setInputs() or destroys the panel. Nothing of
            // the panel may be touched after the call.
            const Ref<DiffFileInfo> left = self->leftFile_;
            const Ref<DiffFileInfo> right = self->rightFile_;
            auto onFilesSelected = self->onFilesSelected_;
            onFilesSelected(left, right);
        },
        Qt::QueuedConnection);
}

QString FileSelectionPanel::titleText() const
{
    return title_->text();
}

QString FileSelectionPanel::statusText() const
{
    return status_->text();
}

QString FileSelectionPanel::tipText() const
{
    // isHidden() reflects the last setVisible() on the tip itself, not whether its parents are on
    // screen, so the text can be read before the panel is shown.
    return tip_->isHidden() ? QString() : tipLabel_->text();
}

QString FileSelectionPanel::counterText() const
{
    return counterLabel_->text();
}

QColor FileSelectionPanel::counterColor() const
{
    const FileCompareColors c = FileCompareColors::of(this);
    return selectedCount() == 2 ? c.counterComplete : c.counterPending;
}

// Brings all children in line with the current pair and file list; any code that changes
// leftFile_, rightFile_ or files_ has to call it. It does not report, which is why setInputs() can
// use it.
void FileSelectionPanel::refresh()
{
    const bool left = static_cast<bool>(leftFile_);
    const bool right = static_cast<bool>(rightFile_);
    // The tip text is left as it was here because the tip box is hidden below; tipText() returns
    // an empty string in that state.
    if (left && right) {
        status_->setText(QStringLiteral("已选择 2 个文件，可以开始对比"));
    } else if (left) {
        status_->setText(QStringLiteral("已选择 1 个文件，请选择右侧文件"));
        tipLabel_->setText(QStringLiteral("选择右侧文件完成对比设置，或使用交换按钮调整文件位置"));
    } else if (right) {
        status_->setText(QStringLiteral("已选择 1 个文件，请选择左侧文件"));
        tipLabel_->setText(QStringLiteral("选择左侧文件完成对比设置，或使用交换按钮调整文件位置"));
    } else {
        status_->setText(QStringLiteral("请选择要对比的文件"));
        tipLabel_->setText(QStringLiteral("拖拽文件到选择区域，或从下方列表中点击选择文件开始对比"));
    }
    tip_->setVisible(!(left && right));
    counterLabel_->setText(QString::number(selectedCount()) + QStringLiteral("/2"));
    swap_->setSwapEnabled(left && right);
    leftSlot_->setFile(leftFile_);
    rightSlot_->setFile(rightFile_);
    list_->setFiles(files_, leftFile_, rightFile_);
    // Needed after a change of the pair as well as of the theme, since the counter takes another
    // colour once two files are chosen.
    restyle();
}

void FileSelectionPanel::restyle()
{
    const FileCompareColors c = FileCompareColors::of(this);
    const QColor counter = counterColor();
    counter_->setLook({.fill = withOpacity(counter, 0.15), .border = withOpacity(counter, 0.3), .borderWidth = 1,
                       .radius = 10});
    // Changes one role in a copy of the label's palette. Only palettes of children are set in this
    // method: setting the panel's own would raise PaletteChange, and changeEvent() would call
    // straight back in here.
    QPalette counterPalette = counterLabel_->palette();
    counterPalette.setColor(QPalette::WindowText, counter);
    counterLabel_->setPalette(counterPalette);
    headerIconBox_->setLook({.fill = withOpacity(c.filledSlotBorder, 0.1), .radius = 8});
    headerIcon_->setColor(c.filledSlotBorder);
    title_->setColor(c.primaryText);
    status_->setColor(c.secondaryText);
    tip_->setLook({.fill = withOpacity(c.filledSlotBorder, 0.06), .border = withOpacity(c.filledSlotBorder, 0.15),
                   .borderWidth = 1, .radius = 8});
    tipIcon_->setColor(c.filledSlotBorder);
    QPalette tipPalette = tipLabel_->palette();
    tipPalette.setColor(QPalette::WindowText, c.secondaryText);
    tipLabel_->setPalette(tipPalette);
    for (QWidget* divider : std::as_const(dividers_)) {
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, withOpacity(c.neutralBorder, 0.6));
        divider->setPalette(palette);
    }
    // The background and the border line are painted by the panel with colours looked up in
    // paintEvent(), so they need a repaint to follow a new theme.
    update();
}

void FileSelectionPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const FileCompareColors c = FileCompareColors::of(this);
    painter.fillRect(rect(), c.cardSurface);
    // Draws the border in the last pixel column, x = 319 at a width of 320, which the content's
    // right margin keeps free.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), withOpacity(c.neutralBorder, 0.8));
}

void FileSelectionPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

} // namespace mofan
