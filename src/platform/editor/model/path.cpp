/*
 * Works on bare index vectors: the stepping functions change a copy and leave their argument
 * alone, and the comparisons go index by index. No document is consulted, so a returned path need
 * not name an existing block.
 */
#include "platform/editor/model/path.h"

#include <algorithm>

namespace mofan {

Path pathNext(const Path& path)
{
    Path next = path;
    if (!next.empty())
        ++next.back();
    return next;
}

Path pathPrevious(const Path& path)
{
    Path previous = path;
    // A first child stays where it is: [2, 0] gives [2, 0], so the result can equal the input.
    if (!previous.empty())
        previous.back() = std::max(0, previous.back() - 1);
    return previous;
}

Path pathParent(const Path& path)
{
    Path parent = path;
    if (!parent.empty())
        parent.pop_back();
    return parent;
}

int comparePaths(const Path& a, const Path& b)
{
    const auto n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    // One path is a prefix of the other here, so the shorter one sorts first: [1] before [1, 0].
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool isAncestorPath(const Path& ancestor, const Path& path)
{
    // The size test also keeps std::equal from reading past the end of `path`.
    return ancestor.size() < path.size() && std::equal(ancestor.begin(), ancestor.end(), path.begin());
}

bool isSiblingPath(const Path& a, const Path& b)
{
    // The empty test must come first because end() - 1 needs an element. A path counts as its own
    // sibling.
    return !a.empty() && a.size() == b.size() && std::equal(a.begin(), a.end() - 1, b.begin());
}

QString pathToString(const Path& path)
{
    QString text = QStringLiteral("[");
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += QString::number(path[i]);
    }
    return text + QStringLiteral("]");
}

} // namespace mofan
