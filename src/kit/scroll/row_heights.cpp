#include "kit/scroll/row_heights.h"

namespace mofan {

void RowHeights::reset(int rows, int height)
{
    heights_.assign(std::size_t(rows), height);
    tree_.assign(std::size_t(rows) + 1, 0);
    // Linear build of the Fenwick tree.
    for (int i = 1; i <= rows; ++i) {
        tree_[std::size_t(i)] += height;
        const int parent = i + (i & -i);
        if (parent <= rows)
            tree_[std::size_t(parent)] += tree_[std::size_t(i)];
    }
}

void RowHeights::set(int row, int height)
{
    const int delta = height - heights_[std::size_t(row)];
    if (delta == 0)
        return;
    heights_[std::size_t(row)] = height;
    for (int i = row + 1; i < int(tree_.size()); i += i & -i)
        tree_[std::size_t(i)] += delta;
}

long long RowHeights::before(int row) const
{
    long long sum = 0;
    for (int i = row; i > 0; i -= i & -i)
        sum += tree_[std::size_t(i)];
    return sum;
}

int RowHeights::rowAt(long long position) const
{
    if (position < 0)
        return 0;
    // Descend the tree: the largest prefix whose sum stays at or below position.
    int index = 0;
    int step = 1;
    while (step * 2 <= count())
        step *= 2;
    for (; step > 0; step /= 2) {
        const int next = index + step;
        if (next <= count() && tree_[std::size_t(next)] <= position) {
            index = next;
            position -= tree_[std::size_t(next)];
        }
    }
    return index;
}

} // namespace mofan
