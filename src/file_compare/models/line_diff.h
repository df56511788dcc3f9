#pragma once
// The line diff of two texts: each side's lines as the sequence of their
// UTF-16 code units, every one marked unchanged, added (right only) or
// removed (left only). The diff panes draw one row per line number from it.
#include "records/enum.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <iosfwd>
#include <span>
#include <utility>
#include <vector>

namespace mofan {

struct DiffPart;

enum class DiffBlockType : std::uint8_t { unchanged, added, removed };
MOFAN_ENUM(DiffBlockType, unchanged, added, removed)

// One entry of a line: a character item (one code unit and its status), a
// line-start item (opens every line that begins after a "\n"; no text,
// unchanged) or a padding item (the only entry of a line this side lacks; no
// text, unchanged). Packed into four bytes: a megabyte of text is a million
// of them per side.
class DiffLineItem {
public:
    static constexpr DiffLineItem character(char16_t unit, DiffBlockType status)
    {
        return DiffLineItem(unit, kCharacter, status);
    }
    static constexpr DiffLineItem lineStart() { return DiffLineItem(0, kLineStart, DiffBlockType::unchanged); }
    static constexpr DiffLineItem padding() { return DiffLineItem(0, kPadding, DiffBlockType::unchanged); }

    // The code unit, or the empty string for line-start and padding items.
    QString text() const { return hasText() ? QString(QChar(unit_)) : QString(); }
    bool hasText() const { return kind_ == kCharacter; }
    char16_t unit() const { return unit_; }
    bool isPadding() const { return kind_ == kPadding; }
    DiffBlockType status() const { return status_; }

    friend bool operator==(const DiffLineItem&, const DiffLineItem&) = default;

private:
    enum Kind : std::uint8_t { kCharacter, kLineStart, kPadding };
    constexpr DiffLineItem(char16_t unit, Kind kind, DiffBlockType status)
        : unit_(unit)
        , kind_(kind)
        , status_(status)
    {
    }

    char16_t unit_;
    Kind kind_;
    DiffBlockType status_;
};
static_assert(sizeof(DiffLineItem) == 4);

// "DiffLineItem(text: a, isPadding: false, status: DiffBlockType.added)"
std::ostream& operator<<(std::ostream& out, const DiffLineItem& item);

// A side's lines by number, counted from 1. A number can be missing (a text
// that begins with "\n" has no line 1); readers look lines up by number.
// Lines are only ever appended at the last number or above, so the items of
// all lines lie in one array in line order.
class DiffLineTable {
public:
    // The highest line number with an entry, 0 for an empty table.
    int lastLineNumber() const { return int(lineEnds_.size()); }
    bool isEmpty() const { return items_.empty(); }
    // Whether line n has an entry (an entry is never empty).
    bool contains(int n) const { return !line(n).empty(); }
    // The items of line n; empty when it has no entry.
    std::span<const DiffLineItem> line(int n) const;
    // The numbers with an entry, in order.
    std::vector<int> lineNumbers() const;

    // Adds the item at the end of line n; n is never below the last line.
    void append(int n, DiffLineItem item);
    void reserve(std::size_t items, std::size_t lines);
    // Bytes the table holds (its arrays' capacity).
    std::size_t memoryBytes() const;

    friend bool operator==(const DiffLineTable&, const DiffLineTable&) = default;

private:
    std::vector<DiffLineItem> items_;
    // lineEnds_[n - 1]: one past the last item of line n.
    std::vector<std::uint32_t> lineEnds_;
};

// "{1: [a], 2: [ls, b]}" with ls a line-start and pad a padding item, a
// changed character followed by + (added) or - (removed).
std::ostream& operator<<(std::ostream& out, const DiffLineTable& table);

struct LineDiffResult {
    DiffLineTable leftLines;
    DiffLineTable rightLines;
    friend bool operator==(const LineDiffResult&, const LineDiffResult&) = default;
};

// The two tables of a diff's parts: both sides' line counters start at 1; an
// equal part advances both, a delete part only the left, an insert part only
// the right, each "\n" opening the next line with a line-start item. The
// shorter side then gets a padding line for each number up to the other's
// last, so both end at the same number.
std::pair<DiffLineTable, DiffLineTable> buildLineTables(const std::vector<DiffPart>& parts);
std::pair<DiffLineTable, DiffLineTable> buildLineTables(const QList<DiffPart>& parts);

// The line diff of two texts on the shared diff engine (line mode, deadline
// 1 s, then the semantic clean-up). Two empty texts give two empty tables
// without a diff. Runs off the GUI thread; whatever the diff or the walk
// throws reaches the caller.
QCoro::Task<LineDiffResult> computeLineDiff(QString leftContent, QString rightContent);
// The same, synchronously, on the calling thread.
LineDiffResult computeLineDiffNow(const QString& leftContent, const QString& rightContent);

} // namespace mofan
