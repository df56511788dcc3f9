/*
 * Counts characters and images block by block and adds them up, so that an edit costs a recount of
 * the touched blocks alone. blocks_ runs parallel to the root's children, index by index, and
 * codePoints_ and images_ are the sums over it. follow keeps that match and falls back to recount
 * whenever it may have been lost. White space at the document's two ends is not in the sums'
 * favour until characters() is asked, which subtracts it then from the per-block figures.
 */
#include "editor/statistics/document_statistics_counts.h"

#include "platform/editor/model/document.h"
#include "platform/editor/state/transaction.h"

namespace mofan {

namespace {

constexpr long long kStatisticTenThousand = 10'000;

// White space as Unicode defines it for trimming, with the byte-order mark:
// the ideographic space of Chinese text is trimmed too.
bool isTrimmedSpace(char16_t unit)
{
    switch (unit) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        // The range ends at 0x200A, so the zero width space 0x200B counts as a character.
        // Surrogates land here too and are not white space.
        return unit >= 0x2000 && unit <= 0x200A;
    }
}

bool hasImageAddress(const Node& block)
{
    if (block.type() != u"image")
        return false;
    const Json& url = block.attribute("url");
    if (url.is_null())
        return false;
    // An address that is neither null nor a string counts as present. The type is tested first, as
    // get_ref needs a value that really is a string.
    return !url.is_string() || !url.get_ref<const std::string&>().empty();
}

} // namespace

DocumentStatisticsCounter::BlockCount DocumentStatisticsCounter::countBlock(const Node& block)
{
    BlockCount count;
    count.image = hasImageAddress(block);
    // A block without text storage keeps zeros for its text, which makes allSpace() true:
    // characters() then passes over it when it trims.
    const auto delta = block.delta();
    if (!delta)
        return count;
    // One pass over the inserts as one text: code points (a surrogate pair
    // counts once), the white space before the first other character and
    // after the last one.
    bool seenOther = false;
    int spaceRun = 0;
    // Declared outside the loop over the inserts, so a surrogate pair split between two of them
    // still counts once.
    bool pendingHigh = false;
    for (const auto& op : delta->operations()) {
        if (!op.isInsert())
            continue;
        for (const QChar c : op.text) {
            const char16_t unit = c.unicode();
            if (pendingHigh && QChar::isLowSurrogate(unit)) {
                pendingHigh = false;
                continue;
            }
            // Reached by a lone low surrogate as well, which counts as one. For "  a b " the pass
            // ends with 6 code points, 2 leading and 1 trailing.
            ++count.codePoints;
            pendingHigh = QChar::isHighSurrogate(unit);
            if (isTrimmedSpace(unit)) {
                ++spaceRun;
                if (!seenOther)
                    ++count.leadingSpace;
            } else {
                seenOther = true;
                spaceRun = 0;
            }
        }
    }
    // A block of white space only counts whole at both ends: three spaces give 3 leading and 3
    // trailing.
    count.trailingSpace = seenOther ? spaceRun : count.codePoints;
    return count;
}

// Keeps a reference, not a copy, so the document must outlive the counter.
DocumentStatisticsCounter::DocumentStatisticsCounter(const Document& document) : document_(document)
{
    recount();
}

void DocumentStatisticsCounter::recount()
{
    const auto& children = document_.root().children();
    blocks_.clear();
    blocks_.reserve(children.size());
    codePoints_ = 0;
    images_ = 0;
    for (const auto& child : children) {
        blocks_.push_back(countBlock(*child));
        codePoints_ += blocks_.back().codePoints;
        images_ += blocks_.back().image ? 1 : 0;
    }
}

void DocumentStatisticsCounter::recountBlock(std::size_t index)
{
    const Node* block = document_.root().childAt(static_cast<int>(index));
    // An index with no block or no stored count means the two lists no longer match, so everything
    // is counted again.
    if (!block || index >= blocks_.size())
        return recount();
    BlockCount& count = blocks_[index];
    // The block's old share leaves the sums before its entry is overwritten, which also makes it
    // harmless to recount one block several times.
    codePoints_ -= count.codePoints;
    images_ -= count.image ? 1 : 0;
    count = countBlock(*block);
    codePoints_ += count.codePoints;
    images_ += count.image ? 1 : 0;
}

void DocumentStatisticsCounter::follow(const Transaction& transaction)
{
    // Blocks added or removed at the top move the others: count them all.
    for (const Operation& operation : transaction.operations()) {
        const bool structural = operation.kind() == Operation::Kind::insertNodes
            || operation.kind() == Operation::Kind::deleteNodes;
        // An empty path means the root itself. An insertion at path 4 shifts the blocks after it
        // and forces a full count; one at path 4, 0 changes block 4 alone.
        if (operation.path().empty() || (structural && operation.path().size() == 1))
            return recount();
    }
    if (static_cast<int>(blocks_.size()) != document_.root().childCount())
        return recount();
    // Empty paths have returned above, so front() has an element to give.
    for (const Operation& operation : transaction.operations())
        recountBlock(static_cast<std::size_t>(operation.path().front()));
}

// Trims across blocks: blocks of white space at either end go whole, up to the first block with
// something else in it. For "  ", "a b " and " " that is 7 - 2 - 2 = 3.
int DocumentStatisticsCounter::characters() const
{
    long long leading = 0;
    std::size_t first = 0;
    for (; first < blocks_.size(); ++first) {
        const BlockCount& block = blocks_[first];
        leading += block.leadingSpace;
        if (!block.allSpace())
            break;
    }
    if (first == blocks_.size())
        return 0;
    long long trailing = 0;
    // Runs down to `first` and includes it, so a single block with text loses the white space at
    // both its ends.
    for (std::size_t i = blocks_.size(); i-- > first;) {
        const BlockCount& block = blocks_[i];
        trailing += block.trailingSpace;
        if (!block.allSpace())
            break;
    }
    return static_cast<int>(codePoints_ - leading - trailing);
}

int countDocumentCharacters(const Document& document)
{
    return DocumentStatisticsCounter(document).characters();
}

int countDocumentImages(const Document& document)
{
    return DocumentStatisticsCounter(document).images();
}

// Rounding can carry into the next digit: 99999 shows as "10.0万".
QString formatStatisticCount(long long count)
{
    if (count < kStatisticTenThousand)
        return QString::number(count);
    // The quotient as a double, rounded to one decimal the usual way: 14500
    // is 1.45, held just below it, and shows 1.4.
    return QString::number(static_cast<double>(count) / kStatisticTenThousand, 'f', 1) + QStringLiteral("万");
}

} // namespace mofan
