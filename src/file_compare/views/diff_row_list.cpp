/*
 * Shows a table of lines as rows that are laid out when first needed, and lets one row's text be
 * selected and copied. relayout() is the centre: it builds the rows in the viewport, records their
 * true heights, drops distant layouts and sets the scroll range. Painting and hit testing then
 * turn those heights and the scroll offset into positions. Rows not yet measured count at the
 * minimum height, so the range grows as the user scrolls. Heights outlive the layouts they came
 * from, so a dropped row is rebuilt without moving its neighbours.
 */
#include "file_compare/views/diff_row_list.h"

#include "kit/theme/with_opacity.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <cmath>

namespace mofan {

namespace {
constexpr int kDiffRowTextPaddingY = 12;
// Keeps the text off the divider and the row's end.
constexpr int kDiffRowTextPaddingX = 12;
constexpr int kDiffRowNumberPaddingRight = 24;
constexpr double kDiffRowDividerOpacity = 0.4;
// Rows kept laid out beyond the visible ones; the rest are built again when
// they come back into view.
constexpr std::size_t kDiffRowLayoutCacheSize = 600;
constexpr int kDiffRowScrollStep = 40;
constexpr int kDiffHeaderShadowHeight = 6;
} // namespace

// One row's cached layout. For a placeholder the other fields keep their defaults, so layout is
// null and must not be used before placeholder is checked.
struct DiffRowList::BuiltRow {
    bool placeholder = true;
    DiffBlockType firstStatus = DiffBlockType::unchanged;
    QList<DiffSegment> segments;
    QString text;
    std::unique_ptr<QTextLayout> layout;
    double textHeight = 0;
};

// restyle() has to run before setTable(), whose relayout() already builds rows with the code font
// and line height.
DiffRowList::DiffRowList(std::shared_ptr<const DiffLineTable> table, QWidget* parent)
    : LazyScrollArea(kDiffRowScrollStep, parent)
{
    // Moves must arrive with no button held, so that the pointer can turn into a text cursor over
    // a row.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    restyle();
    setTable(std::move(table));
}

// Defined here because destroying the cached rows needs the full BuiltRow, which the header only
// declares.
DiffRowList::~DiffRowList() = default;

// Drops everything derived from the old lines. The reset is done here because relayout() discards
// heights and layouts only when the width changes. A null table gives zero rows.
void DiffRowList::setTable(std::shared_ptr<const DiffLineTable> table)
{
    table_ = std::move(table);
    rowCount_ = table_ ? table_->lastLineNumber() : 0;
    heights_.reset(rowCount_, kRowMinHeight);
    measured_.assign(std::size_t(rowCount_), false);
    built_.clear();
    // The selection is a row index plus offsets into the old text, so it means nothing for the new
    // one.
    selectionRow_ = -1;
    relayout();
    viewport()->update();
}

int DiffRowList::offset() const
{
    return verticalScrollBar()->value();
}

// What is left for text after the outer paddings, the number cell, the 1 px divider and the text
// padding: a 500 px viewport gives 500 - 12 - 20 - 60 - 1 - 24 = 383. It stays at least 1 in a
// very narrow pane.
int DiffRowList::textWidth() const
{
    return std::max(1, viewport()->width() - kPaddingLeft - kPaddingRight - kNumberCellWidth - 1 - 2 * kDiffRowTextPaddingX);
}

// Viewport position of a row's top, negative once it has scrolled past. With every row at 48 and
// an offset of 100, row 3 is at 16 + 144 - 100 = 60.
int DiffRowList::rowTop(int row) const
{
    return int(kPaddingTop + heights_.before(row) - offset());
}

// Returns the cached row or builds it on first use. The row must be below rowCount_, which also
// ensures there is a table. The reference survives the building of other rows, since the map holds
// pointers, but not eviction or a clear.
const DiffRowList::BuiltRow& DiffRowList::builtRow(int row)
{
    auto& slot = built_[row];
    if (slot)
        return *slot;
    slot = std::make_unique<BuiltRow>();
    BuiltRow& built = *slot;
    // Rows count from 0, line numbers from 1.
    const std::span<const DiffLineItem> items = table_->line(row + 1);
    built.placeholder = items.empty() || items.front().isPadding();
    if (built.placeholder)
        return built;
    built.firstStatus = items.front().status();
    // The segments are joined in order into one string, so a segment's place in the text is the
    // sum of the lengths before it; paintEvent() relies on this.
    built.segments = mergeLineSegments(items);
    for (const DiffSegment& segment : built.segments)
        built.text += segment.text;
    built.layout = std::make_unique<QTextLayout>(built.text, codeFont_);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    built.layout->setTextOption(option);
    built.layout->setCacheEnabled(true);
    // Each line takes 1.6 times the font size, the extra split above and below.
    double y = 0;
    built.layout->beginLayout();
    while (true) {
        QTextLine line = built.layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(textWidth());
        // Centres the line in its box: with a box of 20.8 and a natural height of 16, the first
        // line sits at 2.4 and the second at 23.2.
        line.setPosition(QPointF(0, y + (lineBox_ - line.height()) / 2));
        y += lineBox_;
    }
    built.layout->endLayout();
    // A row never counts as less than one line high, even when its text is empty.
    built.textHeight = std::max(y, lineBox_);
    return built;
}

// Bounds the memory held by layouts. With rows 1000 to 1010 visible it keeps 700 to 1310, so the
// rows about to be painted always survive.
void DiffRowList::evictFarRows(int firstVisible, int lastVisible)
{
    if (built_.size() <= kDiffRowLayoutCacheSize)
        return;
    // Keep the rows nearest the visible ones.
    const int keep = int(kDiffRowLayoutCacheSize / 2);
    for (auto it = built_.begin(); it != built_.end();) {
        if (it->first < firstVisible - keep || it->first > lastVisible + keep) {
            // selectedText() reads from the cached row, so a selection cannot outlive it.
            if (it->first == selectionRow_)
                selectionRow_ = -1;
            it = built_.erase(it);
        } else {
            ++it;
        }
    }
}

// Call this before relying on the heights of visible rows. It measures from the first row at the
// top edge down to the bottom of the viewport, and skips rows already measured at this width.
void DiffRowList::relayout()
{
    // Changing the scroll range can move the offset and lead back here through the scroll
    // handlers; the nested call must not touch the heights in mid-pass.
    if (relayingOut_)
        return;
    relayingOut_ = true;
    if (const int width = textWidth(); width != measuredWidth_) {
        // Another width wraps differently: measure again as rows show.
        measuredWidth_ = width;
        heights_.reset(rowCount_, kRowMinHeight);
        measured_.assign(std::size_t(rowCount_), false);
        built_.clear();
    }
    const int viewportHeight = viewport()->height();
    // An offset inside the top padding would give a negative position, so it is held at 0, the
    // first row.
    int row = heights_.rowAt(std::max(0, offset() - kPaddingTop));
    const int first = row;
    // rowTop() is asked again for each row because measuring a tall row pushes the following ones
    // down, perhaps out of view.
    while (row < rowCount_ && rowTop(row) < viewportHeight) {
        if (!measured_[std::size_t(row)]) {
            const BuiltRow& built = builtRow(row);
            // With a line box of 20, one line needs 20 + 24 = 44 and gets the minimum of 48, while
            // two wrapped lines take 40 + 24 = 64.
            const int height = built.placeholder
                ? kRowMinHeight
                : std::max(kRowMinHeight, int(std::ceil(built.textHeight)) + 2 * kDiffRowTextPaddingY);
            heights_.set(row, height);
            measured_[std::size_t(row)] = true;
        }
        ++row;
    }
    evictFarRows(first, row);
    updateRange();
    relayingOut_ = false;
}

// Ten rows of 48 make 16 + 480 + 24 = 520, so a 400 px viewport scrolls from 0 to 120. Content
// shorter than the viewport gives a range of 0.
void DiffRowList::updateRange()
{
    const long long content = kPaddingTop + heights_.total() + kPaddingBottom;
    const int maximum = int(std::max<long long>(0, content - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, maximum);
}

// Undoes the shift of rowTop() to find the row under a viewport position. The top padding and the
// space after the last row belong to no row.
std::optional<int> DiffRowList::rowAtY(int y) const
{
    const long long position = (long long)y + offset() - kPaddingTop;
    if (position < 0)
        return std::nullopt;
    const int row = heights_.rowAt(position);
    if (row >= rowCount_)
        return std::nullopt;
    return row;
}

// Reports the same colours and geometry paintEvent() uses, without painting. A placeholder has no
// number, colours or segments. The row must be below rowCount().
DiffRowList::RowLook DiffRowList::rowLook(int row)
{
    relayout();
    RowLook look;
    const BuiltRow& built = builtRow(row);
    look.placeholder = built.placeholder;
    look.rect = QRect(kPaddingLeft, rowTop(row), viewport()->width() - kPaddingLeft - kPaddingRight,
                      heights_.height(row));
    if (!built.placeholder) {
        look.number = row + 1;
        look.numberColor = colors_.text(built.firstStatus);
        look.tint = colors_.rowTint(built.firstStatus);
        look.segments = built.segments;
    }
    return look;
}

// Draws only the rows that meet the viewport, from the first at the top edge. relayout() comes
// first so that each has its true height and a layout.
void DiffRowList::paintEvent(QPaintEvent*)
{
    relayout();
    QPainter painter(viewport());
    const int width = viewport()->width() - kPaddingLeft - kPaddingRight;
    const QColor divider = withOpacity(colors_.divider, kDiffRowDividerOpacity);
    for (int row = heights_.rowAt(std::max(0, offset() - kPaddingTop)); row < rowCount_; ++row) {
        const int top = rowTop(row);
        if (top >= viewport()->height())
            break;
        const QRect rect(kPaddingLeft, top, width, heights_.height(row));
        const BuiltRow& built = builtRow(row);
        if (built.placeholder) {
            painter.fillRect(rect, colors_.placeholderFill);
            continue;
        }
        painter.fillRect(rect, colors_.rowTint(built.firstStatus));
        // bottom() is the last pixel inside the row, so the border takes no height of its own.
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colors_.rowBorder);

        painter.setFont(numberFont_);
        painter.setPen(colors_.text(built.firstStatus));
        painter.drawText(QRect(rect.left(), rect.top(), kNumberCellWidth - kDiffRowNumberPaddingRight, rect.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(row + 1));
        painter.fillRect(QRect(rect.left() + kNumberCellWidth, rect.top(), 1, rect.height()), divider);

        // Each run in its colours; the selection over them.
        QList<QTextLayout::FormatRange> formats;
        // Ranges count code units of the joined text: segments "ab" and "cde" become 0 to 2 and 2
        // to 5.
        int start = 0;
        for (const DiffSegment& segment : built.segments) {
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = int(segment.text.size());
            range.format.setForeground(colors_.text(segment.status));
            if (segment.status != DiffBlockType::unchanged)
                range.format.setBackground(colors_.highlight(segment.status));
            formats << range;
            start += range.length;
        }
        // A plain click leaves anchor and cursor equal and draws nothing. A backward drag from 8
        // to 3 gives start 3 and length 5.
        if (row == selectionRow_ && selectionAnchor_ != selectionCursor_) {
            QTextLayout::FormatRange range;
            range.start = std::min(selectionAnchor_, selectionCursor_);
            range.length = std::abs(selectionCursor_ - selectionAnchor_);
            range.format.setBackground(palette().color(QPalette::Highlight));
            range.format.setForeground(palette().color(QPalette::HighlightedText));
            formats << range;
        }
        built.layout->draw(&painter, QPointF(rect.left() + kNumberCellWidth + 1 + kDiffRowTextPaddingX, rect.top() + kDiffRowTextPaddingY),
                           formats);
    }
    // The header's soft shadow falls on the rows scrolling under it.
    QLinearGradient shadow(0, 0, 0, kDiffHeaderShadowHeight);
    const double strength = colors_.brightness == Brightness::dark ? 0.25 : 0.05;
    shadow.setColorAt(0, withOpacity(colors_.shade, strength));
    shadow.setColorAt(1, withOpacity(colors_.shade, 0));
    painter.fillRect(QRect(0, 0, viewport()->width(), kDiffHeaderShadowHeight), shadow);
}

// The whole viewport is repainted because the shadow at the top stays put while the rows move
// beneath it.
void DiffRowList::scrollContentsBy(int dx, int dy)
{
    LazyScrollArea::scrollContentsBy(dx, dy);
    viewport()->update();
}

void DiffRowList::changeEvent(QEvent* event)
{
    LazyScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        restyle();
        viewport()->update();
    }
}

void DiffRowList::restyle()
{
    colors_ = DiffColors::of(this);
    const TextStyle code = diffCodeTextStyle(DiffBlockType::unchanged, colors_.brightness);
    codeFont_ = diffCodeFont(code);
    // A font size of 13 with a line height of 1.6 gives 20.8 px per line; a style without a line
    // height uses the font size alone.
    lineBox_ = code.fontSize * code.lineHeight.value_or(1.0);
    TextStyle number = code;
    number.fontWeight = 500;
    numberFont_ = diffCodeFont(number);
}

// Looks only in the cache, so a row that is not built gives an empty string. Callers that need the
// text call builtRow() first.
QString DiffRowList::rowText(int row) const
{
    const auto it = built_.find(row);
    return it == built_.end() ? QString() : it->second->text;
}

// Turns a pointer position into an offset in the row's whole text, not in the wrapped line. Above
// the text gives 0, and the last line takes everything below it.
int DiffRowList::cursorInRow(int row, QPoint viewportPos)
{
    const BuiltRow& built = builtRow(row);
    if (built.placeholder || !built.layout)
        return 0;
    // Subtracts the same origin at which paintEvent() draws the layout; the two must change
    // together.
    const QPointF local = QPointF(viewportPos) - QPointF(kPaddingLeft + kNumberCellWidth + 1 + kDiffRowTextPaddingX, rowTop(row) + kDiffRowTextPaddingY);
    if (local.y() < 0)
        return 0;
    for (int i = 0; i < built.layout->lineCount(); ++i) {
        const QTextLine line = built.layout->lineAt(i);
        if (local.y() < line.y() + lineBox_ || i == built.layout->lineCount() - 1)
            return line.xToCursor(local.x());
    }
    return int(built.text.size());
}

// Start may be greater than end, as in a backward drag, and readers sort them. Row -1 clears the
// selection.
void DiffRowList::selectInRow(int row, int start, int end)
{
    selectionRow_ = row;
    selectionAnchor_ = start;
    selectionCursor_ = end;
    viewport()->update();
}

QString DiffRowList::selectedText() const
{
    if (selectionRow_ < 0)
        return {};
    const int start = std::min(selectionAnchor_, selectionCursor_);
    return rowText(selectionRow_).mid(start, std::abs(selectionCursor_ - selectionAnchor_));
}

// An empty selection leaves the clipboard as it was.
void DiffRowList::copySelection() const
{
    if (const QString text = selectedText(); !text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// A left press on text sets the anchor and starts a drag; on a placeholder or outside the rows it
// clears the selection.
void DiffRowList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        LazyScrollArea::mousePressEvent(event);
        return;
    }
    const std::optional<int> row = rowAtY(event->position().toPoint().y());
    if (!row || builtRow(*row).placeholder) {
        selectInRow(-1, 0, 0);
        return;
    }
    const int cursor = cursorInRow(*row, event->position().toPoint());
    selectInRow(*row, cursor, cursor);
    selecting_ = true;
}

void DiffRowList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const std::optional<int> row = rowAtY(pos.y());
    const bool overText = row && !builtRow(*row).placeholder && pos.x() > kPaddingLeft + kNumberCellWidth;
    viewport()->setCursor(overText || selecting_ ? Qt::IBeamCursor : Qt::ArrowCursor);
    // The row can become -1 during a drag, when scrolling evicts it, and then there is nothing
    // left to extend.
    if (!selecting_ || selectionRow_ < 0)
        return;
    // A selection stays inside its row: above it runs to the start, below to the end.
    int cursor = 0;
    if (pos.y() >= rowTop(selectionRow_) + heights_.height(selectionRow_))
        cursor = int(rowText(selectionRow_).size());
    else if (pos.y() >= rowTop(selectionRow_))
        cursor = cursorInRow(selectionRow_, pos);
    // The anchor stays where the press put it; only the cursor end follows the pointer.
    selectInRow(selectionRow_, selectionAnchor_, cursor);
}

void DiffRowList::mouseReleaseEvent(QMouseEvent* event)
{
    LazyScrollArea::mouseReleaseEvent(event);
    selecting_ = false;
}

void DiffRowList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The whole row's text, as a double click on a line of code does.
    const std::optional<int> row = rowAtY(event->position().toPoint().y());
    // The placeholder check also builds the row, so rowText() finds its text. selecting_ is left
    // false, so a later move does not shrink the selection.
    if (row && !builtRow(*row).placeholder)
        selectInRow(*row, 0, int(rowText(*row).size()));
}

void DiffRowList::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    // Select all works on the row that already has the selection or caret; without one the key
    // goes to the base class.
    if (event->matches(QKeySequence::SelectAll) && selectionRow_ >= 0) {
        selectInRow(selectionRow_, 0, int(rowText(selectionRow_).size()));
        return;
    }
    LazyScrollArea::keyPressEvent(event);
}

void DiffRowList::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<int> row = rowAtY(event->pos().y());
    if (!row || builtRow(*row).placeholder)
        return;
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("复制"), this, [this] { copySelection(); });
    // Copy is offered only when the selection lies in the row under the pointer, so it cannot copy
    // text from another row.
    copy->setEnabled(selectionRow_ == *row && !selectedText().isEmpty());
    menu.addAction(QStringLiteral("全选"), this, [this, row] { selectInRow(*row, 0, int(rowText(*row).size())); });
    menu.exec(event->globalPos());
}

} // namespace mofan
