#pragma once
// The heights of the rows of a long list that builds its rows as they scroll
// into view: a row not measured yet counts as the height it was reset to.
// Prefix sums live in a Fenwick tree, so a row's top and the row at a
// position cost a logarithm of the count, whatever was measured.
#include <vector>

namespace mofan {

class RowHeights {
public:
    void reset(int rows, int height);
    int count() const { return int(heights_.size()); }
    int height(int row) const { return heights_[std::size_t(row)]; }
    void set(int row, int height);
    // Sum of the heights of rows [0, row).
    long long before(int row) const;
    long long total() const { return before(count()); }
    // The row that holds the position (counted from the first row's top),
    // count() past the end.
    int rowAt(long long position) const;

private:
    std::vector<int> heights_;
    std::vector<long long> tree_;
};

} // namespace mofan
