/*
 * Turns stored content into a document and lists its blocks for the text conversions. Parsing
 * replaces unreadable content with a blank document, so the walk always has a root to start from.
 * The walk first lists every node, then uses each table's stored size to cut its cells out of that
 * flat list. Plain text is gathered separately, block by block, from the "delta" attribute.
 */
#include "workspace/models/document_walk.h"

#include <cmath>
#include <limits>
#include <utility>

namespace mofan {

namespace {

// The ranges of table cells to take out: first index and node count.
struct TableCellRange {
    std::size_t start = 0;
    qint64 count = 0;
};

// colsLen × rowsLen × 2, or nothing when the table lacks either; a product
// beyond any list counts as the longest one, so that it runs past the end.
std::optional<qint64> tableCellNodeCount(const Node& table)
{
    const std::optional<qint64> rows = wholeNumberIn(table.attribute("rowsLen"));
    const std::optional<qint64> cols = wholeNumberIn(table.attribute("colsLen"));
    if (!rows || !cols)
        return std::nullopt;
    // A table without rows or columns has no cells to take out, which differs from a size that
    // cannot be read.
    if (*rows <= 0 || *cols <= 0)
        return 0;
    // A quarter of the range leaves room for the doubling below. Dividing in the next test,
    // instead of multiplying, keeps the check itself from overflowing.
    constexpr qint64 kLongest = std::numeric_limits<qint64>::max() / 4;
    if (*rows > kLongest / *cols)
        return kLongest;
    // 2 rows and 3 columns give 12 nodes: six cells and the text block in each.
    return *rows * *cols * 2;
}

} // namespace

std::optional<qint64> wholeNumberIn(const Json& value)
{
    if (value.is_number_integer()) {
        // An unsigned value above the qint64 maximum would change its value in the conversion, so
        // it counts as unreadable.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        // 3.0 gives 3; 3.5 gives nothing.
        const double number = value.get<double>();
        // Beyond 2^53 a real holds no exact whole number any more.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) <= 9007199254740992.0)
            return static_cast<qint64>(number);
    }
    return std::nullopt;
}

void appendBlockPlainTextUtf8(const Node& block, std::string& utf8)
{
    const Json& delta = block.attribute("delta");
    if (!delta.is_array())
        return;
    for (const Json& entry : delta) {
        if (!entry.is_object())
            continue;
        // Entries without a string "insert" add nothing, and the texts around them are joined
        // directly.
        const auto insert = entry.find("insert");
        if (insert != entry.end() && insert->is_string())
            utf8 += insert->get_ref<const std::string&>();
    }
}

QString blockPlainText(const Node& block)
{
    std::string utf8;
    appendBlockPlainTextUtf8(block, utf8);
    return QString::fromStdString(utf8);
}

PublishDocument parseDocumentJson(const Nullable<QString>& content)
{
    if (!content)
        return PublishDocument(blankEditorDocument(false));
    if (content->isEmpty())
        return PublishDocument(blankEditorDocument(true));
    try {
        return PublishDocument(readEditorDocumentText(content->toStdString()));
    } catch (const DocumentFormatError&) {
        return PublishDocument(blankEditorDocument(false));
    }
}

std::vector<const Node*> flattenDocumentNodes(const PublishDocument& document)
{
    // The pointers belong to the document, which must outlive the returned list.
    std::vector<const Node*> nodes;
    if (document.isEmpty())
        return nodes;

    // Document order: a node, its children, then its next sibling. The stack
    // holds what comes next, last child first.
    std::vector<const Node*> pending;
    const auto& top = document.root().children();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        nodes.push_back(node);
        const auto& children = node->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(it->get());
    }

    std::vector<TableCellRange> ranges;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->type() != QLatin1String("table"))
            continue;
        const std::optional<qint64> count = tableCellNodeCount(*nodes[i]);
        // Nothing has been erased yet, so the list goes back complete, with the cells of every
        // table in it.
        if (!count)
            return nodes;
        // The cells start right after their table: a table at index 3 with 12 nodes covers 4 to
        // 15.
        ranges.push_back({i + 1, *count});
    }
    // Erasing from the back leaves the start indexes of earlier tables valid.
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        if (it->count <= 0)
            continue;
        // The start is checked first because the unsigned subtraction would wrap. Ranges of later
        // tables that are already erased stay out.
        if (it->start > nodes.size() || it->count > qint64(nodes.size() - it->start))
            return nodes;
        const auto from = nodes.begin() + std::ptrdiff_t(it->start);
        nodes.erase(from, from + std::ptrdiff_t(it->count));
    }
    return nodes;
}

} // namespace mofan
