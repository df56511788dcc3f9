#pragma once
// The rows of one diff pane: one row per line number, built and measured only
// as they scroll into view (a pane of 20,000 lines opens as fast as one of
// 50). A numbered row shows its number and its text in runs coloured by
// status; a line this side lacks shows as a blank placeholder row. The text
// of a row can be selected with the pointer and copied.
#include "file_compare/models/diff_segments.h"
#include "file_compare/views/diff_colors.h"

#include "kit/scroll/lazy_scroll_area.h"
#include "kit/scroll/row_heights.h"

#include <QFont>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QTextLayout;

namespace mofan {

class DiffRowList : public LazyScrollArea {
    Q_OBJECT
public:
    static constexpr int kRowMinHeight = 48;
    static constexpr int kNumberCellWidth = 60;
    static constexpr int kPaddingLeft = 12;
    static constexpr int kPaddingTop = 16;
    static constexpr int kPaddingRight = 20;
    static constexpr int kPaddingBottom = 24;

    explicit DiffRowList(std::shared_ptr<const DiffLineTable> table, QWidget* parent = nullptr);
    ~DiffRowList() override;

    // New lines keep the scroll offset.
    void setTable(std::shared_ptr<const DiffLineTable> table);

    // The highest line number of the table; row i shows line i + 1.
    int rowCount() const { return rowCount_; }
    int offset() const;

    // What a row shows, as a person sees it.
    struct RowLook {
        bool placeholder = false;
        std::optional<int> number;
        QColor numberColor;
        QColor tint;
        QList<DiffSegment> segments;
        QRect rect; // in the viewport
    };
    // Lays the visible rows out first; the rect of a row far off screen is
    // where it would be with the rows before it at their known heights.
    RowLook rowLook(int row);
    // Rows whose text has been laid out so far.
    int builtRowCount() const { return int(built_.size()); }
    // The selected text of the one row that has a selection.
    QString selectedText() const;
    // Selects code units [start, end) of a row's text.
    void selectInRow(int row, int start, int end);

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct BuiltRow;

    int textWidth() const;
    void relayout() override;
    const BuiltRow& builtRow(int row);
    void evictFarRows(int firstVisible, int lastVisible);
    void updateRange();
    int rowTop(int row) const;
    std::optional<int> rowAtY(int y) const;
    int cursorInRow(int row, QPoint viewportPos);
    QString rowText(int row) const;
    void copySelection() const;
    void restyle();

    std::shared_ptr<const DiffLineTable> table_;
    int rowCount_ = 0;
    RowHeights heights_;
    std::vector<bool> measured_;
    int measuredWidth_ = -1;
    std::unordered_map<int, std::unique_ptr<BuiltRow>> built_;
    DiffColors colors_;
    QFont codeFont_;
    QFont numberFont_;
    double lineBox_ = 0;
    bool relayingOut_ = false;
    // The selection: one row at a time.
    int selectionRow_ = -1;
    int selectionAnchor_ = 0;
    int selectionCursor_ = 0;
    bool selecting_ = false;
};

} // namespace mofan
