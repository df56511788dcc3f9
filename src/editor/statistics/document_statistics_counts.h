#pragma once
// The figures of the statistics view: the characters of a document (the
// texts of its top-level blocks joined, trimmed at both ends, counted in
// Unicode code points, so an emoji counts once) and its images (top-level
// image blocks with an address). Blocks nested in others (list children,
// table cells) are not counted.
//
// DocumentStatisticsCounter keeps the figures of one open document up to
// date: after a transaction it counts again only the top-level blocks the
// transaction touched, so a keystroke costs the same in a long document as
// in a short one.
#include <QString>

#include <vector>

namespace mofan {

class Document;
class Node;
class Transaction;

int countDocumentCharacters(const Document& document);
int countDocumentImages(const Document& document);
// Below 10000 the number itself; from 10000 on, ten-thousands with one
// decimal and "万" ("1.0万", "12.3万").
QString formatStatisticCount(long long count);

class DocumentStatisticsCounter {
public:
    explicit DocumentStatisticsCounter(const Document& document);

    // Counts every block again.
    void recount();
    // Follows a transaction that has just been applied to the document.
    void follow(const Transaction& transaction);

    int characters() const;
    int images() const { return images_; }

    // What one top-level block adds: its code points, how many of them are
    // white space at its start and at its end, and whether it is an image
    // with an address.
    struct BlockCount {
        int codePoints = 0;
        int leadingSpace = 0;
        int trailingSpace = 0;
        bool image = false;

        bool allSpace() const { return leadingSpace == codePoints; }
        bool operator==(const BlockCount&) const = default;
    };
    static BlockCount countBlock(const Node& block);

private:
    void recountBlock(std::size_t index);

    const Document& document_;
    std::vector<BlockCount> blocks_;
    long long codePoints_ = 0;
    int images_ = 0;
};

} // namespace mofan
