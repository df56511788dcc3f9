/*
 * Turns two texts into two line tables, one per side, that can be drawn next to each other. A
 * table keeps its items in one flat array plus the end index of each line, so a line is a slice
 * found without searching. computeLineDiff moves the work to a pool thread, where
 * computeLineDiffNow gets the parts from the diff engine; the builder then walks them once to size
 * the tables and once to fill them. Both tables end at the same line number.
 */
#include "file_compare/models/line_diff.h"

#include "platform/diff/diff_engine.h"
#include "records/value.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <ostream>
#include <variant>

namespace mofan {

std::ostream& operator<<(std::ostream& out, const DiffLineItem& item)
{
    return out << "DiffLineItem(text: " << item.text().toStdString()
               << ", isPadding: " << (item.isPadding() ? "true" : "false") << ", status: " << toString(item.status()).toStdString()
               << ")";
}

std::span<const DiffLineItem> DiffLineTable::line(int n) const
{
    if (n < 1 || n > lastLineNumber())
        return {};
    const std::size_t begin = n == 1 ? 0 : lineEnds_[std::size_t(n - 2)];
    const std::size_t end = lineEnds_[std::size_t(n - 1)];
    return std::span<const DiffLineItem>(items_).subspan(begin, end - begin);
}

std::vector<int> DiffLineTable::lineNumbers() const
{
    std::vector<int> numbers;
    for (int n = 1; n <= lastLineNumber(); ++n)
        if (contains(n))
            numbers.push_back(n);
    return numbers;
}

void DiffLineTable::append(int n, DiffLineItem item)
{
    Q_ASSERT(n >= lastLineNumber());
    while (lastLineNumber() < n)
        lineEnds_.push_back(std::uint32_t(items_.size()));
    items_.push_back(item);
    lineEnds_.back() = std::uint32_t(items_.size());
}

void DiffLineTable::reserve(std::size_t items, std::size_t lines)
{
    items_.reserve(items);
    lineEnds_.reserve(lines);
}

// Counts capacity and not size, so room reserved but unused is included.
std::size_t DiffLineTable::memoryBytes() const
{
    return items_.capacity() * sizeof(DiffLineItem) + lineEnds_.capacity() * sizeof(std::uint32_t);
}

// Prints a table such as "{1: [a, b-], 2: [ls, c]}", where "-" marks removed and "+" added text;
// an empty table gives "{}".
std::ostream& operator<<(std::ostream& out, const DiffLineTable& table)
{
    out << '{';
    bool firstLine = true;
    for (const int n : table.lineNumbers()) {
        out << (firstLine ? "" : ", ") << n << ": [";
        firstLine = false;
        bool firstItem = true;
        for (const DiffLineItem& item : table.line(n)) {
            out << (firstItem ? "" : ", ");
            firstItem = false;
            if (item.isPadding())
                out << "pad";
            else if (!item.hasText())
                out << "ls";
            else
                out << item.text().toStdString()
                    << (item.status() == DiffBlockType::added ? "+" : item.status() == DiffBlockType::removed ? "-" : "");
        }
        out << ']';
    }
    return out << '}';
}

namespace {

template <class Parts>
std::pair<DiffLineTable, DiffLineTable> buildDiffLineTables(const Parts& parts)
{
    // Sized exactly up front: each side holds one item per code unit of its
    // text, plus the padding lines; a side's last line is 1 + its line breaks
    // (0 for an empty text).
    std::size_t leftUnits = 0;
    std::size_t rightUnits = 0;
    std::size_t leftBreaks = 0;
    std::size_t rightBreaks = 0;
    for (const DiffPart& part : parts) {
        const std::size_t units = std::size_t(part.text.size());
        const std::size_t breaks = std::size_t(part.text.count(u'\n'));
        if (part.operation == DiffOperation::equal || part.operation == DiffOperation::delete_) {
            leftUnits += units;
            leftBreaks += breaks;
        }
        if (part.operation == DiffOperation::equal || part.operation == DiffOperation::insert) {
            rightUnits += units;
            rightBreaks += breaks;
        }
    }
    const std::size_t leftLast = leftUnits == 0 ? 0 : leftBreaks + 1;
    const std::size_t rightLast = rightUnits == 0 ? 0 : rightBreaks + 1;
    const std::size_t lines = std::max(leftLast, rightLast);

    DiffLineTable left;
    DiffLineTable right;
    // For "a\nb\nc" against "a" the left has 5 units and 3 lines, the right 1 unit and 1 line, so
    // the right reserves 1 + (3 - 1) = 3 items.
    left.reserve(leftUnits + (lines - leftLast), lines);
    right.reserve(rightUnits + (lines - rightLast), lines);
    int leftLine = 1;
    int rightLine = 1;
    for (const DiffPart& part : parts) {
        // Items are UTF-16 code units, not whole characters: an emoji outside the basic plane
        // takes two.
        const auto* units = reinterpret_cast<const char16_t*>(part.text.utf16());
        const qsizetype size = part.text.size();
        switch (part.operation) {
        case DiffOperation::equal:
            for (qsizetype i = 0; i < size; ++i) {
                if (units[i] == u'\n') {
                    left.append(++leftLine, DiffLineItem::lineStart());
                    right.append(++rightLine, DiffLineItem::lineStart());
                } else {
                    left.append(leftLine, DiffLineItem::character(units[i], DiffBlockType::unchanged));
                    right.append(rightLine, DiffLineItem::character(units[i], DiffBlockType::unchanged));
                }
            }
            break;
        case DiffOperation::delete_:
            for (qsizetype i = 0; i < size; ++i) {
                if (units[i] == u'\n')
                    left.append(++leftLine, DiffLineItem::lineStart());
                else
                    left.append(leftLine, DiffLineItem::character(units[i], DiffBlockType::removed));
            }
            break;
        case DiffOperation::insert:
            for (qsizetype i = 0; i < size; ++i) {
                if (units[i] == u'\n')
                    right.append(++rightLine, DiffLineItem::lineStart());
                else
                    right.append(rightLine, DiffLineItem::character(units[i], DiffBlockType::added));
            }
            break;
        }
    }
    // The shorter side gets padding lines up to the other's last line.
    for (int n = left.lastLineNumber() + 1; n <= right.lastLineNumber(); ++n)
        left.append(n, DiffLineItem::padding());
    // At most one of the two loops adds anything, since the first leaves the left side no shorter
    // than the right.
    for (int n = right.lastLineNumber() + 1; n <= left.lastLineNumber(); ++n)
        right.append(n, DiffLineItem::padding());
    return {std::move(left), std::move(right)};
}

} // namespace

std::pair<DiffLineTable, DiffLineTable> buildLineTables(const std::vector<DiffPart>& parts)
{
    return buildDiffLineTables(parts);
}

std::pair<DiffLineTable, DiffLineTable> buildLineTables(const QList<DiffPart>& parts)
{
    return buildDiffLineTables(parts);
}

// Blocks until the diff is done. computeLineDiff calls it on a pool thread, so it has to stay free
// of interface objects.
LineDiffResult computeLineDiffNow(const QString& leftContent, const QString& rightContent)
{
    if (leftContent.isEmpty() && rightContent.isEmpty())
        return {};
    const DiffEngine& engine = DiffEngine::shared();
    QList<DiffPart> parts = engine.diffMain(leftContent, rightContent, true);
    // Changes the parts in place, so it has to come before the tables are built from them.
    engine.cleanupSemantic(parts);
    auto [left, right] = buildLineTables(parts);
    return {std::move(left), std::move(right)};
}

// The texts are taken by value, so they live in the coroutine even when the caller's strings are
// gone before it ends.
QCoro::Task<LineDiffResult> computeLineDiff(QString leftContent, QString rightContent)
{
    using Outcome = std::variant<LineDiffResult, std::exception_ptr>;
    // A large pair takes a while; the interface keeps running meanwhile. The
    // failure is carried back as it was thrown, so its text reaches the caller.
    const auto work = [](const QString& left, const QString& right) -> Outcome {
        // Caught here because QtConcurrent would pass on an exception not derived from QException
        // as a QUnhandledException, which hides the original type.
        try {
            return computeLineDiffNow(left, right);
        } catch (...) {
            return std::current_exception();
        }
    };
    Outcome outcome = co_await QtConcurrent::run(work, leftContent, rightContent);
    // Thrown again inside the coroutine, so it reaches whoever awaits the result.
    if (auto* error = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*error);
    LineDiffResult result = std::move(std::get<LineDiffResult>(outcome));
    co_return result;
}

} // namespace mofan
